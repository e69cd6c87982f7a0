/*
 * Works out a WAV file's format and length by walking its RIFF chunks, without reading the
 * samples. The path overload opens the file and passes it to the stream overload, which checks the
 * 12-byte header and then steps from chunk to chunk. The format chunk must come before the data
 * chunk, because the frame count is the data size divided by the block size found in the format.
 * The walk ends at the first data chunk.
 */
#include "engine/audio/wav_info.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace engine
{
namespace
{
// Bounds the walk, so a file made of very many tiny chunks cannot keep the loop going.
constexpr int MAX_CHUNKS = 64;

uint32_t Le32(const unsigned char* p)
{
    // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int. Bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool ReadBytes(std::istream& in, unsigned char* out, size_t n)
{
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}
} // namespace

std::optional<WavInfo> ReadWavInfo(std::istream& in, std::string& error)
{
    // The bytes left after the position, to bound a data chunk that claims more.
    const std::istream::pos_type start = in.tellg();
    // Parsing starts at the stream's current position, which is restored after the end has been
    // measured. The stream must be seekable; a failed tellg gives -1, which the check below
    // catches.
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    if (!in || start < 0 || end < start)
    {
        error = "unreadable";
        return std::nullopt;
    }

    std::array<unsigned char, 12> riff{};
    if (!ReadBytes(in, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }

    WavInfo info;
    bool haveFormat = false;
    int blockAlign = 0;
    for (int chunk = 0; chunk < MAX_CHUNKS; ++chunk)
    {
        std::array<unsigned char, 8> head{};
        if (!ReadBytes(in, head.data(), head.size()))
        {
            break;
        }
        const uint32_t size = Le32(head.data() + 4);
        const std::istream::pos_type body = in.tellg();
        if (std::memcmp(head.data(), "fmt ", 4) == 0)
        {
            std::array<unsigned char, 16> fmt{};
            // Longer format chunks are accepted, but only their first 16 bytes are read.
            if (size < fmt.size() || !ReadBytes(in, fmt.data(), fmt.size()))
            {
                error = "format chunk too short";
                return std::nullopt;
            }
            info.format = Le16(fmt.data());
            info.channels = Le16(fmt.data() + 2);
            // Capped so the unsigned value fits an int; a capped rate still fails the 384000 limit
            // below.
            info.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(fmt.data() + 4), 1u << 30));
            blockAlign = Le16(fmt.data() + 12);
            info.bitsPerSample = Le16(fmt.data() + 14);
            haveFormat = true;
        }
        else if (std::memcmp(head.data(), "data", 4) == 0)
        {
            if (!haveFormat)
            {
                error = "sample data before the format";
                return std::nullopt;
            }
            if (info.format != 1 && info.format != 3 && info.format != 0xFFFE)
            {
                error = "unsupported sample format " + std::to_string(info.format);
                return std::nullopt;
            }
            // Requiring a blockAlign of at least 1 also protects the division below from zero.
            if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1 || info.sampleRate > 384000 ||
                blockAlign < 1 || info.bitsPerSample < 8)
            {
                error = "bad format values";
                return std::nullopt;
            }
            // A streamed file may give no true size: take what the file holds.
            const uint64_t available = static_cast<uint64_t>(end - body);
            // With a blockAlign of 4, 176400 bytes are 44100 frames. If the chunk claims
            // 0xFFFFFFFF bytes but 1000 remain, the result is 250. A trailing partial frame is
            // dropped.
            info.frames = std::min<uint64_t>(size, available) / static_cast<uint64_t>(blockAlign);
            return info;
        }
        // Chunks are padded to an even size.
        in.clear();
        // Counted from the body's start, not the current position, because a format chunk has
        // already been partly read. A size of 7 skips 8 bytes, a size of 18 skips 18.
        in.seekg(body + static_cast<std::streamoff>(size) + static_cast<std::streamoff>(size & 1u));
        // A file stream can seek beyond its end without failing, so the position is compared as
        // well. Landing exactly on the end is allowed; the next header read then stops the loop.
        if (!in || in.tellg() > end)
        {
            break;
        }
    }
    error = haveFormat ? "no sample data" : "no format chunk";
    return std::nullopt;
}

std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file, std::string& error)
{
    // Binary mode keeps byte offsets exact on platforms that translate line endings in text mode.
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot open";
        return std::nullopt;
    }
    return ReadWavInfo(in, error);
}

} // namespace engine

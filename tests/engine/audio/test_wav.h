/*
 * Builds 16-bit PCM WAV files in memory and writes them to disk, so the tests need no stored
 * sounds. WavBytes appends its header fields and samples through Put32 and Put16, which put the
 * low byte first whatever the host's byte order; the result goes to WriteFile or straight to a
 * parser.
 */
#pragma once
// Writes small PCM WAV files for the audio tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test
{

inline void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

inline void Put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// A 16-bit PCM file of `frames` frames of a quiet square wave.
inline std::string WavBytes(int sampleRate, uint32_t frames, int channels = 1)
{
    const uint16_t blockAlign = static_cast<uint16_t>(2 * channels);
    const uint32_t dataSize = frames * blockAlign;
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (uint32_t i = 0; i < frames * static_cast<uint32_t>(channels); ++i)
    {
        // The level flips every 8 samples, counted across channels. The cast keeps the two's
        // complement bits, so -1000 is stored as 64536.
        Put16(out, static_cast<uint16_t>((i / 8) % 2 ? 1000 : -1000));
    }
    return out;
}

// Creates missing parent directories and replaces a file that is already there.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace audio_test

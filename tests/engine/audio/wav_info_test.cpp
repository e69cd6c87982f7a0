// Reading a clip's format and length from its WAV header, and refusing
// files that are not WAVs we can play.
#include "engine/audio/wav_info.h"
#include "tests/engine/audio/test_wav.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace
{

using audio_test::Put16;
using audio_test::Put32;

// Parses from memory, so malformed headers can be tried without files; `error` receives the reason
// when nothing is returned.
std::optional<engine::WavInfo> Read(const std::string& bytes, std::string& error)
{
    std::istringstream in(bytes);
    return engine::ReadWavInfo(in, error);
}

TEST(WavInfoTest, ReadsFormatAndLength)
{
    std::string error;
    auto info = Read(audio_test::WavBytes(22050, 11025, 2), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->format, 1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->frames, 11025u);
    // 11025 frames at 22050 Hz are 0.5 s. A frame holds one sample for each channel, so stereo
    // does not double the count.
    EXPECT_DOUBLE_EQ(info->seconds(), 0.5);
}

TEST(WavInfoTest, SkipsOtherChunksWithTheirPadding)
{
    // A LIST chunk of odd size before the format, as editors write them.
    std::string wav = audio_test::WavBytes(8000, 800);
    std::string list = "LIST";
    Put32(list, 3);
    list += "abc";
    // An odd chunk is followed by a pad byte that its size of 3 does not count. A reader skipping
    // just 3 bytes would be one byte off and miss the format chunk.
    list.push_back('\0');
    // Offset 12 is right after RIFF, its size and WAVE, where the first chunk begins.
    wav.insert(12, list);
    std::string error;
    auto info = Read(wav, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->frames, 800u);
}

TEST(WavInfoTest, ADataSizeBeyondTheFileIsCutToTheFile)
{
    std::string wav = audio_test::WavBytes(8000, 800);
    // The header still promises 1600 bytes of samples, but 1200 are left, which makes 600 frames.
    wav.resize(wav.size() - 400); // 200 frames of 2 bytes lost
    std::string error;
    auto info = Read(wav, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->frames, 600u);
}

// Writes the given values unchecked, so a case can spoil one field and keep the others sound. The
// outer size says 100 although the result has 52 bytes; the cases expect to be refused for other
// reasons.
std::string Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits)
{
    std::string out = "RIFF";
    Put32(out, 100);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, format);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    out += "data";
    Put32(out, 8);
    out += std::string(8, '\0');
    return out;
}

struct Broken
{
    const char* name;
    std::string bytes;
    // Compared with the whole message, so a change of wording in the reader has to be made here
    // too.
    const char* error;
};

void PrintTo(const Broken& b, std::ostream* os)
{
    *os << b.name;
}

class BrokenWavTest : public ::testing::TestWithParam<Broken>
{
};

TEST_P(BrokenWavTest, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(Read(GetParam().bytes, error));
    EXPECT_EQ(error, GetParam().error);
}

// Without a format the reader cannot tell how many bytes make a frame, so samples that come first
// are refused.
std::string DataFirst()
{
    std::string out = "RIFF";
    Put32(out, 20);
    out += "WAVEdata";
    Put32(out, 4);
    out += "abcd";
    return out;
}

std::string FormatOnly()
{
    std::string h = Header(1, 1, 8000, 2, 16);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the cut falls just
    // before the data chunk.
    return h.substr(0, 36);
}

std::string ShortFormat()
{
    std::string out = "RIFF";
    Put32(out, 20);
    out += "WAVEfmt ";
    // The chunk is complete at the 4 bytes it declares, but a PCM format needs 16.
    Put32(out, 4);
    out += "abcd";
    return out;
}

// Cases made with Header change one value each from a valid mono 8000 Hz format. The zero block
// align matters because frames are counted by it, and the refused format number appears in the
// message.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenWavTest,
                         ::testing::Values(Broken{"Empty", "", "not a RIFF WAVE file"},
                                           Broken{"Text", "just some words in a file", "not a RIFF WAVE file"},
                                           Broken{"OtherRiff", "RIFF\x04\0\0\0AVI LIST", "not a RIFF WAVE file"},
                                           Broken{"DataBeforeFormat", DataFirst(), "sample data before the format"},
                                           Broken{"NoData", FormatOnly(), "no sample data"},
                                           Broken{"ShortFormat", ShortFormat(), "format chunk too short"},
                                           Broken{"Compressed", Header(2, 1, 8000, 2, 16),
                                                  "unsupported sample format 2"},
                                           Broken{"NoChannels", Header(1, 0, 8000, 2, 16), "bad format values"},
                                           Broken{"NoRate", Header(1, 1, 0, 2, 16), "bad format values"},
                                           Broken{"NoBlockAlign", Header(1, 1, 8000, 0, 16), "bad format values"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavInfoTest, AMissingFileCannotBeOpened)
{
    std::string error;
    // Uses the overload that takes a path, which reports through the same `error` string as the
    // stream one.
    EXPECT_FALSE(engine::ReadWavInfo(std::filesystem::path("no/such/file.wav"), error));
    EXPECT_EQ(error, "cannot open");
}

} // namespace

#pragma once
// The format and length of a WAV file, read from its header only (the
// headless backend needs a clip's length, not its samples).
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace engine
{

struct WavInfo
{
    int format = 0; // 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t frames = 0; // samples per channel

    double seconds() const
    {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

// Null, with `error` saying what is wrong, for a file that is not a WAV we can play.
std::optional<WavInfo> ReadWavInfo(std::istream& in, std::string& error);
std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file, std::string& error);

} // namespace engine

// Checks the art and sound that the asset build writes into the build tree:
// the sprite manifest against the PNGs it describes and the set of sprites the
// game's templates and screens rely on, and every WAV for its format, length,
// level and (for music) a loop without a seam.
#include "engine/audio/wav_info.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Compares the built files with what the game expects of them, reading the PNG and WAV bytes
// directly. The sprite tests share one manifest, parsed once for the suite, and each first asserts
// that parsing succeeded. The sound test is one body run over a table of names, length limits and
// loop flags. The readers report failure as a value, an empty optional or a fault text, so the
// tests can stop with a message before they use the result.
const fs::path ASSET_DIR = QUARRAPIN_DEFAULT_ASSET_DIR;

struct PngSize
{
    int width = 0;
    int height = 0;
};

// Width and height from the IHDR chunk, or nothing when the file is not a PNG.
std::optional<PngSize> ReadPngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with 8 signature bytes, then the IHDR chunk: its length at 8, its type at 12,
    // width at 16 and height at 20. So 24 bytes hold all that is needed.
    std::array<unsigned char, 24> head{};
    // A missing file and one shorter than 24 bytes both fail here, before any byte is examined.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
    {
        return std::nullopt;
    }
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature.begin(), signature.end(), head.begin()) || std::string(&head[12], &head[16]) != "IHDR")
    {
        return std::nullopt;
    }
    // PNG integers are big-endian: bytes 00 00 01 40 give 320. Each byte is widened to uint32_t
    // first, because a plain unsigned char would be promoted to int and a shift by 24 could reach
    // the sign bit.
    auto big = [&head](size_t at) {
        return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                                (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]});
    };
    return PngSize{big(16), big(20)};
}

class SpriteManifest : public ::testing::Test
{
  protected:
    // Runs once, before the first test of the suite. With exceptions turned off, a missing or
    // malformed file leaves a discarded value, which the tests can assert on.
    static void SetUpTestSuite()
    {
        std::ifstream in(ASSET_DIR / "sprites" / "manifest.json");
        manifest = nlohmann::json::parse(in, nullptr, false);
    }

    // Call this only after ruling out a discarded manifest, since indexing one by key throws.
    static const nlohmann::json& Sprites()
    {
        return manifest["sprites"];
    }

    static inline nlohmann::json manifest;
};

TEST_F(SpriteManifest, IsReadableAndStatesOneScale)
{
    ASSERT_FALSE(manifest.is_discarded()) << "sprites/manifest.json is missing or not JSON";
    // The type checks here are fatal, so the conversions further down are not reached with a
    // missing or mistyped scale.
    ASSERT_TRUE(manifest.contains("sprites") && manifest["sprites"].is_object());
    ASSERT_TRUE(manifest["scale"].is_number_integer());
    // A scale of 2, for example, requires 200 pixels per unit.
    EXPECT_EQ(manifest["pixelsPerUnit"].get<int>(), 100 * manifest["scale"].get<int>());
    EXPECT_FALSE(Sprites().empty());
}

// Every entry must describe its PNG truthfully: that is all the renderer reads.
TEST_F(SpriteManifest, EveryEntryMatchesItsPng)
{
    ASSERT_FALSE(manifest.is_discarded());
    const int ppu = manifest["pixelsPerUnit"].get<int>();
    for (const auto& [path, sprite] : Sprites().items())
    {
        SCOPED_TRACE(path);
        const fs::path file = ASSET_DIR / "sprites" / sprite["file"].get<std::string>();
        const auto size = ReadPngSize(file);
        // Has to be fatal, because the size is dereferenced in the lines that follow.
        ASSERT_TRUE(size.has_value()) << file << " is missing or not a PNG";
        EXPECT_EQ(size->width, sprite["width"].get<int>());
        EXPECT_EQ(size->height, sprite["height"].get<int>());
        EXPECT_EQ(sprite["pixelsPerUnit"].get<int>(), ppu);

        const int count = sprite["frameCount"].get<int>();
        ASSERT_GE(count, 1);
        // Frames lie side by side in one row: four frames 64 pixels wide need a sheet exactly 256
        // wide, and the frame height equals the sheet height.
        EXPECT_EQ(sprite["frameWidth"].get<int>() * count, size->width) << "frames do not fill the sheet";
        EXPECT_EQ(sprite["frameHeight"].get<int>(), size->height);
        ASSERT_EQ(sprite["frames"].size(), static_cast<size_t>(count));
        std::vector<std::string> names = sprite["frames"].get<std::vector<std::string>>();
        // adjacent_find compares neighbours only, so equal names must first be sorted together.
        // The list is a copy, and the manifest keeps its frame order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two frames share a name";

        const auto pivot = sprite["pivot"].get<std::vector<double>>();
        ASSERT_EQ(pivot.size(), 2u);
        for (const double p : pivot)
        {
            EXPECT_GE(p, 0.0);
            EXPECT_LE(p, 1.0);
        }
        if (sprite.contains("border"))
        {
            const auto border = sprite["border"].get<std::vector<int>>();
            ASSERT_EQ(border.size(), 4u);
            // Entries 0 and 2 are taken from the width, 1 and 3 from the height. The strict
            // comparison leaves at least one pixel between opposite borders.
            EXPECT_LT(border[0] + border[2], sprite["frameWidth"].get<int>());
            EXPECT_LT(border[1] + border[3], sprite["frameHeight"].get<int>());
        }
    }
}

// The sprites that templates, animations and screens are built from, with the
// frames their animations need. A rename or a lost frame shows up here.
TEST_F(SpriteManifest, HoldsTheGamesSprites)
{
    ASSERT_FALSE(manifest.is_discarded());
    // Both limits are inclusive; equal limits demand an exact frame count.
    struct Need
    {
        std::string path;
        int minFrames;
        int maxFrames;
    };
    std::vector<Need> needs = {
        {"Traps/Spike", 1, 1},
        {"Traps/Fire", 4, 12},
        {"Traps/IceSpike", 1, 1},
        {"Traps/Icicle", 1, 1},
        {"Traps/LavaFire", 4, 12},
        {"Traps/Bomb", 1, 4},
        {"Traps/Explosion", 4, 12},
        {"Traps/WalkerWalk", 4, 12},
        {"Traps/WalkerTurn", 2, 8},
        {"Traps/Saw", 2, 8},
        {"Traps/Bat", 3, 8},
        {"Traps/Turret", 2, 8},
        {"Traps/TurretMount", 1, 1},
        {"Traps/Gun", 2, 8},
        {"Traps/BlowGun", 2, 8},
        {"Traps/Bullet", 1, 1},
        {"Traps/Dart", 1, 1},
        {"Items/Door", 3, 10},
        {"Items/TreasureIdle", 1, 8},
        {"Items/TreasureOpen", 3, 10},
        {"UI/StarFilled", 1, 1},
        {"UI/StarEmpty", 1, 1},
        {"UI/Heart", 1, 1},
        {"UI/Gem", 1, 1},
        {"UI/GemMachine", 1, 1},
        {"UI/Panel", 1, 1},
        {"UI/Logo", 1, 1},
        {"Map/PyramidDoor", 3, 10},
        {"Map/DoorBorder", 1, 1},
        {"Map/ChestLarge", 1, 1},
        {"Map/ChestSmall", 1, 1},
        {"Map/ChestLocked", 1, 1},
        {"Editor/Target", 1, 1},
        {"Editor/Grid", 1, 1},
        {"Editor/ModeCircle", 1, 1},
        {"Editor/ModeStraight", 1, 1},
    };
    for (const char* button : {"Play", "Pause", "Resume", "Replay", "Next", "Home", "Menu", "Map", "SoundOn",
                               "SoundOff", "Close", "Back", "Shop", "Editor"})
    {
        needs.push_back({std::string("UI/Button") + button, 1, 1});
    }
    for (int player = 0; player < 3; ++player)
    {
        const std::string base = "Players/Player" + std::to_string(player) + "/";
        needs.push_back({base + "Run", 6, 8});
        needs.push_back({base + "Jump", 1, 4});
        needs.push_back({base + "WallSlide", 1, 4});
        needs.push_back({base + "Death", 3, 10});
        needs.push_back({base + "Burn", 3, 10});
        needs.push_back({base + "Idle", 1, 8});
    }
    for (const Need& need : needs)
    {
        SCOPED_TRACE(need.path);
        // Must stop the test on a missing sprite, because the const operator[] below may only be
        // given a key that exists.
        ASSERT_TRUE(Sprites().contains(need.path)) << "no sprite " << need.path;
        const int frames = Sprites()[need.path]["frameCount"].get<int>();
        EXPECT_GE(frames, need.minFrames);
        EXPECT_LE(frames, need.maxFrames);
    }
}

// Bricks sit on the editor's 0.72-unit grid and backgrounds fill the 12.8 x 7.2
// units the camera shows; each level set has its own bricks and 2 to 3 backgrounds.
TEST_F(SpriteManifest, BricksFitTheGridAndBackgroundsTheScreen)
{
    ASSERT_FALSE(manifest.is_discarded());
    // Read as a double so that the divisions below keep their fraction: 144 pixels at 200 per unit
    // give 0.72, where integer division would give 0.
    const double ppu = manifest["pixelsPerUnit"].get<double>();
    std::map<std::string, int> backgroundsPerSet;
    std::map<std::string, int> bricksPerSet;
    for (const auto& [path, sprite] : Sprites().items())
    {
        SCOPED_TRACE(path);
        const double w = sprite["frameWidth"].get<int>() / ppu;
        const double h = sprite["frameHeight"].get<int>() / ppu;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (path.rfind("Bricks/", 0) == 0)
        {
            EXPECT_DOUBLE_EQ(w, 0.72);
            EXPECT_DOUBLE_EQ(h, 0.72);
            ++bricksPerSet[path.substr(0, path.rfind('/'))];
        }
        else if (path.rfind("Background/", 0) == 0)
        {
            EXPECT_DOUBLE_EQ(w, 12.8);
            EXPECT_DOUBLE_EQ(h, 7.2);
            // The key is the path up to its last slash, so every picture directly under
            // "Background/Level1" adds to the same count.
            ++backgroundsPerSet[path.substr(0, path.rfind('/'))];
        }
    }
    for (const char* set : {"Level1", "Level2", "Level3"})
    {
        SCOPED_TRACE(set);
        // A set without backgrounds gets a count of 0 from the map's operator[], which fails this
        // lower limit.
        EXPECT_GE(backgroundsPerSet[std::string("Background/") + set], 2);
        EXPECT_LE(backgroundsPerSet[std::string("Background/") + set], 3);
        for (const char* brick : {"Floor", "Ground", "Wall", "PlatformLeft", "PlatformMiddle", "PlatformRight"})
        {
            EXPECT_TRUE(Sprites().contains(std::string("Bricks/") + set + "/" + brick)) << brick;
        }
    }
}

// The header fields stay 0 until a usable "fmt " chunk is read. The samples mean something only
// when fault is empty.
struct Wav
{
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
    std::string fault; // empty when the file parsed
};

// Builds a little-endian number of up to 4 bytes, starting from the highest. For the bytes 44 AC
// (hex) and a count of 2, value becomes AC, then AC44, which is 44100. The caller must make sure
// that at + count stays inside the vector.
uint32_t Little(const std::vector<unsigned char>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

// A plain reading of the RIFF chunks, independent of the engine's reader.
Wav ReadWav(const fs::path& file)
{
    Wav wav;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty vector, which the length test below turns into a fault.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    {
        wav.fault = "not a RIFF WAVE file";
        return wav;
    }
    // The RIFF size leaves out its own 8-byte header: a file of 1044 bytes must state 1036.
    if (Little(bytes, 4, 4) != bytes.size() - 8)
    {
        wav.fault = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        const size_t size = Little(bytes, at + 4, 4);
        const size_t body = at + 8;
        // Checked before the body is touched, so the reads below stay within the bytes loaded.
        if (body + size > bytes.size())
        {
            wav.fault = "chunk '" + id + "' runs past the end";
            return wav;
        }
        // The last field read, the bit depth, ends at byte 16 of the body. A shorter chunk is
        // skipped like an unknown one, and a later data chunk then reports the missing format.
        if (id == "fmt " && size >= 16)
        {
            wav.format = static_cast<int>(Little(bytes, body, 2));
            wav.channels = static_cast<int>(Little(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(Little(bytes, body + 4, 4));
            wav.bits = static_cast<int>(Little(bytes, body + 14, 2));
            haveFormat = true;
        }
        else if (id == "data")
        {
            if (!haveFormat)
            {
                wav.fault = "data before fmt";
                return wav;
            }
            // Takes two bytes at a time and drops an odd last byte. The cast restores the sign:
            // FFFF becomes -1.
            for (size_t i = 0; i + 1 < size; i += 2)
            {
                wav.samples.push_back(static_cast<int16_t>(Little(bytes, body + i, 2)));
            }
            return wav;
        }
        // RIFF chunks are padded to an even length that their size does not include: a 5-byte body
        // moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    wav.fault = "no data chunk";
    return wav;
}

// The length limits are inclusive. The loop flag chooses how the end of the sound is judged: by
// its seam with the start, or by how quiet its last sample is.
struct SoundCase
{
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

// Adds nothing to its base, but gives the effects and the music a common suite name, so both
// tables run the same test body.
class BuiltSound : public ::testing::TestWithParam<SoundCase>
{
};

TEST_P(BuiltSound, IsAPlayableCleanWav)
{
    const SoundCase& sound = GetParam();
    const fs::path file = ASSET_DIR / "sound" / (std::string(sound.name) + ".wav");
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const Wav wav = ReadWav(file);
    ASSERT_TRUE(wav.fault.empty()) << wav.fault;
    // Format 1 is uncompressed PCM. With a single channel, one sample is one frame, which the
    // length and the frame comparison below rely on.
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bits, 16);
    const double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
    EXPECT_GE(seconds, sound.minSeconds);
    EXPECT_LE(seconds, sound.maxSeconds);

    // The engine's reader must agree on what it would play.
    std::string error;
    const auto info = engine::ReadWavInfo(file, error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_EQ(info->frames, wav.samples.size());

    // Loud enough to hear, never pinned at full scale, and centred on zero.
    int peak = 0;
    double sum = 0.0;
    double squares = 0.0;
    int largestStep = 0;
    for (size_t i = 0; i < wav.samples.size(); ++i)
    {
        // Widened to int, so that the absolute value of -32768 and a step of up to 65535 between
        // neighbours both fit.
        const int s = wav.samples[i];
        peak = std::max(peak, std::abs(s));
        sum += s;
        squares += static_cast<double>(s) * s;
        if (i > 0)
        {
            largestStep = std::max(largestStep, std::abs(s - wav.samples[i - 1]));
        }
    }
    const double count = static_cast<double>(wav.samples.size());
    EXPECT_LT(peak, 32767) << "the sound reaches full scale";
    // Integer division makes the limit 4095, so the peak must be at least 4096.
    EXPECT_GT(peak, 32767 / 8) << "the sound is nearly silent";
    // The mean may stray from zero by less than 655.34, and the root mean square on the next line
    // must exceed that same figure.
    EXPECT_LT(std::abs(sum / count), 0.02 * 32767) << "DC offset";
    EXPECT_GT(std::sqrt(squares / count), 0.02 * 32767) << "too quiet on average";
    if (sound.loop)
    {
        // Played round, the end runs into the start like any other pair of samples.
        const int seam = std::abs(wav.samples.front() - wav.samples.back());
        // The limit comes from the sound itself: if its largest step between neighbours is 900, a
        // last sample of -700 and a first of 100 pass with a seam of 800.
        EXPECT_LE(seam, largestStep) << "the loop clicks where it wraps";
    }
    else
    {
        // Effects fade out instead of stopping on a loud sample.
        EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 32767 / 50);
    }
}

// The last argument names each case after its sound. Such names must be unique within the table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Effects, BuiltSound,
                         ::testing::Values(SoundCase{"jump", 0.05, 0.6, false},
                                           SoundCase{"button_click", 0.02, 0.3, false},
                                           SoundCase{"death", 0.3, 2.0, false}, SoundCase{"burn", 0.3, 2.0, false},
                                           SoundCase{"explosion", 0.4, 2.5, false}, SoundCase{"door", 0.2, 2.0, false},
                                           SoundCase{"treasure", 0.3, 2.5, false},
                                           SoundCase{"purchase", 0.1, 1.5, false}, SoundCase{"gem", 0.1, 2.0, false},
                                           SoundCase{"shoot", 0.05, 0.6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 44100 samples a second, these limits allow from 661500 to 1323000 samples.
INSTANTIATE_TEST_SUITE_P(Music, BuiltSound,
                         ::testing::Values(SoundCase{"music_menu", 15.0, 30.0, true},
                                           SoundCase{"music_play", 15.0, 30.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

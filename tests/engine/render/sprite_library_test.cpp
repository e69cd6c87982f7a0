// Sprites by resource path: the build's manifest, PNGs without an entry, broken files.
#include "engine/anim/sprite_catalog.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_preloader.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace
{
using engine::Image;
using engine::SpriteLibrary;

// Runs the sprite library against a real folder: each test writes PNG files and often a manifest
// into a temporary directory, then asks for sprites by path. The answers are checked three ways:
// by the pixels, by the sprite's info and by the captured log lines. The library is reached
// through static calls, so its state outlives a test; the fixture empties it on both sides, and
// tests that need a second fresh look-up reset it themselves. Decoding in background goes in two
// steps, asking for a picture and then taking in the results. The last test drives a preloader
// through the frames of a runtime.
class SpriteLibraryTest : public ::testing::Test
{
  protected:
    // The asset folder is switched before the reset, so whatever the library reads afterwards
    // comes from this test's directory. The sprite folders must exist before any test writes,
    // because opening a file for writing does not create its parents.
    void SetUp() override
    {
        engine::SetAssetDir(dir.path());
        SpriteLibrary::Reset();
        std::filesystem::create_directories(dir.path() / "sprites/Chars");
    }
    // Runs while the temporary directory member is still alive; the library and the asset folder
    // let go of it here, so the next test cannot look into it.
    void TearDown() override
    {
        SpriteLibrary::Reset();
        engine::SetAssetDir({});
    }
    // Replaces the whole file if it exists, and the stream is closed by the end of the statement,
    // so the library can read the file at once. Binary mode matters for the PNG signature, whose
    // line-end bytes must not be translated.
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(dir.path() / relative, std::ios::binary) << text;
    }

    testing_support::TempDir dir;
    // Constructed before SetUp runs, so lines logged there are captured as well; tests that count
    // lines depend on nothing else having been logged.
    testing_support::LogCapture log;
};

TEST_F(SpriteLibraryTest, ManifestGivesSizesPivotFramesAndBorder)
{
    ASSERT_TRUE(engine::SavePng(Image(120, 40, Image::Pack(10, 20, 30)), dir.path() / "sprites/Chars/run.png"));
    // The sheet is 120 pixels wide and holds three frames of 40, named in the order they lie in
    // the picture.
    Write("sprites/manifest.json", R"({"format": 1, "scale": 2, "pixelsPerUnit": 200, "sprites": {
        "Chars/run": {"file": "Chars/run.png", "width": 120, "height": 40, "pixelsPerUnit": 200,
                      "pivot": [0.5, 1], "frameWidth": 40, "frameHeight": 40, "frameCount": 3,
                      "frames": ["run_0", "run_1", "jump"], "border": [4, 2, 4, 2]}}})");
    const engine::SpriteInfo* info = SpriteLibrary::Info("Chars/run");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frameCount, 3);
    EXPECT_FLOAT_EQ(info->pixelsPerUnit, 200.0f);
    EXPECT_FLOAT_EQ(info->pivotY, 1.0f);
    // One frame, not the sheet, gives the width in the world: 40 pixels at 200 pixels per unit is
    // 0.2.
    EXPECT_FLOAT_EQ(info->worldWidth(), 0.2f);
    EXPECT_TRUE(info->sliced());
    // A frame's index is its place in the manifest's list, so "jump" is 2; an unknown name gives
    // -1 rather than some valid frame.
    EXPECT_EQ(SpriteLibrary::FrameIndex("Chars/run", "jump"), 2);
    EXPECT_EQ(SpriteLibrary::FrameIndex("Chars/run", "fly"), -1);
    EXPECT_EQ(SpriteLibrary::Paths(), std::vector<std::string>{"Chars/run"});

    const engine::Sprite* sprite = SpriteLibrary::Find("Chars/run");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->image.width, 120);
    EXPECT_EQ(sprite->image.At(5, 5), Image::Pack(10, 20, 30));
    // Frame 2 starts after two frames of 40 pixels, at x = 80.
    engine::PixelRect third = sprite->FrameRect(2);
    EXPECT_EQ(third.x, 80);
    EXPECT_EQ(third.width, 40);
    EXPECT_EQ(sprite->FrameRect(99).x, 80) << "frames beyond the sheet clamp to the last";
    // Neither the unknown frame name nor the frame number beyond the sheet counts as an error.
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// A PNG of opaque colour (three bytes a pixel, as the art's backgrounds are), its data stored uncompressed.
std::string RgbPng(int width, int height, const std::vector<uint32_t>& rgb)
{
    // The CRC-32 that PNG puts after each chunk, worked out bit by bit without a table: it starts
    // from all ones and is inverted at the end.
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes)
        {
            c ^= b;
            for (int k = 0; k < 8; ++k)
            {
                // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
                // polynomial is mixed in just when the bit shifted out was set.
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            }
        }
        return ~c;
    };
    // PNG stores its numbers with the highest byte first, whatever the byte order of the machine.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum covers the type and the data; a decoder
    // that checks either would refuse the file if they were mixed up.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x)
        {
            uint32_t p = rgb[static_cast<size_t>(y * width + x)];
            raw += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        }
    }
    // Adler-32, which zlib keeps over the uncompressed bytes: one sum of the bytes starting at 1,
    // and one sum of those running sums, both modulo 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
    {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    // A stored block gives its length in 16 bits, so the rows with their filter bytes must fit
    // 65535 bytes. A 3 × 2 picture needs 2 × (1 + 3 × 3) = 20.
    const auto n = static_cast<uint16_t>(raw.size());
    // Two bytes of zlib header, one byte marking the last block and stored data, then the length
    // and its complement, low byte first. For 20 bytes these are 14 00 and EB FF.
    std::string deflate{'\x78',
                        '\x01',
                        '\x01',
                        static_cast<char>(n & 0xff),
                        static_cast<char>(n >> 8),
                        static_cast<char>(~n & 0xff),
                        static_cast<char>((~n >> 8) & 0xff)};
    // Unlike the block length just before the data, the closing checksum is written with its high
    // byte first.
    deflate += raw + be32((b << 16) | a);
    // After the size come eight bits a channel and colour type 2, which is RGB without alpha; the
    // three zeros are the compression, filter and interlace methods.
    std::string header = be32(static_cast<uint32_t>(width)) + be32(static_cast<uint32_t>(height)) +
                         std::string{'\x08', '\x02', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflate) + chunk("IEND", "");
}

TEST_F(SpriteLibraryTest, OpaqueAndTransparentPngsDecodeToTheirOwnColours)
{
    // Most of these colours differ in every channel, so swapped red and blue, or a row read from
    // the wrong offset, would show.
    const std::vector<uint32_t> rgb = {0x102030, 0x405060, 0xff0000, 0x0000ff, 0x00ff00, 0xfefdfc};
    Write("sprites/Chars/opaque.png", RgbPng(3, 2, rgb));
    Image seeThrough(2, 1);
    seeThrough.At(0, 0) = Image::Pack(200, 10, 20, 128);
    seeThrough.At(1, 0) = Image::Pack(1, 2, 250, 0);
    ASSERT_TRUE(engine::SavePng(seeThrough, dir.path() / "sprites/Chars/alpha.png"));

    const engine::Sprite* opaque = SpriteLibrary::Find("Chars/opaque");
    ASSERT_NE(opaque, nullptr) << log.Dump();
    for (int i = 0; i < 6; ++i)
    {
        // A pixel holds alpha in its top byte, then red, green and blue. The file has no alpha, so
        // the decoder must fill in 255. Index 4, for example, is column 1 of row 1.
        EXPECT_EQ(opaque->image.At(i % 3, i / 3), 0xff000000u | rgb[static_cast<size_t>(i)]) << i;
    }
    const engine::Sprite* alpha = SpriteLibrary::Find("Chars/alpha");
    ASSERT_NE(alpha, nullptr) << log.Dump();
    EXPECT_EQ(alpha->image.At(0, 0), seeThrough.At(0, 0));
    // Only the alpha is compared here, as the colour under a fully transparent pixel is not
    // something this test fixes.
    EXPECT_EQ(alpha->image.At(1, 0) >> 24, 0u);
}

// Decoding ahead on other threads gives the pictures, and the log lines, that finding them one by one gives.
TEST_F(SpriteLibraryTest, PicturesDecodedInBackgroundMatchThoseFoundOneByOne)
{
    if (!SpriteLibrary::DecodesInBackground())
    {
        GTEST_SKIP() << "one core: pictures are decoded where they are found";
    }
    Image art(60, 20);
    for (int i = 0; i < 60 * 20; ++i)
    {
        // Neighbouring pixels differ and the patterns do not repeat with the row length, so a
        // shifted or swapped row would be noticed. Alpha stays between 253 and 255, so no pixel is
        // fully transparent.
        art.pixels[static_cast<size_t>(i)] = Image::Pack(i % 251, i / 7 % 256, 90, 255 - i % 3);
    }
    ASSERT_TRUE(engine::SavePng(art, dir.path() / "sprites/Chars/run.png"));
    // The signature is right and the rest is not, so the file passes for a PNG by its first bytes
    // and fails only when decoded.
    Write("sprites/Chars/broken.png", "\x89PNG\r\n\x1a\n not really");
    Write("sprites/manifest.json", R"({"format": 1, "scale": 1, "pixelsPerUnit": 100, "sprites": {
        "Chars/run": {"file": "Chars/run.png", "width": 60, "height": 20, "frameCount": 3},
        "Chars/broken": {"file": "Chars/broken.png", "width": 8, "height": 8},
        "Chars/gone": {"file": "Chars/gone.png", "width": 8, "height": 8}}})");
    const std::vector<std::string> paths = {"Chars/broken", "Chars/run", "Chars/gone"};

    // The first round finds each picture in place; its log lines are the yardstick for the round
    // in background.
    for (const std::string& path : paths)
    {
        SpriteLibrary::Find(path);
    }
    const std::vector<testing_support::LogCapture::Line> inPlace = log.lines();
    ASSERT_EQ(inPlace.size(), 3u) << log.Dump();
    // The library must forget both the loaded picture and the failures already reported, or the
    // second round would have nothing to decode and nothing to log.
    SpriteLibrary::Reset();
    log.Clear();

    EXPECT_TRUE(SpriteLibrary::DecodeInBackground("Chars/broken"));
    EXPECT_TRUE(SpriteLibrary::DecodeInBackground("Chars/run"));
    EXPECT_TRUE(SpriteLibrary::DecodeInBackground("Chars/run")) << "already on its way";
    EXPECT_FALSE(SpriteLibrary::DecodeInBackground("Chars/gone")) << "no file to decode";
    EXPECT_FALSE(SpriteLibrary::DecodeInBackground("Chars/unlisted"));
    // A picture does not count as loaded while on its way, even if its worker is done already; it
    // becomes visible when the results are taken in.
    EXPECT_FALSE(SpriteLibrary::IsLoaded("Chars/run"));
    // True means that something was on its way and has been taken in; a broken picture among the
    // results does not turn it into false.
    EXPECT_TRUE(SpriteLibrary::FinishDecoding());
    EXPECT_FALSE(SpriteLibrary::FinishDecoding()) << "nothing left on its way";
    ASSERT_TRUE(SpriteLibrary::IsLoaded("Chars/run"));
    const engine::Sprite* run = SpriteLibrary::Find("Chars/run");
    EXPECT_EQ(run->image.pixels, art.pixels);
    // The manifest gives no frame width, so it follows from the sheet: 60 pixels over 3 frames is
    // 20.
    EXPECT_EQ(run->info.frameWidth, 20);
    EXPECT_FALSE(SpriteLibrary::DecodeInBackground("Chars/run")) << "decoded already";
    // The failure found in background is remembered: this look-up gives null and adds no line,
    // which the count below confirms.
    EXPECT_EQ(SpriteLibrary::Find("Chars/broken"), nullptr);
    // The same lines, though "gone" was reported when asked and the others when taken in.
    std::vector<testing_support::LogCapture::Line> ahead = log.lines();
    ASSERT_EQ(ahead.size(), inPlace.size()) << log.Dump();
    std::vector<std::string> expected, got;
    for (size_t i = 0; i < ahead.size(); ++i)
    {
        expected.push_back(inPlace[i].text);
        got.push_back(ahead[i].text);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    // Found while on its way: Find waits for it; a removed one is never taken in.
    SpriteLibrary::Reset();
    ASSERT_TRUE(SpriteLibrary::DecodeInBackground("Chars/run"));
    const engine::Sprite* found = SpriteLibrary::Find("Chars/run");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->image.pixels, art.pixels);
    ASSERT_TRUE(SpriteLibrary::DecodeInBackground("Chars/broken"));
    SpriteLibrary::Remove("Chars/broken");
    // Still true, since the removed picture's decoding was on its way; only its result is dropped.
    EXPECT_TRUE(SpriteLibrary::FinishDecoding());
    EXPECT_FALSE(SpriteLibrary::IsLoaded("Chars/broken"));
}

// A frame asking for many more pictures than there are workers: every one arrives with its own pixels, the broken
// ones' lines in the order asked, whether a worker or Find (mid-way) decoded it.
TEST_F(SpriteLibraryTest, MorePicturesThanWorkersAllArriveInOrder)
{
    if (!SpriteLibrary::DecodesInBackground())
    {
        GTEST_SKIP() << "one core: pictures are decoded where they are found";
    }
    // Three rounds of work for each core and two more, so most requests have to queue. Four cores
    // give 14 pictures, of which 3, 7 and 11 are broken.
    const int count = 3 * static_cast<int>(std::thread::hardware_concurrency()) + 2;
    std::string sprites;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "Chars/p" + std::to_string(i);
        if (i % 4 == 3)
        {
            Write("sprites/" + name + ".png", "\x89PNG\r\n\x1a\n broken");
        }
        else
        {
            // Width and colour both depend on the number, so a picture delivered under another
            // one's name is caught.
            ASSERT_TRUE(engine::SavePng(Image(16 + i, 8, Image::Pack(i, 255 - i, 7)),
                                        dir.path() / ("sprites/" + name + ".png")));
        }
        // The entry is appended as JSON text, with a comma before each but the first; the broken
        // pictures are listed too, so they fail in decoding and not in the look-up.
        sprites += (i ? ", \"" : "\"") + name + "\": {\"file\": \"" + name +
                   ".png\", \"width\": " + std::to_string(16 + i) + ", \"height\": 8}";
    }
    Write("sprites/manifest.json", R"({"format": 1, "scale": 1, "pixelsPerUnit": 100, "sprites": {)" + sprites + "}}");
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(SpriteLibrary::DecodeInBackground("Chars/p" + std::to_string(i))) << i;
    }
    // Near the end of the list, so most likely still waiting for a worker.
    const engine::Sprite* late = SpriteLibrary::Find("Chars/p" + std::to_string(count - 2));
    ASSERT_NE(late, nullptr) << log.Dump();
    // Takes in what is left after the early look-up, which must neither lose nor repeat the
    // pictures queued around it.
    EXPECT_TRUE(SpriteLibrary::FinishDecoding());

    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "Chars/p" + std::to_string(i);
        if (i % 4 == 3)
        {
            // Asked with IsLoaded and not Find, so that the check itself cannot cause a log line.
            EXPECT_FALSE(SpriteLibrary::IsLoaded(name)) << name;
            expected.push_back("Missing sprite '" + name + "'");
            continue;
        }
        ASSERT_TRUE(SpriteLibrary::IsLoaded(name)) << name;
        const engine::Sprite* sprite = SpriteLibrary::Find(name);
        EXPECT_EQ(sprite->image.width, 16 + i) << name;
        EXPECT_EQ(sprite->image.pixels, Image(16 + i, 8, Image::Pack(i, 255 - i, 7)).pixels) << name;
    }
    std::vector<std::string> missing;
    for (const auto& line : log.lines())
    {
        if (line.text.rfind("Missing sprite", 0) == 0)
        {
            // Keeps the text up to the quote that closes the name and drops the reason: "Missing
            // sprite 'Chars/p3' (…" becomes "Missing sprite 'Chars/p3'".
            missing.push_back(line.text.substr(0, line.text.find("' ") + 1));
        }
    }
    // Compared unsorted on purpose: the workers may finish in any order, but the lines must come
    // in the order of the requests.
    EXPECT_EQ(missing, expected) << log.Dump();
}

TEST_F(SpriteLibraryTest, PngWithoutAnEntryLoadsWithDefaults)
{
    // No manifest is written here. The picture becomes a single frame of its own size, with 100
    // pixels per unit and the pivot in the middle.
    ASSERT_TRUE(engine::SavePng(Image(50, 30, Image::Pack(1, 2, 3)), dir.path() / "sprites/Chars/loose.png"));
    const engine::Sprite* sprite = SpriteLibrary::Find("Chars/loose");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->info.frameWidth, 50);
    EXPECT_EQ(sprite->info.frameCount, 1);
    EXPECT_FLOAT_EQ(sprite->info.pixelsPerUnit, 100.0f);
    EXPECT_FLOAT_EQ(sprite->info.pivotX, 0.5f);
}

TEST_F(SpriteLibraryTest, BrokenFilesAreReportedAndNeverCrash)
{
    // A manifest that cannot be parsed costs its entries but not the look-up by path: the corrupt
    // PNG is still opened below and reported for its own fault.
    Write("sprites/manifest.json", "{ not json");
    Write("sprites/Chars/corrupt.png", "\x89PNG\r\n\x1a\n garbage");
    EXPECT_EQ(SpriteLibrary::Info("Chars/corrupt"), nullptr);
    EXPECT_TRUE(log.Contains("Sprite manifest")) << log.Dump();
    EXPECT_EQ(SpriteLibrary::Find("Chars/corrupt"), nullptr);
    // Asked a second time so that the count at the end shows a failed path is remembered and adds
    // no further line.
    EXPECT_EQ(SpriteLibrary::Find("Chars/corrupt"), nullptr);
    EXPECT_TRUE(log.Contains("Missing sprite 'Chars/corrupt' (cannot decode")) << log.Dump();
    EXPECT_EQ(SpriteLibrary::Find("Chars/none"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("/etc/passwd"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find(""), nullptr);
    int missing = 0;
    for (const auto& line : log.lines())
    {
        missing += line.text.rfind("Missing sprite", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(missing, 3) << "each missing path is reported once\n" << log.Dump();
}

// A sprite folder out of step with its manifest (a stale or partly copied
// build): the line names the file that is not there.
TEST_F(SpriteLibraryTest, AManifestEntryWithoutItsFileNamesTheFileLookedFor)
{
    Write("sprites/manifest.json", R"({"sprites": {"Chars/gone": {"file": "Chars/gone.png", "width": 40,
        "height": 40, "frameCount": 1}}})");
    EXPECT_EQ(SpriteLibrary::Find("Chars/gone"), nullptr);
    // The full path is expected, asset folder included, so the line also tells which folder was
    // searched.
    const std::string file = (dir.path() / "sprites/Chars/gone.png").string();
    EXPECT_EQ(log.Count("Missing sprite 'Chars/gone' (no file " + file + ")"), 1) << log.Dump();
}

// Nothing a manifest says is trusted before it is checked: each entry below would have the game spend memory
// without bound or read a file outside the art; each is left out with its reason, the good one stays, and the
// animator's catalog, reading the same file, agrees.
TEST_F(SpriteLibraryTest, ManifestEntriesBeyondTheBoundsAreLeftOut)
{
    // This file also serves as the smaller raster of two entries below, so they are refused for
    // their sizes or frames and not for a missing file.
    ASSERT_TRUE(engine::SavePng(Image(40, 40), dir.path() / "sprites/Chars/ok.png"));
    // The numbers are chosen to catch careless arithmetic: 1073741824 × 4 is 2^32, which wraps to
    // 0 in 32 bits and would seem to fit 100 pixels, so the frame width needs its own bound. Three
    // frames of 40 need 120 pixels and do not fit 100. A smaller raster 40 wide is not below the
    // picture's own 40.
    Write("sprites/manifest.json", R"({"sprites": {
        "Chars/ok": {"width": 40, "height": 40, "frameCount": 1},
        "Chars/countless": {"width": 40, "height": 40, "frameCount": 2000000000},
        "Chars/overflow": {"width": 100, "height": 40, "frameWidth": 1073741824, "frameCount": 4},
        "Chars/toowide": {"width": 100, "height": 40, "frameWidth": 40, "frameCount": 3},
        "Chars/huge": {"width": 100000, "height": 40},
        "Chars/escape": {"file": "../../../../etc/passwd"},
        "Chars/absolute": {"file": "/etc/passwd"},
        "Chars/names": {"frameCount": 1, "frames": ["a", "b"]},
        "Chars/pivot": {"pivot": [1e300, 0]},
        "Chars/smallout": {"width": 40, "height": 40, "smaller": [{"file": "../x.png", "width": 20, "height": 20}]},
        "Chars/smallbig": {"width": 40, "height": 40, "smaller": [{"file": "Chars/ok.png", "width": 40, "height": 20}]},
        "Chars/smallsheet": {"width": 40, "height": 20, "frameCount": 2,
                             "smaller": [{"file": "Chars/ok.png", "width": 20, "height": 10}]}}})");
    // The reason need only be the beginning of the logged one, as the check looks for it inside
    // the line.
    struct Case
    {
        const char* path;
        const char* reason;
    };
    const Case refused[] = {
        {"Chars/countless", "\"frameCount\" must be a whole number from 1 to 256"},
        {"Chars/overflow", "\"frameWidth\" must be a whole number from 0 to 16384"},
        {"Chars/toowide", "3 frames of 40 pixels do not fit 100 pixels"},
        {"Chars/huge", "\"width\" must be a whole number from 0 to 16384"},
        {"Chars/escape", "\"file\" must name a file inside the sprite folder"},
        {"Chars/absolute", "\"file\" must name a file inside the sprite folder"},
        {"Chars/names", "2 frame names for 1 frames"},
        {"Chars/pivot", "\"pivot\" must be two finite numbers"},
        {"Chars/smallout", "a \"smaller\" raster needs a file inside the sprite folder"},
        {"Chars/smallbig", "a \"smaller\" raster needs a file inside the sprite folder and a width and height below"},
        {"Chars/smallsheet", "\"smaller\" must list rasters of a single picture"},
    };
    EXPECT_EQ(SpriteLibrary::Paths(), std::vector<std::string>{"Chars/ok"});
    auto catalog = engine::ManifestSpriteCatalog::LoadDefault();
    EXPECT_EQ(catalog->size(), 1u);
    for (const Case& c : refused)
    {
        EXPECT_TRUE(log.Contains(std::string("sprite '") + c.path + "' left out: " + c.reason)) << c.path << "\n"
                                                                                                << log.Dump();
        EXPECT_EQ(SpriteLibrary::Info(c.path), nullptr) << c.path;
        EXPECT_FALSE(catalog->FrameCount(c.path).has_value()) << c.path;
    }
    EXPECT_NE(SpriteLibrary::Find("Chars/ok"), nullptr);
}

// The manifest read last is kept by its text (the library and the animators' catalog both read it as a scene
// starts): a read gives what the file says now, the same text its lines again, a changed one its own entries.
TEST_F(SpriteLibraryTest, AManifestReadAgainGivesWhatTheFileSaysNow)
{
    const std::filesystem::path file = dir.path() / "sprites/manifest.json";
    const std::string bad = "sprite 'Chars/b' left out: \"width\" must be a whole number from 0 to 16384, found -1";
    Write("sprites/manifest.json", R"({"sprites": {"Chars/a": {"width": 10}, "Chars/b": {"width": -1}}})");
    // The second read finds the same text, yet the refused entry must be logged again, so the
    // count of the line equals the number of reads.
    for (int read = 1; read <= 2; ++read)
    {
        engine::SpriteManifest::Entries entries = engine::SpriteManifest::Read(file);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.begin()->first, "Chars/a");
        // There is no PNG for this entry: reading a manifest checks its text and does not look for
        // the pictures.
        EXPECT_EQ(entries.begin()->second.info.width, 10);
        EXPECT_EQ(log.Count("Sprite manifest " + file.string() + ": " + bad), read) << log.Dump();
    }
    // As long as before, read within the same moment: still the new text.
    Write("sprites/manifest.json", R"({"sprites": {"Chars/c": {"width": 20}, "Chars/d": {"width": 30}}})");
    engine::SpriteManifest::Entries entries = engine::SpriteManifest::Read(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("Chars/c").info.width, 20);
    EXPECT_EQ(entries.at("Chars/d").info.width, 30);
    // Both errors come from the two reads of the first text; the second text adds none.
    EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();
}

// A single picture larger than the screen both ways is kept at the size that covers the screen, from the smallest
// raster that still does; a larger screen later has it decoded again; sheets and nine-slices stay whole.
TEST_F(SpriteLibraryTest, APictureLargerThanTheScreenIsKeptAtTheSizeThatCoversIt)
{
    // A failed ASSERT leaves only this lambda, not the test, and it requires a function returning
    // void.
    auto save = [&](const char* name, int w, int h, uint32_t colour) {
        ASSERT_TRUE(engine::SavePng(Image(w, h, colour), dir.path() / "sprites/Chars" / name));
    };
    // Each raster has its own flat colour, so a single pixel tells which file was decoded, even
    // after scaling.
    const uint32_t FULL = Image::Pack(200, 0, 0), HALF = Image::Pack(0, 200, 0);
    save("sky.png", 400, 200, FULL);
    save("sky@1x.png", 200, 100, HALF);
    save("loose.png", 400, 200, FULL);
    save("sheet.png", 800, 200, FULL);
    Write("sprites/manifest.json", R"({"sprites": {
        "Chars/sky": {"file": "Chars/sky.png", "width": 400, "height": 200, "pixelsPerUnit": 200,
                      "smaller": [{"file": "Chars/sky@1x.png", "width": 200, "height": 100}]},
        "Chars/sheet": {"file": "Chars/sheet.png", "width": 800, "height": 200, "frameCount": 2}}})");
    struct Case
    {
        int screenWidth;
        int screenHeight;
        const char* path;
        int width;
        int height;
        uint32_t colour; // which raster was decoded
    };
    // The kept size is the picture scaled by the larger of the two ratios of screen to picture,
    // and never enlarged. For 300 × 120 and a picture of 400 × 200 these are 0.75 and 0.6, so 300
    // × 150 is kept. For 100 × 40 they are 0.25 and 0.2, which gives 100 × 50. A width of 500
    // gives 1.25, so the picture stays whole.
    const Case cases[] = {
        {100, 100, "Chars/sky", 200, 100, HALF},   // the smaller raster covers 100 x 100 as it is
        {100, 40, "Chars/sky", 100, 50, HALF},     // and is scaled down further
        {300, 120, "Chars/sky", 300, 150, FULL},   // too small for this screen: the full one, scaled down
        {300, 120, "Chars/loose", 300, 150, FULL}, // a PNG without an entry, the same way
        {500, 120, "Chars/loose", 400, 200, FULL}, // narrower than the screen: kept whole
        {300, 120, "Chars/sheet", 800, 200, FULL}, // a sheet: kept whole
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " on " + std::to_string(c.screenWidth) + "x" +
                     std::to_string(c.screenHeight));
        // Each case starts empty and sets the screen before the look-up, so the picture is decoded
        // for this screen and not carried over from the case before.
        SpriteLibrary::Reset();
        SpriteLibrary::FitToScreen(c.screenWidth, c.screenHeight);
        const engine::Sprite* sprite = SpriteLibrary::Find(c.path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->image.width, c.width);
        EXPECT_EQ(sprite->image.height, c.height);
        EXPECT_EQ(sprite->image.At(1, 1), c.colour);
        engine::PixelRect whole = sprite->FrameRect(0);
        // Frame rectangles are in pixels of the kept image, while the info keeps the original
        // size. The sky kept at 100 wide has a frame of 100, not 400; the sheet of 800 has frames
        // of 400.
        EXPECT_EQ(whole.width, std::min(c.width, sprite->info.frameWidth));
        EXPECT_EQ(sprite->info.width, c.path == std::string("Chars/sheet") ? 800 : 400)
            << "the size as rasterised places it in the world";
    }
    // A larger screen: the same sprite, decoded again at its size.
    SpriteLibrary::Reset();
    SpriteLibrary::FitToScreen(100, 50);
    const engine::Sprite* sky = SpriteLibrary::Find("Chars/sky");
    ASSERT_NE(sky, nullptr);
    // Copied out as a number, because the sprite behind the pointer is itself changed when the
    // screen grows.
    unsigned version = sky->version;
    EXPECT_EQ(sky->image.width, 100);
    SpriteLibrary::FitToScreen(300, 150);
    // The sprite is renewed in place: the pointer taken earlier stays valid and shows the new
    // pixels, which is why the version is needed to notice the change.
    EXPECT_EQ(SpriteLibrary::Find("Chars/sky"), sky);
    EXPECT_EQ(sky->image.width, 300);
    EXPECT_NE(sky->version, version) << "caches of the old pixels rebuild";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// An image is refused by the size its header gives, before a byte of it is decoded.
TEST_F(SpriteLibraryTest, OversizedImagesAreRefusedFromTheirHeader)
{
    // A PNG signature and header claiming 16384 × 16384 pixels (1 GB decoded), and nothing after it.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0", 29);
    // The 29 bytes are 8 of signature, 4 of length, 4 of type and 13 of header; the length is
    // passed explicitly because the text contains zero bytes. Each side is 0x4000, which is 16384.
    Write("sprites/Chars/vast.png", png);
    log.Clear();
    EXPECT_EQ(SpriteLibrary::Find("Chars/vast"), nullptr);
    // Each side alone is within the 16384 a manifest may give; it is the product, 268435456
    // pixels, that is 16 times the limit.
    EXPECT_TRUE(log.Contains("is 16384 x 16384 pixels, beyond the limit of 16777216 pixels")) << log.Dump();
    // The limit also holds for bytes handed straight to the decoder, without the library in
    // between.
    EXPECT_FALSE(engine::DecodeImage(png.data(), png.size()).has_value());
    const std::string gif = "GIF89a\x10\0\x10\0";
    EXPECT_FALSE(engine::DecodeImage(gif.data(), gif.size()).has_value());
    EXPECT_TRUE(log.Contains("it is not a PNG, JPEG or BMP image")) << log.Dump();
}

TEST_F(SpriteLibraryTest, SpritesAddedAtRunTimeReplaceAndBumpTheVersion)
{
    // A sprite added by code needs neither a file nor a manifest entry; without an info its frame
    // is as wide as the image.
    SpriteLibrary::Add("Banner/today", Image(8, 4, Image::Pack(1, 1, 1)));
    const engine::Sprite* first = SpriteLibrary::Find("Banner/today");
    ASSERT_NE(first, nullptr);
    // Taken before the second Add, so the comparison does not depend on what the first pointer
    // shows afterwards.
    unsigned version = first->version;
    SpriteLibrary::Add("Banner/today", Image(16, 8, Image::Pack(2, 2, 2)));
    const engine::Sprite* second = SpriteLibrary::Find("Banner/today");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->version, version);
    EXPECT_EQ(second->info.frameWidth, 16);
    SpriteLibrary::Remove("Banner/today");
    // Adding another sprite after the removal must not bring the removed one back.
    SpriteLibrary::Add("Banner/other", Image(1, 1));
    EXPECT_EQ(SpriteLibrary::Find("Banner/today"), nullptr);
}

} // namespace

namespace
{

TEST_F(SpriteLibraryTest, APreloaderDecodesOnePictureAFrameAfterTheFirstFrame)
{
    for (const char* name : {"a", "b", "c"})
    {
        ASSERT_TRUE(engine::SavePng(Image(8, 8, Image::Pack(1, 2, 3)),
                                    dir.path() / ("sprites/Chars/" + std::string(name) + ".png")));
    }
    // Loaded ahead of the preloader, so that its list holds an entry with nothing left to do.
    SpriteLibrary::Find("Chars/b"); // already on screen
    engine::Runtime rt;
    auto& preloader = rt.CreateObject("Preloader").AddComponent<engine::SpritePreloader>();
    // Expected course: nothing in frame 1, "a" in frame 2, "c" in frame 3 as "b" is skipped
    // without costing a frame, and the missing one in frame 4.
    preloader.sprites = {"Chars/a", "Chars/b", "Chars/c", "Chars/missing"};
    rt.RunFrame();
    EXPECT_FALSE(SpriteLibrary::IsLoaded("Chars/a")) << "the first frame is left to what it shows";
    rt.RunFrame();
    EXPECT_TRUE(SpriteLibrary::IsLoaded("Chars/a"));
    EXPECT_FALSE(SpriteLibrary::IsLoaded("Chars/c"));
    rt.RunFrame(); // b is loaded: straight on to c
    EXPECT_TRUE(SpriteLibrary::IsLoaded("Chars/c"));
    // The missing picture has not been tried yet, so the list is not finished although every
    // existing picture is loaded.
    EXPECT_FALSE(preloader.done());
    rt.RunFrame();
    // A picture that cannot be found counts as dealt with, so it does not keep the preloader from
    // finishing.
    EXPECT_TRUE(preloader.done());
    EXPECT_TRUE(log.Contains("Chars/missing")) << "a missing picture is reported as any look-up reports it";
}

} // namespace

#pragma once
// The art build's description of its sprites, sprites/manifest.json under
// the asset root: { "sprites": { PATH: { "width", "height", "frameWidth",
// "frameHeight", "frameCount", "pixelsPerUnit", "pivot": [x, y],
// "border": [l, t, r, b], "frames": [NAME...], "file", "smaller" } } }. The renderer's
// sprite library and the animator's catalog both read it through here, so
// every value is checked once, before any memory is spent on it: sizes and
// frame counts are bounded (and the frames must fit the image), numbers must
// be finite, and a file must lie inside the sprite folder. An entry that
// fails a check is left out with one error line; the file itself is read
// only when it is a regular file of at most MAX_FILE_BYTES.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine
{

// How a sprite or sprite sheet is cut and placed, as the manifest (or, where it is silent, the image) says.
struct SpriteInfo
{
    int width = 0; // the whole image, in pixels; 0 until known
    int height = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 1;
    float pixelsPerUnit = 100.0f;
    // From a frame's top-left corner, as fractions of the frame.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    // Nine-slice border in image pixels: left, top, right, bottom (all 0: none).
    std::array<int, 4> border{};
    std::vector<std::string> frameNames;

    bool sliced() const
    {
        return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
    }
    // Frame size in world units.
    float worldWidth() const
    {
        return static_cast<float>(frameWidth) / pixelsPerUnit;
    }
    float worldHeight() const
    {
        return static_cast<float>(frameHeight) / pixelsPerUnit;
    }
};

struct SpriteManifestEntry
{
    SpriteInfo info;
    // The PNG, inside the sprite folder.
    std::filesystem::path file;
    // The same single picture rasterised smaller ("smaller": [{"file", "width", "height"}], largest first), for
    // screens that need fewer pixels than `file` has.
    struct Raster
    {
        std::filesystem::path file;
        int width = 0;
        int height = 0;
    };
    std::vector<Raster> smaller;
};

class SpriteManifest
{
  public:
    // Longest side of an image, in pixels, and most frames of one sheet (the art has at most 8).
    static constexpr int MAX_SIDE = 16384;
    static constexpr int MAX_FRAMES = 256;
    // The manifest of the whole art is about 35 KB.
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;

    using Entries = std::map<std::string, SpriteManifestEntry, std::less<>>;

    // The entries of a manifest file; a missing, unreadable or broken one gives one error line and none.
    static Entries Read(const std::filesystem::path& manifestFile);
};

} // namespace engine

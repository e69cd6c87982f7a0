#pragma once
// Sprites and sprite sheets by resource path ("Background/Level1/lv1").
// The build rasterises each one into <asset dir>/sprites/<path>.png and
// describes it in sprites/manifest.json (pixel size, pixels per world unit,
// pivot, frames laid out left to right, nine-slice border). A PNG without a
// manifest entry is one frame of 100 pixels per unit, pivot in the middle.
// Images are decoded on first use (or ahead of it, several at once on other
// threads) and kept for the run of the process; a
// picture larger than the screen both ways is kept at the size that covers
// the screen (see FitToScreen).
#include "engine/core/sprite_manifest.h"
#include "engine/render/image.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct Sprite
{
    // The pixels of frame `index` (clamped into range) of `image` as `info` describes it.
    static PixelRect FrameRectOf(const SpriteInfo& info, const Image& image, int index);

    std::string path;
    SpriteInfo info;
    // The pixels: as `info` describes them, or, for a picture kept at a screen's size, fewer (info keeps the
    // sizes as rasterised, which place the sprite in the world).
    Image image;
    // Changes when the sprite under this path is replaced, so caches rebuild.
    unsigned version = 0;

    // The pixels of frame `index` (clamped into range) within `image`.
    PixelRect FrameRect(int index) const
    {
        return FrameRectOf(info, image, index);
    }
};

class SpriteLibrary
{
  public:
    // The sprite with its pixels decoded, or nullptr when there is none
    // (logged once per path: "Missing sprite 'PATH'").
    static const Sprite* Find(std::string_view path);
    // The manifest's description, without decoding the image.
    static const SpriteInfo* Info(std::string_view path);
    // Whether the pixels are decoded already (Find then costs nothing).
    static bool IsLoaded(std::string_view path);
    // The index of a named frame of a sheet, or -1.
    static int FrameIndex(std::string_view path, std::string_view frameName);
    // Every path the manifest lists.
    static std::vector<std::string> Paths();

    // A size a frame of a picture is about to be drawn at, mirrored or not.
    struct Scaling
    {
        PixelRect from; // the part of the picture (SpriteLibrary fills it in for a frame)
        int frame = 0;
        int width = 0;
        int height = 0;
        bool flipX = false;
        bool flipY = false;
    };
    // Starts decoding a listed picture on another thread, unless it was decoded or tried already; whether it is
    // on its way now. The pictures asked for wait in order for a few workers, one fewer than the cores (at least
    // one). Until it is taken in, IsLoaded says no and Find waits for it (or decodes it, when no worker has
    // started it yet). Never where there is one core or no threads: the picture is then decoded where it is
    // first found. With `scaling`, that thread also scales the frame to that size (see TakeScaled).
    static bool DecodeInBackground(std::string_view path, const Scaling* scaling = nullptr);
    // Whether DecodeInBackground can ever start anything here.
    static bool DecodesInBackground();
    // Takes in the pictures on their way, in the order they were asked for, decoding beside the workers those
    // none has started yet, with the same results and log lines as finding them one by one; whether there were
    // any.
    static bool FinishDecoding();
    // The frame scaled on a decoding thread, when it is the part `scaling.from` at that size and mirroring: the
    // pixels Resample and the flips give. Each is taken once; DropScaled frees those not taken.
    static std::optional<Image> TakeScaled(std::string_view path, const Scaling& scaling);
    static void DropScaled();

    // A sprite made at run time (a downloaded picture, a test fixture);
    // replaces any sprite of that path. Unset frame sizes mean one frame.
    static void Add(std::string path, Image image, SpriteInfo info = {});
    static void Remove(std::string_view path);
    // The largest screen drawn on so far (the renderer tells every frame). A single picture, not a sheet or a
    // nine-slice, larger than it both ways is decoded and then kept at the smallest size that covers it: a
    // 2560 x 1440 background is held at 1280 x 720 for a 1280 x 720 window, drawn there as before. A larger
    // screen later has such pictures decoded again at its size.
    static void FitToScreen(int width, int height);
    // Forgets everything; the manifest is read again on the next look-up.
    static void Reset();
};

} // namespace engine

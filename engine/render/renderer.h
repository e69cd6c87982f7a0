#pragma once
// Draws sprites, text and rectangles into a render target. The render
// system draws the world through it; the UI toolkit draws its widgets
// through it (from a render system overlay).
//
// Coordinates are output pixels from the top-left corner. Each sprite is
// scaled once to the size it is drawn at and kept as a texture in the
// target's pixel format, so a frame is plain unscaled blits; rendered text
// is kept the same way. Entries unused for a few seconds are dropped, and a
// sprite keeps a few sizes at most: one whose size keeps changing (a dialog
// popping up) draws scaled from its source, a nine-slice from its source's
// nine parts, until it settles.
//
// Drawing calls between BeginFrame and EndFrame are recorded; EndFrame
// carries them out only when they differ from the last frame carried out,
// so a still screen costs almost nothing to "draw" again.
#include "engine/core/vec.h"
#include "engine/render/color.h"
#include "engine/render/screen.h"
#include "engine/render/text_style.h"

#include <memory>
#include <string_view>

namespace engine
{

class RenderTarget;

struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 p) const
    {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

struct SpriteDraw
{
    std::string_view sprite; // resource path
    int frame = 0;
    // Where the frame lands before rotation.
    RectF rect;
    // Degrees, counter-clockwise on screen, about the rect's centre.
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    // Nine-slice with the sprite's border: corners keep their size (times
    // borderScale), edges and middle stretch to the rect.
    bool sliced = false;
    float borderScale = 1.0f;
};

class Renderer
{
  public:
    struct Stats
    {
        int sprites = 0;       // sprite draws this frame
        int texts = 0;         // text draws this frame
        int spriteBuilds = 0;  // sprite textures made this frame (scaled once, then reused)
        int textBuilds = 0;    // text textures made this frame
        int cachedSprites = 0; // textures kept now
        int cachedTexts = 0;
        bool changed = false; // the frame differed from the last one and was drawn
    };

    explicit Renderer(RenderTarget& target);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    RenderTarget& target() const
    {
        return target_;
    }
    int width() const;
    int height() const;
    Vec2 size() const
    {
        return {static_cast<float>(width()), static_cast<float>(height())};
    }
    // The letterboxed 16:9 area of the output.
    Viewport viewport() const
    {
        return Screen::ViewportFor(size());
    }

    // Starts recording a frame.
    void BeginFrame();
    // Fills the whole output, ignoring the clip.
    void Clear(Color color);
    // Ends a frame: draws it if it differs from the last one drawn (or after
    // Invalidate) and says whether it did; then drops cache entries that
    // have not been used for a while.
    bool EndFrame();
    // The target's pixels were lost (a resize, an expose): draw the next frame in full.
    void Invalidate();
    // Until the frame starts again or ends, a sprite whose picture is not decoded yet is left out and its picture
    // starts decoding on another thread (SpriteLibrary::DecodeInBackground), so that the frame's new pictures
    // decode at once; the caller then finishes the decoding and, when there was any, restarts the frame.
    void DeferDecoding()
    {
        deferDecoding_ = true;
    }
    bool defersDecoding() const
    {
        return deferDecoding_;
    }
    // Drops what the frame in progress recorded, to record it again (the textures it made are kept).
    void RestartFrame();

    // Limits drawing to a rectangle until ClearClip (scroll views, the viewport).
    void SetClip(const RectF& rect);
    void ClearClip();

    void FillRect(const RectF& rect, Color color);
    // False when nothing was drawn (missing sprite, empty or off-screen rect).
    bool DrawSprite(const SpriteDraw& draw);
    // Draws text aligned in a box (a zero-width box with LEFT alignment
    // starts at its x; CENTER centres on it). Returns where the text landed.
    RectF DrawText(std::string_view text, const TextStyle& style, const RectF& box);
    // Width and height in pixels of the text as DrawText lays it out.
    static Vec2 MeasureText(std::string_view text, const TextStyle& style, float boxWidth = 0.0f);

    const Stats& stats() const
    {
        return stats_;
    }
    // Frees every cached texture (they are rebuilt on demand).
    void ClearCaches();
    // The next frame drawn frees every texture it does not use (a dialog closed: its pictures go at once
    // rather than after the few seconds an unused texture is otherwise kept).
    void ReleaseUnused();

    // On: every sprite is made at the size it is drawn at, whatever sizes it had in the frames drawn before, so
    // a frame's picture depends on that frame alone (the tools save frames that are compared byte for byte).
    // Off (a window): a sprite whose size keeps changing draws scaled from its source instead of being scaled
    // again every frame, which is cheaper but follows the drawing history.
    void SetRepeatableFrames(bool on)
    {
        repeatableFrames_ = on;
    }

  private:
    struct Impl;
    RenderTarget& target_;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    bool repeatableFrames_ = false;
    bool deferDecoding_ = false;
};

} // namespace engine

/*
 * Turns the scene into one recorded frame for a render target, mapping world positions to pixels
 * through the main camera. SetTarget builds the renderer that the other calls use; until then
 * Render draws nothing. Each Render goes through Draw, which wraps DrawAll between BeginFrame and
 * EndFrame and keeps whether the frame changed. DrawAll fills the viewport, draws sprites and
 * texts in sorting order, then runs the overlays over the whole screen. When pictures were decoded
 * in the background meanwhile, the same frame is recorded a second time.
 */
#include "engine/render/render_system.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
// The camera's values for one draw call, so that positions (ToPixels) and lengths (pixelsPerUnit)
// are scaled from the same orthographic size.
struct View
{
    Vec2 center;
    float orthographicSize = Camera::DEFAULT_ORTHOGRAPHIC_SIZE;
    Vec2 screen;
    float pixelsPerUnit = 100.0f;

    Vec2 ToPixels(Vec2 world) const
    {
        return Camera::WorldToScreen(world, center, orthographicSize, screen);
    }
};

View MakeView(const Camera* camera, Vec2 screen)
{
    View v;
    v.screen = screen;
    if (camera)
    {
        v.center = camera->transform().position().XY();
        // A size of zero or less would divide by zero or flip the scale below, so the default
        // stays in its place.
        v.orthographicSize = camera->orthographicSize > 1e-6f ? camera->orthographicSize : v.orthographicSize;
    }
    // The orthographic size is half the viewport's height in world units: a viewport 720 pixels
    // high with size 3.6 gives 720 / 7.2 = 100 pixels per unit.
    v.pixelsPerUnit = Screen::ViewportFor(screen).height / (2.0f * v.orthographicSize);
    return v;
}

// One entry of the sorted draw list; exactly one of the two pointers is set. They point into live
// components, so the list lasts for a single DrawAll.
struct Drawable
{
    int order;
    const SpriteRenderer* sprite;
    const TextRenderer* text;
};
} // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() = default;

// Setting the current target again keeps its renderer. Null drops the renderer, and Render then
// does nothing. The target must stay alive while it is set, since every Draw reads its size.
void RenderSystem::SetTarget(RenderTarget* target)
{
    if (target == target_)
    {
        return;
    }
    // Destroyed before the new one is built; assigning alone would construct the second renderer
    // while the first still exists.
    renderer_.reset();
    target_ = target;
    if (target_)
    {
        renderer_ = std::make_unique<Renderer>(*target_);
        Screen::Set(target_->pixelWidth(), target_->pixelHeight(), target_->pixelsPerPoint());
    }
}

void RenderSystem::ReleaseUnusedTextures()
{
    if (renderer_)
    {
        renderer_->ReleaseUnused();
    }
}

int RenderSystem::AddOverlay(int order, std::function<void(Renderer&)> draw)
{
    int id = nextOverlayId_++;
    Overlay o{id, order, std::move(draw)};
    // Inserting at the upper bound keeps the list sorted and puts equal orders in the order they
    // were added: a new 5 among 0, 5, 9 lands just before the 9.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int value, const Overlay& e) { return value < e.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlay(int id)
{
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Invalidate()
{
    if (renderer_)
    {
        renderer_->Invalidate();
    }
}

void RenderSystem::Render()
{
    // Reset first, so a skipped frame doesn't report the previous frame's result.
    lastFrameChanged_ = false;
    if (enabled_ && target_)
    {
        Draw();
    }
}

void RenderSystem::Draw()
{
    if (!renderer_)
    {
        return;
    }
    Renderer& r = *renderer_;
    // Read again each frame, so a target that has changed size is followed without another
    // SetTarget.
    Screen::Set(target_->pixelWidth(), target_->pixelHeight(), target_->pixelsPerPoint());
    r.BeginFrame();
    // The pictures new to this frame (a scene's first) decode side by side while the rest is recorded; the frame
    // is then recorded again with all of them.
    if (SpriteLibrary::DecodesInBackground())
    {
        r.DeferDecoding();
    }
    DrawAll(r);
    if (SpriteLibrary::FinishDecoding())
    {
        // The first recording may lack pictures, so it is started over. Overlay callbacks
        // therefore can run twice in one frame and must not count calls as frames; framesDrawn_
        // still goes up by one.
        r.RestartFrame();
        DrawAll(r);
        SpriteLibrary::DropScaled();
    }
    lastFrameChanged_ = r.EndFrame();
    ++framesDrawn_;
}

void RenderSystem::DrawAll(Renderer& r)
{
    Viewport vp = r.viewport();
    RectF viewport{vp.x, vp.y, vp.width, vp.height};
    // Bars only when the output is not 16:9 (the viewport is filled next anyway).
    if (vp.x >= 0.5f || vp.y >= 0.5f)
    {
        r.Clear(barColor);
    }

    const Camera* camera = Camera::main(runtime());
    r.FillRect(viewport, camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
    r.SetClip(viewport);

    // Sprites and texts in one list: sorting order, then creation order
    // (FindAll walks objects and their components in creation order).
    std::vector<Drawable> list;
    for (Component* c : runtime().FindAll<Component>())
    {
        if (auto* s = c->As<const SpriteRenderer>())
        {
            if (!s->sprite().empty())
            {
                list.push_back({s->sortingOrder, s, nullptr});
            }
        }
        else if (auto* t = c->As<const TextRenderer>())
        {
            if (!t->text.empty())
            {
                list.push_back({t->sortingOrder, nullptr, t});
            }
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Drawable& a, const Drawable& b) { return a.order < b.order; });
    for (const Drawable& d : list)
    {
        if (d.sprite && d.sprite->coverScreen)
        {
            // A backdrop covers the bars as well, so the clip is lifted for it and put back for
            // whatever is sorted after it.
            r.ClearClip();
            DrawBackdrop(r, *d.sprite);
            r.SetClip(viewport);
        }
        else if (d.sprite)
        {
            DrawSprite(r, camera, *d.sprite);
        }
        else
        {
            DrawText(r, camera, *d.text);
        }
    }

    // Overlays (canvases, the adverts) lay themselves out on the whole screen.
    for (size_t i = 0; i < overlays_.size(); ++i)
    {
        r.ClearClip();
        // A copy, because the callback may add or remove overlays, which can move or destroy the
        // stored function while it runs. The loop goes by index for the same reason: iterators
        // would be invalidated.
        auto draw = overlays_[i].draw;
        Runtime::Guard("Overlay", [&] { draw(r); });
    }
}

namespace
{
// What places a sprite: the decoded sprite's, or, while the renderer leaves out pictures not decoded yet, the
// manifest's for one of those when it gives every size (the same as decoding gives). Null when there is neither.
const SpriteInfo* PlacingInfo(const Renderer& renderer, const std::string& path)
{
    if (renderer.defersDecoding() && !SpriteLibrary::IsLoaded(path))
    {
        const SpriteInfo* info = SpriteLibrary::Info(path);
        if (info && info->width > 0 && info->height > 0 && info->frameWidth > 0 && info->frameHeight > 0 &&
            info->pixelsPerUnit > 0.0f)
        {
            return info;
        }
    }
    const Sprite* sprite = SpriteLibrary::Find(path);
    return sprite ? &sprite->info : nullptr;
}
} // namespace

void RenderSystem::DrawSprite(Renderer& renderer, const Camera* camera, const SpriteRenderer& sr)
{
    const SpriteInfo* placing = PlacingInfo(renderer, sr.sprite());
    if (!placing)
    {
        return;
    }
    const SpriteInfo& info = *placing;
    View view = MakeView(camera, renderer.size());
    Affine m = sr.transform().localToWorld();
    // Frame size before the object's own scale. With a pivot of (0.5, 1) the centre below comes
    // out at local (0, 0.5 * fh), half a frame from the origin.
    float fw = info.worldWidth();
    float fh = info.worldHeight();
    // The frame's centre, from the pivot (fractions from the top-left).
    Vec3 center = m.Apply(Vec3{(0.5f - info.pivotX) * fw, (info.pivotY - 0.5f) * fh, 0.0f});
    // The sprite's x and y axes in the view plane.
    Vec2 ax{m.m[0][0], m.m[1][0]};
    Vec2 ay{m.m[0][1], m.m[1][1]};
    // A negative determinant means the axes are mirrored. That is drawn as a horizontal flip plus
    // a turn taken from the reversed x axis: scale (-1, 1) gives a flip and no turn, scale (1, -1)
    // a flip and half a turn.
    bool mirrored = ax.x * ay.y - ax.y * ay.x < 0.0f;
    float turn = mirrored ? std::atan2(-ax.y, -ax.x) : std::atan2(ax.y, ax.x);
    // The axis lengths carry the object's scale: 2 units wide, scaled 1.5, at 100 pixels per unit
    // is 300 pixels.
    float w = ax.Length() * fw * view.pixelsPerUnit;
    float h = ay.Length() * fh * view.pixelsPerUnit;
    Vec2 c = view.ToPixels(center.XY());
    SpriteDraw d;
    d.sprite = sr.sprite();
    d.frame = sr.frame();
    d.rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    d.angle = turn * 180.0f / std::numbers::pi_v<float>;
    d.flipX = mirrored;
    d.tint = sr.color;
    renderer.DrawSprite(d);
}

void RenderSystem::DrawBackdrop(Renderer& renderer, const SpriteRenderer& sr)
{
    const SpriteInfo* placing = PlacingInfo(renderer, sr.sprite());
    if (!placing)
    {
        return;
    }
    const SpriteInfo& info = *placing;
    const Vec2 screen = renderer.size();
    const float aspect = info.worldHeight() > 0.0f ? info.worldWidth() / info.worldHeight() : Screen::ASPECT;
    // Cover: as wide as the screen, or as tall, whichever leaves no edge bare.
    float w = screen.x;
    // On a 1024 × 768 screen a 16:9 picture is first 576 high, too short, so it becomes 768 high
    // and about 1365 wide, with some 171 pixels cut off at each side.
    float h = aspect > 0.0f ? w / aspect : screen.y;
    if (h < screen.y)
    {
        h = screen.y;
        w = h * aspect;
    }
    SpriteDraw d;
    d.sprite = sr.sprite();
    d.frame = sr.frame();
    d.rect = {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
    d.tint = sr.color;
    renderer.DrawSprite(d);
}

void RenderSystem::DrawText(Renderer& renderer, const Camera* camera, const TextRenderer& t)
{
    View view = MakeView(camera, renderer.size());
    Affine m = t.transform().localToWorld();
    Vec2 at = view.ToPixels(m.t.XY());
    float scaleX = Vec2{m.m[0][0], m.m[1][0]}.Length();
    float scaleY = Vec2{m.m[0][1], m.m[1][1]}.Length();
    // Font sizes are reference pixels: 100 per world unit at 1280 × 720.
    float unitScale = view.pixelsPerUnit / 100.0f;
    TextStyle style;
    // Height follows the y scale and the wrap width the x scale; the object's rotation isn't
    // passed on. Size 20 at 150 pixels per unit and scale 1 becomes 30.
    style.size = t.fontSize * unitScale * scaleY;
    style.color = t.color;
    style.bold = t.bold;
    style.align = t.align;
    style.verticalAlign = t.verticalAlign;
    style.wrap = t.wrapWidth > 0.0f;
    float boxWidth = style.wrap ? t.wrapWidth * view.pixelsPerUnit * scaleX : 0.0f;
    // Without wrapping the box has no width, so the shifts below change nothing and x stays the
    // anchor. A wrapped box 400 wide anchored at 640 starts at 440 when centred and at 240 when
    // right-aligned.
    RectF box{at.x, at.y, boxWidth, 0.0f};
    if (t.align == TextStyle::Align::CENTER)
    {
        box.x -= boxWidth * 0.5f;
    }
    else if (t.align == TextStyle::Align::RIGHT)
    {
        box.x -= boxWidth;
    }
    renderer.DrawText(t.text, style, box);
}

} // namespace engine

#pragma once
// Draws the frame (step 8 of the frame order) into a render target: the
// main camera's background, then every active, enabled SpriteRenderer and
// TextRenderer by sorting order and then creation order, then the overlays
// (the UI canvases). Without a target, or while disabled, it draws nothing,
// so headless runs pay nothing for rendering.
//
//   auto& render = runtime.GetOrAddSystem<engine::RenderSystem>();
//   render.SetTarget(&target);
#include "engine/core/system.h"
#include "engine/render/color.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class Renderer;
class RenderTarget;
class SpriteRenderer;
class TextRenderer;
class Camera;

class RenderSystem : public System
{
  public:
    RenderSystem();
    ~RenderSystem() override;

    // The target to draw into (not owned; clear it with nullptr before the
    // target goes away). Sets the screen size the cameras convert with.
    void SetTarget(RenderTarget* target);
    RenderTarget* target() const
    {
        return target_;
    }
    // The renderer over the target; nullptr without one.
    Renderer* renderer() const
    {
        return renderer_.get();
    }

    // Off: frames are not drawn (a hidden window, the frames before a screenshot).
    void SetEnabled(bool enabled)
    {
        enabled_ = enabled;
    }
    bool enabled() const
    {
        return enabled_;
    }

    // Drawn after the world, lowest order first; returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void(Renderer&)> draw);
    void RemoveOverlay(int id);

    // Colour of the letterbox bars around the 16:9 viewport.
    Color barColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Frames recorded, and whether the last one changed the target's pixels
    // (a still screen is not drawn again; the host then need not show it).
    long framesDrawn() const
    {
        return framesDrawn_;
    }
    bool lastFrameChanged() const
    {
        return lastFrameChanged_;
    }
    // Draws the next frame in full (after a resize or an expose).
    void Invalidate();
    // The next frame drawn frees the textures it does not use (a dialog or an advert closed); see Renderer.
    void ReleaseUnusedTextures();

    void Render() override;
    // Draws one frame now (what Render does when enabled and targeted).
    void Draw();

  private:
    // Records the frame: the world's sprites and texts, then the overlays.
    void DrawAll(Renderer& renderer);
    void DrawSprite(Renderer& renderer, const Camera* camera, const SpriteRenderer& sprite);
    // A backdrop over the whole screen (SpriteRenderer::coverScreen).
    void DrawBackdrop(Renderer& renderer, const SpriteRenderer& sprite);
    void DrawText(Renderer& renderer, const Camera* camera, const TextRenderer& text);

    struct Overlay
    {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    RenderTarget* target_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    bool enabled_ = true;
    long framesDrawn_ = 0;
    bool lastFrameChanged_ = false;
};

} // namespace engine

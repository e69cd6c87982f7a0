#pragma once
// A render target in memory: SDL's software renderer drawing into a
// surface. Needs no display and no video subsystem; screenshots and the
// render tests use it.
#include "engine/render/image.h"
#include "engine/render/render_target.h"

#include <filesystem>
#include <memory>

struct SDL_Surface;

namespace engine
{

class OffscreenTarget : public RenderTarget
{
  public:
    // A target of width × height pixels; ok() is false (with a log line)
    // when it could not be made.
    OffscreenTarget(int width = 1280, int height = 720);
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget() override;

    bool ok() const
    {
        return renderer_ != nullptr;
    }

    SDL_Renderer* sdlRenderer() const override
    {
        return renderer_;
    }
    int pixelWidth() const override
    {
        return width_;
    }
    int pixelHeight() const override
    {
        return height_;
    }
    unsigned textureFormat() const override;
    // Completes the drawing queued so far.
    void Present() override;

    // The pixel 0xAARRGGBB at (x, y) from the top-left; 0 outside.
    uint32_t PixelAt(int x, int y);
    // The whole frame.
    Image Capture();
    bool SavePng(const std::filesystem::path& file);

  private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace engine

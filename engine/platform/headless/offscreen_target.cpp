/*
 * Draws into an SDL surface through a software renderer bound to it, and reads the pixels back
 * from that surface. SDL may queue draw calls, so PixelAt and Capture flush through Present before
 * they read. Surface and renderer are owned here and live as long as the target.
 */
#include "engine/platform/headless/offscreen_target.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine
{

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192))
{
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
    {
        Log::Error(std::string("Cannot make an offscreen surface: ") + SDL_GetError());
        return;
    }
    // Starts opaque black, so a read before any drawing gives 0xff000000.
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
    {
        Log::Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    }
}

OffscreenTarget::~OffscreenTarget()
{
    // The renderer goes first because it draws into the surface.
    if (renderer_)
    {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_)
    {
        SDL_FreeSurface(surface_);
    }
}

unsigned OffscreenTarget::textureFormat() const
{
    return SDL_PIXELFORMAT_ARGB8888;
}

void OffscreenTarget::Present()
{
    if (renderer_)
    {
        SDL_RenderFlush(renderer_);
    }
}

uint32_t OffscreenTarget::PixelAt(int x, int y)
{
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        return 0;
    }
    Present();
    SDL_LockSurface(surface_);
    uint32_t p;
    // Rows are pitch bytes apart, which can be more than width × 4. With a pitch of 5120, pixel
    // (3, 2) lies at 2 × 5120 + 3 × 4 = byte 10252. Alpha comes back as drawn, unlike in Capture.
    std::memcpy(&p, static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch + x * 4,
                4);
    SDL_UnlockSurface(surface_);
    return p;
}

Image OffscreenTarget::Capture()
{
    Image image(width_, height_);
    if (!surface_)
    {
        return image;
    }
    Present();
    SDL_LockSurface(surface_);
    for (int y = 0; y < height_; ++y)
    {
        // Copied row by row, since the surface may pad its rows and the copy here takes just the
        // pixels.
        std::memcpy(&image.At(0, y),
                    static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(width_) * 4);
    }
    SDL_UnlockSurface(surface_);
    // The frame is a picture of the screen: opaque everywhere.
    for (uint32_t& p : image.pixels)
    {
        p |= 0xff000000u;
    }
    return image;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file)
{
    if (!surface_)
    {
        return false;
    }
    // Qualified because the member of the same name hides the free function.
    return engine::SavePng(Capture(), file);
}

} // namespace engine

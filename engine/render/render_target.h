#pragma once
// Where frames are drawn: a window on a desktop, an offscreen surface for
// screenshots and tests. Both draw through an SDL renderer; the renderer
// and the render system see only this interface.
struct SDL_Renderer;

namespace engine
{

class RenderTarget
{
  public:
    virtual ~RenderTarget() = default;

    virtual SDL_Renderer* sdlRenderer() const = 0;
    // The drawable size in pixels (for a window, as large as the display's
    // pixels, not its window coordinates).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Drawable pixels per window coordinate (1 offscreen).
    virtual float pixelsPerPoint() const
    {
        return 1.0f;
    }
    // The pixel format textures are made in, to blit without conversion
    // (an SDL_PixelFormatEnum value).
    virtual unsigned textureFormat() const = 0;
    // Shows (window) or completes (offscreen) the frame drawn so far.
    virtual void Present() = 0;
};

} // namespace engine

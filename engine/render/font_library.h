#pragma once
// The game's fonts (DejaVu Sans, regular and bold) opened per pixel size
// through SDL_ttf, and text measurement that needs no render target.
// Fonts are looked up in <asset dir>/fonts, then QUARRAPIN_FONT_DIR, then
// the system's DejaVu folder.
#include "engine/core/vec.h"

#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine
{

class FontLibrary
{
  public:
    static constexpr int MIN_SIZE = 4;
    static constexpr int MAX_SIZE = 400;

    // The font at a pixel size (clamped into [MIN_SIZE, MAX_SIZE]), or
    // nullptr when the font file is missing (logged once).
    static _TTF_Font* Get(bool bold, int pixelSize);

    // The lines a text breaks into: at each '\n', and, when wrapWidth > 0,
    // before a word that would cross wrapWidth pixels.
    static std::vector<std::string> BreakLines(std::string_view text, bool bold, int pixelSize, int wrapWidth);
    // Width and height in pixels of the text as DrawText lays it out.
    static Vec2 Measure(std::string_view text, bool bold, int pixelSize, int wrapWidth = 0);
    static int LineHeight(bool bold, int pixelSize);
};

} // namespace engine

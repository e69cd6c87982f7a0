/*
 * Opens the fonts on demand and measures and wraps text with them. Every public function goes
 * through Get, which starts SDL_ttf on first use, finds the file and caches one open font per
 * weight and clamped size in process-wide state. Measure builds on BreakLines, so its size matches
 * the lines that function returns. The shared state has no lock, so calls must not overlap between
 * threads.
 */
#include "engine/render/font_library.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef QUARRAPIN_SYSTEM_FONT_DIR
#define QUARRAPIN_SYSTEM_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine
{
namespace
{
const char* FileName(bool bold)
{
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

// The first folder holding the file wins; an empty path means none did. The error_code overload
// makes an unreadable folder count as a miss instead of throwing.
std::filesystem::path FindFontFile(bool bold)
{
    std::vector<std::filesystem::path> dirs{AssetDir() / "fonts"};
    if (const char* env = std::getenv("QUARRAPIN_FONT_DIR"); env && *env)
    {
        dirs.emplace_back(env);
    }
    dirs.emplace_back(QUARRAPIN_SYSTEM_FONT_DIR);
    for (const auto& dir : dirs)
    {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / FileName(bold), ec))
        {
            return dir / FileName(bold);
        }
    }
    return {};
}

// The arrays are indexed 0 for regular and 1 for bold.
struct Fonts
{
    bool initTried = false;
    bool ready = false;
    bool reported[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> open;
    std::filesystem::path files[2];
};

// Fonts stay open for the life of the process (closing them at exit would
// race with SDL_ttf's own teardown).
Fonts& F()
{
    static Fonts* fonts = new Fonts();
    return *fonts;
}
} // namespace

// The font returned stays in the cache and is handed out again, so callers must not close it.
TTF_Font* FontLibrary::Get(bool bold, int pixelSize)
{
    Fonts& f = F();
    if (!f.initTried)
    {
        // Set before the attempt: a failed start is logged once and not tried again.
        f.initTried = true;
        f.ready = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!f.ready)
        {
            Log::Error(std::string("Text is off: SDL_ttf did not start: ") + TTF_GetError());
        }
    }
    if (!f.ready)
    {
        return nullptr;
    }
    // Clamped before the lookup, so sizes 1 and 4 share one cached font.
    int size = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
    auto key = std::make_pair(bold, size);
    if (auto it = f.open.find(key); it != f.open.end())
    {
        return it->second;
    }
    // Only a path that was found is remembered; while the file is missing, each call searches the
    // folders again, though the error is logged once per weight.
    auto& file = f.files[bold ? 1 : 0];
    if (file.empty())
    {
        file = FindFontFile(bold);
    }
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), size);
    if (!font)
    {
        if (!f.reported[bold ? 1 : 0])
        {
            f.reported[bold ? 1 : 0] = true;
            Log::Error(std::string("Font not found: ") + FileName(bold) +
                       (file.empty() ? "" : ": " + std::string(TTF_GetError())));
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    f.open[key] = font;
    return font;
}

int FontLibrary::LineHeight(bool bold, int pixelSize)
{
    TTF_Font* font = Get(bold, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

// Without a font nothing can be measured, so the text then breaks only at '\n'.
std::vector<std::string> FontLibrary::BreakLines(std::string_view text, bool bold, int pixelSize, int wrapWidth)
{
    std::vector<std::string> lines;
    TTF_Font* font = Get(bold, pixelSize);
    auto width = [font](const std::string& s) {
        int w = 0, h = 0;
        if (font && !s.empty())
        {
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
        }
        return w;
    };
    size_t start = 0;
    // The <= lets an empty last paragraph through: "a\n" gives "a" and "", and an empty text gives
    // one empty line.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (wrapWidth <= 0 || !font)
        {
            lines.emplace_back(paragraph);
        }
        else
        {
            // Greedy word wrap; a single word wider than the box keeps its own line.
            std::string line;
            size_t i = 0;
            while (i < paragraph.size())
            {
                size_t space = paragraph.find(' ', i);
                std::string_view word = paragraph.substr(i, space == paragraph.npos ? paragraph.npos : space - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && width(candidate) > wrapWidth)
                {
                    lines.push_back(line);
                    line = std::string(word);
                }
                else
                {
                    line = std::move(candidate);
                }
                if (space == paragraph.npos)
                {
                    break;
                }
                // A second space in a row yields an empty word, which adds its space back to the
                // line; at the start of a line, where nothing is joined, such spaces vanish.
                i = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string_view::npos)
        {
            break;
        }
        start = end + 1;
    }
    return lines;
}

Vec2 FontLibrary::Measure(std::string_view text, bool bold, int pixelSize, int wrapWidth)
{
    TTF_Font* font = Get(bold, pixelSize);
    // Empty text measures zero, although BreakLines would give it one line.
    if (!font || text.empty())
    {
        return {};
    }
    std::vector<std::string> lines = BreakLines(text, bold, pixelSize, wrapWidth);
    int widest = 0;
    for (const auto& line : lines)
    {
        int w = 0, h = 0;
        if (!line.empty())
        {
            TTF_SizeUTF8(font, line.c_str(), &w, &h);
        }
        widest = std::max(widest, w);
    }
    // Empty lines add no width but count in full towards the height.
    return {static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
}

} // namespace engine

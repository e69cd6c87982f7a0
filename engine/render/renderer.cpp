#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
namespace
{
// Unused textures are dropped after this many frames (5 s at 60 fps).
constexpr long KEEP_FRAMES = 300;
constexpr long TRIM_EVERY = 60;
// Larger textures are not made; such sprites draw scaled from their source.
constexpr int MAX_TEXTURE_SIDE = 8192;
// A sprite asked at this many new sizes within a second (a scale tween)
// draws scaled from its source size instead of being rescaled every frame.
constexpr int CHURN_BUILDS = 6;
// Textures kept for one frame and mirroring of a sprite at sizes other than
// its source's: a new size past these replaces the one unused longest, or,
// when all of them are on screen, draws scaled from the source.
constexpr int MAX_SIZES = 4;

uint8_t Channel(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect ToSdl(const RectF& r)
{
    int x0 = static_cast<int>(std::lround(r.x));
    int y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

struct StringHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const
    {
        return std::hash<std::string_view>{}(s);
    }
};

// A texture of a sprite: one frame (or one of the nine parts of a nine-slice frame) at one size and mirroring.
struct Variant
{
    int frame = 0;
    int piece = -1; // the part of a nine-slice (row * 3 + column), -1 for the whole frame
    int width = 0;
    int height = 0;
    bool flipX = false;
    bool flipY = false;
    bool opaque = false;
    SDL_Texture* texture = nullptr;
    uint64_t textureId = 0;
    long lastUsed = 0;
};

struct SpriteCache
{
    unsigned version = 0;
    std::vector<Variant> variants;
    long windowStart = 0;
    int buildsInWindow = 0;
    // Per frame of a nine-slice, which parts may be stretched from their source size: bit N for part N being one
    // colour along each row (stretched across), bit 9 + N along each column (stretched down); empty until known.
    std::vector<std::optional<uint32_t>> stretchable;
};

struct TextEntry
{
    SDL_Texture* texture = nullptr;
    uint64_t textureId = 0;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
};

// One drawing step of a frame. A frame is recorded first and only carried
// out when it differs from the frame before, so a still screen costs next
// to nothing. Textures compare by id: a freed texture's address may return.
struct Command
{
    enum class Kind : uint8_t
    {
        CLEAR,
        FILL,
        CLIP,
        UNCLIP,
        COPY
    };
    Kind kind = Kind::CLEAR;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool blend = false;
    SDL_Rect rect{};
    // COPY: the part of the texture (all of it when empty), and the point the
    // copy turns about, from the rect's corner (its middle when `pivoted` is off).
    SDL_Rect src{};
    bool pivoted = false;
    SDL_Point pivot{};
    float angle = 0.0f;
    uint64_t textureId = 0;
    SDL_Texture* texture = nullptr;

    bool operator==(const Command& o) const
    {
        return kind == o.kind && r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend &&
               rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h &&
               src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && pivoted == o.pivoted &&
               pivot.x == o.pivot.x && pivot.y == o.pivot.y && angle == o.angle && textureId == o.textureId;
    }
};
} // namespace

struct Renderer::Impl
{
    SDL_Renderer* sdl = nullptr;
    unsigned targetFormat = SDL_PIXELFORMAT_ARGB8888;
    long frame = 0;
    std::unordered_map<std::string, SpriteCache, StringHash, std::equal_to<>> sprites;
    std::unordered_map<std::string, TextEntry, StringHash, std::equal_to<>> texts;
    bool clipped = false;
    SDL_Rect clip{};
    uint64_t nextTextureId = 1;
    std::vector<Command> commands; // this frame's, being recorded
    std::vector<Command> shown;    // the last frame carried out
    bool invalid = true;           // the next frame is carried out whatever it holds
    bool releaseUnused = false;    // the next frame drawn drops every texture it did not use

    ~Impl()
    {
        Clear();
    }

    void Clear()
    {
        for (auto& [path, cache] : sprites)
        {
            for (auto& v : cache.variants)
            {
                SDL_DestroyTexture(v.texture);
            }
        }
        sprites.clear();
        for (auto& [key, entry] : texts)
        {
            SDL_DestroyTexture(entry.texture);
        }
        texts.clear();
        commands.clear();
        shown.clear();
        invalid = true;
    }

    void Run(const Command& c)
    {
        switch (c.kind)
        {
        case Command::Kind::CLEAR:
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
            SDL_RenderClear(sdl);
            break;
        case Command::Kind::FILL:
            SDL_SetRenderDrawBlendMode(sdl, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(sdl, &c.rect);
            break;
        case Command::Kind::CLIP:
            SDL_RenderSetClipRect(sdl, &c.rect);
            break;
        case Command::Kind::UNCLIP:
            SDL_RenderSetClipRect(sdl, nullptr);
            break;
        case Command::Kind::COPY:
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_SetTextureBlendMode(c.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (c.angle != 0.0f)
            {
                // SDL turns clockwise on screen; ours is counter-clockwise.
                SDL_RenderCopyEx(sdl, c.texture, c.src.w > 0 ? &c.src : nullptr, &c.rect, -c.angle,
                                 c.pivoted ? &c.pivot : nullptr, SDL_FLIP_NONE);
            }
            else
            {
                SDL_RenderCopy(sdl, c.texture, c.src.w > 0 ? &c.src : nullptr, &c.rect);
            }
            break;
        }
    }

    // A static texture of the image; opaque images go in the target's own
    // format when it shares the layout, so they blit as plain copies.
    SDL_Texture* MakeTexture(const Image& image, bool opaque)
    {
        unsigned format = SDL_PIXELFORMAT_ARGB8888;
        if (opaque && targetFormat == SDL_PIXELFORMAT_RGB888)
        {
            format = SDL_PIXELFORMAT_RGB888;
        }
        SDL_Texture* t = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!t)
        {
            Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
        return t;
    }

    static bool SamePart(const Variant& a, const Variant& b)
    {
        return a.frame == b.frame && a.piece == b.piece && a.flipX == b.flipX && a.flipY == b.flipY;
    }

    Variant* FindVariant(SpriteCache& cache, const Variant& key)
    {
        for (auto& v : cache.variants)
        {
            if (SamePart(v, key) && v.width == key.width && v.height == key.height)
            {
                return &v;
            }
        }
        return nullptr;
    }

    // Whether the sprite has a texture of the same part and mirroring at another size.
    static bool HasOtherSize(const SpriteCache& cache, const Variant& made)
    {
        return std::any_of(cache.variants.begin(), cache.variants.end(),
                           [&](const Variant& v) { return SamePart(v, made); });
    }

    // Makes room for one more size of a part and mirroring of a sprite: false when every size it has is on
    // screen in this frame (the caller then draws from the source size, which needs no room).
    bool RoomForSize(SpriteCache& cache, const Variant& key, int sourceWidth, int sourceHeight)
    {
        auto sameKey = [&](const Variant& v) {
            return SamePart(v, key) && !(v.width == sourceWidth && v.height == sourceHeight);
        };
        int count = 0;
        Variant* oldest = nullptr;
        for (auto& v : cache.variants)
        {
            if (sameKey(v))
            {
                ++count;
                oldest = !oldest || v.lastUsed < oldest->lastUsed ? &v : oldest;
            }
        }
        if (count < MAX_SIZES)
        {
            return true;
        }
        if (oldest->lastUsed >= frame)
        {
            return false;
        }
        SDL_DestroyTexture(oldest->texture);
        cache.variants.erase(cache.variants.begin() + (oldest - cache.variants.data()));
        return true;
    }

    // Drops the textures last used before frame `cutoff`.
    void Trim(long cutoff)
    {
        for (auto it = sprites.begin(); it != sprites.end();)
        {
            auto& vs = it->second.variants;
            std::erase_if(vs, [cutoff](Variant& v) {
                if (v.lastUsed < cutoff)
                {
                    SDL_DestroyTexture(v.texture);
                    return true;
                }
                return false;
            });
            it = vs.empty() ? sprites.erase(it) : std::next(it);
        }
        std::erase_if(texts, [cutoff](auto& kv) {
            if (kv.second.lastUsed < cutoff)
            {
                SDL_DestroyTexture(kv.second.texture);
                return true;
            }
            return false;
        });
    }
};

Renderer::Renderer(RenderTarget& target) : target_(target), impl_(std::make_unique<Impl>())
{
    impl_->sdl = target.sdlRenderer();
    impl_->targetFormat = target.textureFormat();
}

Renderer::~Renderer() = default;

int Renderer::width() const
{
    return target_.pixelWidth();
}

int Renderer::height() const
{
    return target_.pixelHeight();
}

void Renderer::BeginFrame()
{
    Impl& m = *impl_;
    ++m.frame;
    deferDecoding_ = false;
    SpriteLibrary::FitToScreen(width(), height());
    int cachedSprites = 0;
    for (const auto& [path, cache] : m.sprites)
    {
        cachedSprites += static_cast<int>(cache.variants.size());
    }
    stats_ = Stats{};
    stats_.cachedSprites = cachedSprites;
    stats_.cachedTexts = static_cast<int>(m.texts.size());
    m.commands.clear();
    ClearClip();
}

void Renderer::RestartFrame()
{
    Impl& m = *impl_;
    m.commands.clear();
    m.clipped = false;
    deferDecoding_ = false;
    // What was made stays counted; what was drawn is drawn again.
    stats_.sprites = 0;
    stats_.texts = 0;
}

void Renderer::Clear(Color color)
{
    Command c;
    c.kind = Command::Kind::CLEAR;
    c.r = Channel(color.r), c.g = Channel(color.g), c.b = Channel(color.b);
    impl_->commands.push_back(c);
}

bool Renderer::EndFrame()
{
    Impl& m = *impl_;
    deferDecoding_ = false;
    ClearClip();
    bool changed = m.invalid || m.commands != m.shown;
    if (changed && m.sdl)
    {
        for (const Command& c : m.commands)
        {
            m.Run(c);
        }
        SDL_RenderSetClipRect(m.sdl, nullptr);
        std::swap(m.shown, m.commands);
        m.invalid = false;
    }
    stats_.changed = changed;
    if (m.releaseUnused)
    {
        m.releaseUnused = false;
        m.Trim(m.frame);
    }
    else if (m.frame % TRIM_EVERY == 0)
    {
        m.Trim(m.frame - KEEP_FRAMES);
    }
    return changed;
}

void Renderer::Invalidate()
{
    impl_->invalid = true;
}

void Renderer::ReleaseUnused()
{
    impl_->releaseUnused = true;
}

void Renderer::SetClip(const RectF& rect)
{
    Impl& m = *impl_;
    m.clip = ToSdl(rect);
    m.clip.w = std::max(m.clip.w, 0);
    m.clip.h = std::max(m.clip.h, 0);
    m.clipped = true;
    Command c;
    c.kind = Command::Kind::CLIP;
    c.rect = m.clip;
    m.commands.push_back(c);
}

void Renderer::ClearClip()
{
    Impl& m = *impl_;
    if (m.clipped)
    {
        Command c;
        c.kind = Command::Kind::UNCLIP;
        m.commands.push_back(c);
    }
    m.clipped = false;
}

void Renderer::FillRect(const RectF& rect, Color color)
{
    Impl& m = *impl_;
    if (!m.sdl || color.a <= 0.0f)
    {
        return;
    }
    SDL_Rect r = ToSdl(rect);
    if (r.w <= 0 || r.h <= 0)
    {
        return;
    }
    Command c;
    c.kind = Command::Kind::FILL;
    c.r = Channel(color.r), c.g = Channel(color.g), c.b = Channel(color.b), c.a = Channel(color.a);
    c.blend = c.a < 255;
    c.rect = r;
    m.commands.push_back(c);
}

bool Renderer::DrawSprite(const SpriteDraw& d)
{
    Impl& m = *impl_;
    if (!m.sdl || d.tint.a <= 0.0f || !std::isfinite(d.rect.x) || !std::isfinite(d.rect.y) ||
        !std::isfinite(d.rect.width) || !std::isfinite(d.rect.height))
    {
        return false;
    }
    // Whole pixels for the size first, so a mirrored copy covers the same pixels.
    int w = static_cast<int>(std::lround(std::fabs(d.rect.width)));
    int h = static_cast<int>(std::lround(std::fabs(d.rect.height)));
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    float cx = d.rect.x + d.rect.width * 0.5f;
    float cy = d.rect.y + d.rect.height * 0.5f;
    SDL_Rect dst{static_cast<int>(std::lround(cx - w * 0.5f)), static_cast<int>(std::lround(cy - h * 0.5f)), w, h};
    float angle = std::isfinite(d.angle) ? std::fmod(d.angle, 360.0f) : 0.0f;
    bool rotated = std::fabs(angle) > 0.01f && std::fabs(std::fabs(angle) - 360.0f) > 0.01f;
    // Off the output: nothing to do (a rotated sprite reaches half its diagonal).
    float reach = rotated ? 0.5f * std::sqrt(static_cast<float>(w) * w + static_cast<float>(h) * h) : 0.0f;
    float left = rotated ? cx - reach : static_cast<float>(dst.x);
    float top = rotated ? cy - reach : static_cast<float>(dst.y);
    float right = rotated ? cx + reach : static_cast<float>(dst.x + w);
    float bottom = rotated ? cy + reach : static_cast<float>(dst.y + h);
    if (right <= 0.0f || bottom <= 0.0f || left >= static_cast<float>(width()) || top >= static_cast<float>(height()))
    {
        return false;
    }
    if (m.clipped &&
        (right <= m.clip.x || bottom <= m.clip.y || left >= m.clip.x + m.clip.w || top >= m.clip.y + m.clip.h))
    {
        return false;
    }
    // Only now the picture: one that is never on screen is never decoded (the map's pages above and below).
    if (deferDecoding_)
    {
        // The frame drawn whole at another size is scaled on the decoding thread too, as below.
        const SpriteInfo* info = SpriteLibrary::Info(d.sprite);
        SpriteLibrary::Scaling scaling;
        scaling.frame = info ? std::clamp(d.frame, 0, std::max(info->frameCount, 1) - 1) : 0;
        scaling.width = w, scaling.height = h, scaling.flipX = d.flipX, scaling.flipY = d.flipY;
        const bool whole = info && !(d.sliced && info->sliced()) && w <= MAX_TEXTURE_SIDE && h <= MAX_TEXTURE_SIDE;
        if (SpriteLibrary::DecodeInBackground(d.sprite, whole ? &scaling : nullptr))
        {
            return false;
        }
    }
    const Sprite* sprite = SpriteLibrary::Find(d.sprite);
    if (!sprite || sprite->image.empty())
    {
        return false;
    }

    auto it = m.sprites.find(d.sprite);
    if (it == m.sprites.end())
    {
        it = m.sprites.emplace(std::string(d.sprite), SpriteCache{}).first;
    }
    SpriteCache& cache = it->second;
    if (cache.version != sprite->version)
    {
        for (auto& v : cache.variants)
        {
            SDL_DestroyTexture(v.texture);
        }
        cache = SpriteCache{};
        cache.version = sprite->version;
        cache.windowStart = m.frame;
    }
    if (m.frame - cache.windowStart >= 60)
    {
        cache.windowStart = m.frame;
        cache.buildsInWindow = 0;
    }
    int frame = std::clamp(d.frame, 0, std::max(sprite->info.frameCount, 1) - 1);
    PixelRect part = sprite->FrameRect(frame);
    bool sliced = d.sliced && sprite->info.sliced();
    // Normally each texture is made at the size it is drawn at. A sprite whose size keeps changing, or one too
    // large for a texture, draws scaled from its source size instead.
    bool churning = !repeatableFrames_ && cache.buildsInWindow >= CHURN_BUILDS;
    bool tooLarge = w > MAX_TEXTURE_SIDE || h > MAX_TEXTURE_SIDE;

    // What is drawn: the whole frame, or the nine parts of a nine-slice frame, each from a part of the picture
    // (`from`, image pixels) to a place in the drawn box (`to`, from its corner, before mirroring), through a
    // texture made at `size` (the place's size, or less when the texture is stretched to it).
    struct Part
    {
        PixelRect from;
        SDL_Rect to;
        int piece = -1;
        int width = 0;
        int height = 0;
        SDL_Rect src{}; // within the texture; empty for all of it
    };
    Part parts[9];
    int count = 0;
    if (!sliced)
    {
        bool atSource = churning || tooLarge;
        parts[count++] = {part, {0, 0, w, h}, -1, atSource ? part.width : w, atSource ? part.height : h, {}};
    }
    else
    {
        SliceBands b = CutSlices(part, sprite->info.border.data(), d.borderScale, w, h);
        if (churning || tooLarge)
        {
            // One texture of the frame at its source size, its bands stretched to theirs.
            for (int row = 0; row < 3; ++row)
            {
                for (int col = 0; col < 3; ++col)
                {
                    SDL_Rect from{b.sx[col] - part.x, b.sy[row] - part.y, b.sx[col + 1] - b.sx[col],
                                  b.sy[row + 1] - b.sy[row]};
                    SDL_Rect to{b.dx[col], b.dy[row], b.dx[col + 1] - b.dx[col], b.dy[row + 1] - b.dy[row]};
                    if (d.flipX)
                    {
                        from.x = part.width - from.x - from.w;
                    }
                    if (d.flipY)
                    {
                        from.y = part.height - from.y - from.h;
                    }
                    parts[count++] = {part, to, -1, part.width, part.height, from};
                }
            }
        }
        else
        {
            // Each part at its own size; one that is a single colour along the way it stretches is made at its
            // source length that way and stretched, which looks the same (a panel's edges and middle), so any
            // size of the panel shares those textures.
            if (cache.stretchable.size() != static_cast<size_t>(std::max(sprite->info.frameCount, 1)))
            {
                cache.stretchable.assign(static_cast<size_t>(std::max(sprite->info.frameCount, 1)), std::nullopt);
            }
            std::optional<uint32_t>& known = cache.stretchable[static_cast<size_t>(frame)];
            if (!known)
            {
                uint32_t bits = 0;
                for (int piece = 0; piece < 9; ++piece)
                {
                    int row = piece / 3, col = piece % 3;
                    PixelRect from{b.sx[col], b.sy[row], b.sx[col + 1] - b.sx[col], b.sy[row + 1] - b.sy[row]};
                    if (col == 1 && IsUniformAlong(sprite->image, from, true))
                    {
                        bits |= 1u << piece;
                    }
                    if (row == 1 && IsUniformAlong(sprite->image, from, false))
                    {
                        bits |= 1u << (9 + piece);
                    }
                }
                known = bits;
            }
            for (int piece = 0; piece < 9; ++piece)
            {
                int row = piece / 3, col = piece % 3;
                PixelRect from{b.sx[col], b.sy[row], b.sx[col + 1] - b.sx[col], b.sy[row + 1] - b.sy[row]};
                SDL_Rect to{b.dx[col], b.dy[row], b.dx[col + 1] - b.dx[col], b.dy[row + 1] - b.dy[row]};
                bool acrossX = (*known >> piece) & 1u, downY = (*known >> (9 + piece)) & 1u;
                parts[count++] = {from, to, piece, acrossX ? from.width : to.w, downY ? from.height : to.h, {}};
            }
        }
    }

    Command c;
    c.kind = Command::Kind::COPY;
    c.r = Channel(d.tint.r), c.g = Channel(d.tint.g), c.b = Channel(d.tint.b), c.a = Channel(d.tint.a);
    c.angle = rotated ? angle : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        Part& p = parts[i];
        bool ofTexture = p.src.w != 0 || p.src.h != 0;
        if (p.from.width <= 0 || p.from.height <= 0 || p.to.w <= 0 || p.to.h <= 0 || p.width <= 0 || p.height <= 0 ||
            (ofTexture && (p.src.w <= 0 || p.src.h <= 0)))
        {
            continue;
        }
        Variant key;
        key.frame = frame, key.piece = p.piece, key.width = p.width, key.height = p.height;
        key.flipX = d.flipX, key.flipY = d.flipY;
        Variant* v = m.FindVariant(cache, key);
        bool atSource = p.width == p.from.width && p.height == p.from.height;
        if (!v && !atSource && !repeatableFrames_ && !m.RoomForSize(cache, key, p.from.width, p.from.height))
        {
            // Every size it has is on screen now: this one draws stretched from the source.
            key.width = p.width = p.from.width;
            key.height = p.height = p.from.height;
            atSource = true;
            v = m.FindVariant(cache, key);
        }
        if (p.width > MAX_TEXTURE_SIDE || p.height > MAX_TEXTURE_SIDE)
        {
            continue;
        }
        if (!v)
        {
            // The whole picture at its own size, unmirrored (a background), is made from the sprite's pixels
            // without a copy of them.
            const bool whole = p.from.x == 0 && p.from.y == 0 && p.from.width == sprite->image.width &&
                               p.from.height == sprite->image.height && atSource && !d.flipX && !d.flipY;
            Image scaled;
            SpriteLibrary::Scaling scaling{p.from, frame, p.width, p.height, d.flipX, d.flipY};
            std::optional<Image> ready;
            if (!whole && p.piece < 0 && !ofTexture)
            {
                ready = SpriteLibrary::TakeScaled(d.sprite, scaling);
            }
            if (ready)
            {
                scaled = std::move(*ready);
            }
            else if (!whole)
            {
                scaled = Resample(sprite->image, p.from, p.width, p.height);
                if (d.flipX)
                {
                    FlipHorizontal(scaled);
                }
                if (d.flipY)
                {
                    FlipVertical(scaled);
                }
            }
            const Image& pixels = whole ? sprite->image : scaled;
            Variant made = key;
            made.opaque = pixels.IsOpaque();
            made.texture = m.MakeTexture(pixels, made.opaque);
            if (!made.texture)
            {
                return false;
            }
            made.textureId = m.nextTextureId++;
            // Only a new size counts towards churning: the first look at each frame of an animation does not.
            if (!atSource && Impl::HasOtherSize(cache, made))
            {
                ++cache.buildsInWindow;
            }
            ++stats_.spriteBuilds;
            cache.variants.push_back(made);
            v = &cache.variants.back();
        }
        v->lastUsed = m.frame;
        SDL_Rect to = p.to;
        if (d.flipX)
        {
            to.x = w - to.x - to.w;
        }
        if (d.flipY)
        {
            to.y = h - to.y - to.h;
        }
        Command piece = c;
        piece.blend = !(v->opaque && c.a == 255);
        piece.texture = v->texture;
        piece.textureId = v->textureId;
        piece.src = p.src;
        piece.rect = {dst.x + to.x, dst.y + to.y, to.w, to.h};
        // A part turns about the middle of the whole box.
        piece.pivoted = rotated && count > 1;
        piece.pivot = {w / 2 - to.x, h / 2 - to.y};
        m.commands.push_back(piece);
    }
    ++stats_.sprites;
    return true;
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float boxWidth)
{
    int size = static_cast<int>(std::lround(style.size));
    int wrap = style.wrap ? static_cast<int>(std::floor(boxWidth)) : 0;
    return FontLibrary::Measure(text, style.bold, size, wrap);
}

RectF Renderer::DrawText(std::string_view text, const TextStyle& style, const RectF& box)
{
    Impl& m = *impl_;
    if (!m.sdl || text.empty() || style.color.a <= 0.0f || !std::isfinite(style.size) || style.size < 1.0f)
    {
        return {box.x, box.y, 0.0f, 0.0f};
    }
    int size = std::clamp(static_cast<int>(std::lround(style.size)), FontLibrary::MIN_SIZE, FontLibrary::MAX_SIZE);
    int wrap = style.wrap && box.width >= 1.0f ? static_cast<int>(std::floor(box.width)) : 0;
    uint8_t r = Channel(style.color.r), g = Channel(style.color.g), b = Channel(style.color.b);
    std::string key;
    key.reserve(text.size() + 32);
    key += std::to_string(size);
    key += style.bold ? 'b' : 'r';
    key += std::to_string(static_cast<int>(style.align));
    key += ':';
    key += std::to_string((r << 16) | (g << 8) | b);
    key += ':';
    key += std::to_string(wrap);
    key += '|';
    key += text;
    auto it = m.texts.find(key);
    if (it == m.texts.end())
    {
        TextEntry entry;
        TTF_Font* font = FontLibrary::Get(style.bold, size);
        if (font)
        {
            std::vector<std::string> lines = FontLibrary::BreakLines(text, style.bold, size, wrap);
            int lineSkip = TTF_FontLineSkip(font);
            std::vector<SDL_Surface*> rendered;
            int widest = 0;
            for (const auto& line : lines)
            {
                SDL_Surface* s = nullptr;
                if (!line.empty())
                {
                    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{r, g, b, 255});
                    if (raw)
                    {
                        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                        SDL_FreeSurface(raw);
                    }
                }
                widest = std::max(widest, s ? s->w : 0);
                rendered.push_back(s);
            }
            int height = lineSkip * static_cast<int>(lines.size());
            if (widest > 0 && height > 0 && widest <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE)
            {
                Image image(widest, height, Image::Pack(r, g, b, 0));
                for (size_t i = 0; i < rendered.size(); ++i)
                {
                    SDL_Surface* s = rendered[i];
                    if (!s)
                    {
                        continue;
                    }
                    int x0 = style.align == TextStyle::Align::LEFT     ? 0
                             : style.align == TextStyle::Align::CENTER ? (widest - s->w) / 2
                                                                       : widest - s->w;
                    int y0 = static_cast<int>(i) * lineSkip;
                    SDL_LockSurface(s);
                    for (int y = 0; y < s->h && y0 + y < height; ++y)
                    {
                        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                            static_cast<size_t>(y) * s->pitch);
                        for (int x = 0; x < s->w; ++x)
                        {
                            uint32_t& out = image.At(x0 + x, y0 + y);
                            // Lines may overlap by a pixel or two; keep the stronger ink.
                            if ((row[x] >> 24) > (out >> 24))
                            {
                                out = row[x];
                            }
                        }
                    }
                    SDL_UnlockSurface(s);
                }
                entry.texture = m.MakeTexture(image, false);
                entry.textureId = m.nextTextureId++;
                entry.width = widest;
                entry.height = height;
            }
            for (SDL_Surface* s : rendered)
            {
                SDL_FreeSurface(s);
            }
        }
        ++stats_.textBuilds;
        it = m.texts.emplace(std::move(key), entry).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = m.frame;
    if (!e.texture)
    {
        return {box.x, box.y, 0.0f, 0.0f};
    }
    float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    float x = style.align == TextStyle::Align::LEFT     ? box.x
              : style.align == TextStyle::Align::CENTER ? box.x + (box.width - w) * 0.5f
                                                        : box.x + box.width - w;
    float y = style.verticalAlign == TextStyle::VerticalAlign::TOP      ? box.y
              : style.verticalAlign == TextStyle::VerticalAlign::MIDDLE ? box.y + (box.height - h) * 0.5f
                                                                        : box.y + box.height - h;
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width, e.height};
    Command c;
    c.kind = Command::Kind::COPY;
    c.a = Channel(style.color.a);
    c.blend = true;
    c.rect = dst;
    c.texture = e.texture;
    c.textureId = e.textureId;
    m.commands.push_back(c);
    ++stats_.texts;
    return {static_cast<float>(dst.x), static_cast<float>(dst.y), w, h};
}

void Renderer::ClearCaches()
{
    impl_->Clear();
}

} // namespace engine

/*
 * Draws a widget's picture as a plain fill or a sprite, and can size the widget to its sprite.
 * Both paths use the active sprite, so a swapped one counts for size and border too.
 */
#include "engine/ui/ui_image.h"

#include "engine/render/sprite_library.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine
{

void UiImage::SetNativeSize()
{
    const SpriteInfo* info = SpriteLibrary::Info(activeSprite());
    RectTransform* rt = rectTransform();
    if (!info || !rt)
    {
        return;
    }
    const float k = info->pixelsPerUnit > 0.0f ? REFERENCE_PIXELS_PER_UNIT / info->pixelsPerUnit : 1.0f;
    rt->SetSize({static_cast<float>(info->frameWidth) * k, static_cast<float>(info->frameHeight) * k});
}

void UiImage::Draw(const CanvasDrawContext& context)
{
    Color c = drawColor();
    c.a *= context.alpha;
    if (c.a <= 0.0f || context.rect.width <= 0.0f || context.rect.height <= 0.0f)
    {
        return;
    }
    const std::string& path = activeSprite();
    if (path.empty())
    {
        context.renderer.FillRect(context.rect, c);
        return;
    }
    const SpriteInfo* info = SpriteLibrary::Info(path);
    SpriteDraw d;
    d.sprite = path;
    d.frame = frame;
    d.rect = context.rect;
    d.tint = c;
    d.sliced = type == Type::SLICED || (type == Type::AUTO && info && info->sliced());
    const float ppu = info && info->pixelsPerUnit > 0.0f ? info->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
    const float multiplier = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    // Screen pixels per border pixel: at scale 2, a sprite of 200 pixels per unit with multiplier
    // 1 gives 2 * 0.5 / 1 = 1.
    d.borderScale = context.scale * (REFERENCE_PIXELS_PER_UNIT / ppu) / multiplier;
    if (!d.sliced && preserveAspect && info && info->frameWidth > 0 && info->frameHeight > 0)
    {
        const float aspect = static_cast<float>(info->frameWidth) / static_cast<float>(info->frameHeight);
        float w = context.rect.width, h = context.rect.height;
        // The side with room to spare shrinks and the result is centred: a square sprite in a 200
        // by 100 rectangle becomes 100 by 100, moved 50 to the right. Both sides of the rectangle
        // are above zero here, which the early return ensures.
        if (w / h > aspect)
        {
            w = h * aspect;
        }
        else
        {
            h = w / aspect;
        }
        d.rect = {context.rect.x + (context.rect.width - w) * 0.5f, context.rect.y + (context.rect.height - h) * 0.5f,
                  w, h};
    }
    context.renderer.DrawSprite(d);
}

} // namespace engine

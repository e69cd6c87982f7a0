#include "engine/services/local_advertising_view.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_element.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
namespace
{
constexpr const char* PANEL = "UI/Panel";
constexpr const char* TAG = "UI/ButtonWideOrange";
constexpr const char* CLOSE = "UI/ButtonClose";

constexpr const char* BANNER_LABEL = "Advert \u2014 placeholder banner";
constexpr const char* INTERSTITIAL_LABEL = "Advert \u2014 placeholder interstitial";
constexpr const char* INTERSTITIAL_TEXT = "A full-screen advert would be shown here.";
constexpr const char* CLOSE_HINT = "Close it with \u00d7 or Esc";

// The art's outline plum, its cream and the tag's white.
constexpr Color INK{0.169f, 0.137f, 0.251f, 1.0f};
constexpr Color SOFT_INK{0.169f, 0.137f, 0.251f, 0.65f};
constexpr Color CREAM{1.0f, 0.965f, 0.871f, 1.0f};
constexpr Color TAG_ORANGE{1.0f, 0.55f, 0.2f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A world-sized box: every press lands on it.
constexpr float BLOCKER_SIZE = 1.0e6f;

// Output pixels per image pixel of a UI sprite drawn at the viewport's scale
// (the art is rasterised at a multiple of the reference size).
float ArtScale(const char* sprite, float viewportScale)
{
    const SpriteInfo* info = SpriteLibrary::Info(sprite);
    float imagePixelsPerReferencePixel = info && info->pixelsPerUnit > 0.0f ? info->pixelsPerUnit / 100.0f : 1.0f;
    return viewportScale / imagePixelsPerReferencePixel;
}

// A nine-slice panel whose corners are `corner` times the art's own size;
// a plain outlined box when the sprite is missing.
void Panel(Renderer& r, const char* sprite, const RectF& rect, float viewportScale, float corner, Color fallback)
{
    SpriteDraw d;
    d.sprite = sprite;
    d.rect = rect;
    d.sliced = true;
    d.borderScale = ArtScale(sprite, viewportScale) * corner;
    if (!r.DrawSprite(d))
    {
        float edge = std::max(1.0f, 3.0f * viewportScale);
        r.FillRect(rect, INK);
        r.FillRect({rect.x + edge, rect.y + edge, rect.width - 2 * edge, rect.height - 2 * edge}, fallback);
    }
}

// The style at its size, or smaller so that the text fits `width`.
TextStyle Fit(std::string_view text, TextStyle style, float width)
{
    for (int i = 0; i < 4; ++i)
    {
        float w = Renderer::MeasureText(text, style).x;
        if (w <= width || style.size <= 8.0f)
        {
            break;
        }
        style.size = std::max(8.0f, std::floor(style.size * width / w));
    }
    return style;
}

TextStyle Style(float size, Color color, bool bold, TextStyle::Align align = TextStyle::Align::LEFT)
{
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.align = align;
    s.verticalAlign = TextStyle::VerticalAlign::MIDDLE;
    return s;
}

// The orange "AD" tag adverts carry.
void Tag(Renderer& r, const RectF& rect, float scale, float textSize)
{
    Panel(r, TAG, rect, scale, 0.3f, TAG_ORANGE);
    r.DrawText("AD", Style(textSize, WHITE, true, TextStyle::Align::CENTER), rect);
}

void DrawBanner(Renderer& r, const RectF& rect, const std::string& unitId, float s)
{
    Panel(r, PANEL, rect, s, 0.3f, CREAM);
    float pad = 8.0f * s;
    RectF tag{rect.x + pad, rect.y + pad, 42.0f * s, rect.height - 2 * pad};
    Tag(r, tag, s, 15.0f * s);
    float textX = tag.x + tag.width + pad;
    float textWidth = rect.x + rect.width - pad - textX;
    // A screen-wide strip centres its text; the standard one has no room to spare.
    bool wide = rect.width > LocalAdvertisingView::STANDARD_BANNER_WIDTH * s + 1.0f;
    TextStyle::Align align = wide ? TextStyle::Align::CENTER : TextStyle::Align::LEFT;
    RectF label{textX, rect.y + rect.height * 0.08f, textWidth, rect.height * 0.5f};
    RectF unit{textX, rect.y + rect.height * 0.52f, textWidth, rect.height * 0.36f};
    r.DrawText(BANNER_LABEL, Fit(BANNER_LABEL, Style(16.0f * s, INK, true, align), textWidth), label);
    r.DrawText(unitId, Fit(unitId, Style(11.0f * s, SOFT_INK, false, align), textWidth), unit);
}

void DrawInterstitial(Renderer& r, const LocalAdvertisingView::Layout& layout, const std::string& unitId)
{
    float s = layout.scale;
    // Opaque, like a real one: nothing of the game shows through.
    r.FillRect(layout.screen, INK);
    const RectF& p = layout.interstitialPanel;
    Panel(r, PANEL, p, s, 1.0f, CREAM);
    float cx = p.x + p.width * 0.5f;
    float textWidth = p.width - 160.0f * s;
    float textX = p.x + 80.0f * s;
    Tag(r, {cx - 70.0f * s, p.y + 90.0f * s, 140.0f * s, 64.0f * s}, s, 32.0f * s);
    auto line = [&](std::string_view text, float size, Color color, bool bold, float y, float height) {
        TextStyle style = Fit(text, Style(size * s, color, bold, TextStyle::Align::CENTER), textWidth);
        r.DrawText(text, style, {textX, p.y + y * s, textWidth, height * s});
    };
    line(INTERSTITIAL_LABEL, 46.0f, INK, true, 200.0f, 70.0f);
    line(INTERSTITIAL_TEXT, 24.0f, SOFT_INK, false, 280.0f, 40.0f);
    line(unitId, 18.0f, SOFT_INK, false, p.height / s - 150.0f, 30.0f);
    line(CLOSE_HINT, 22.0f, INK, false, p.height / s - 105.0f, 36.0f);
    SpriteDraw close;
    close.sprite = CLOSE;
    close.rect = layout.closeButton;
    if (!r.DrawSprite(close))
    {
        r.FillRect(layout.closeButton, {0.93f, 0.3f, 0.36f, 1.0f});
        r.DrawText("\u00d7",
                   Style(LocalAdvertisingView::CLOSE_BUTTON_SIZE * 0.6f * s, WHITE, true, TextStyle::Align::CENTER),
                   layout.closeButton);
    }
}
} // namespace

RectF LocalAdvertisingView::Layout::Banner(AdvertisingService::Size size, AdvertisingService::Position position) const
{
    float w = size == AdvertisingService::Size::SCREEN_WIDE ? screen.width
                                                            : std::min(STANDARD_BANNER_WIDTH * scale, screen.width);
    float h = BANNER_HEIGHT * scale;
    float y = position == AdvertisingService::Position::TOP ? screen.y : screen.y + screen.height - h;
    return {screen.x + (screen.width - w) * 0.5f, y, w, h};
}

LocalAdvertisingView::Layout LocalAdvertisingView::LayoutFor(Vec2 screenSize)
{
    Layout l;
    l.screen = {0.0f, 0.0f, screenSize.x, screenSize.y};
    Viewport vp = Screen::ViewportFor(screenSize);
    l.scale = vp.scale();
    float s = l.scale;
    float margin = 56.0f * s;
    l.interstitialPanel = {vp.x + margin, vp.y + margin, vp.width - 2 * margin, vp.height - 2 * margin};
    // On the panel's top-right corner, as the game's dialogs have it.
    float size = CLOSE_BUTTON_SIZE * s;
    float cx = l.interstitialPanel.x + l.interstitialPanel.width - 14.0f * s;
    float cy = l.interstitialPanel.y + 14.0f * s;
    l.closeButton = {cx - size * 0.5f, cy - size * 0.5f, size, size};
    return l;
}

LocalAdvertisingView& LocalAdvertisingView::Install(Runtime& runtime)
{
    if (LocalAdvertisingView* view = runtime.GetSystem<LocalAdvertisingView>())
    {
        return *view;
    }
    InputSystem::Of(runtime);
    RenderSystem& render = runtime.GetOrAddSystem<RenderSystem>();
    LocalAdvertisingView& view = runtime.AddSystem<LocalAdvertisingView>();
    std::weak_ptr<const bool> alive = view.alive_;
    LocalAdvertisingView* self = &view;
    render.AddOverlay(OVERLAY_ORDER, [alive, self](Renderer& r) {
        if (!alive.expired())
        {
            self->Draw(r);
        }
    });
    return view;
}

LocalAdvertisingView::LocalAdvertisingView() = default;

LocalAdvertisingView::~LocalAdvertisingView() = default;

LocalAdvertising* LocalAdvertisingView::Service() const
{
    return dynamic_cast<LocalAdvertising*>(AdvertisingService::Current());
}

void LocalAdvertisingView::Poll()
{
    LocalAdvertising* ads = Service();
    if (!ads || !ads->showingInterstitial())
    {
        pointerArmed_ = false;
        armedFinger_ = -1;
        SyncBlocker(false);
        return;
    }
    RectF button = LayoutFor(Screen::size()).closeButton;
    bool close = Input::GetBackKeyDown();
    // A click: pressed on the button and released on it (both may fall in one frame).
    if (Input::GetPointerDown(0))
    {
        pointerArmed_ = button.Contains(Input::pointerPosition());
    }
    if (Input::GetPointerUp(0))
    {
        close = close || (pointerArmed_ && button.Contains(Input::pointerPosition()));
        pointerArmed_ = false;
    }
    // Fingers of a touch screen; the mouse acting as a finger is the pointer above.
    for (const Touch& t : Input::touches())
    {
        if (t.fromMouse)
        {
            continue;
        }
        if (t.phase == TouchPhase::BEGAN && armedFinger_ < 0 && button.Contains(t.position))
        {
            armedFinger_ = t.fingerId;
        }
        else if (t.fingerId == armedFinger_ && (t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED))
        {
            close = close || (t.phase == TouchPhase::ENDED && button.Contains(t.position));
            armedFinger_ = -1;
        }
    }
    if (close)
    {
        pointerArmed_ = false;
        armedFinger_ = -1;
        ads->CloseInterstitial();
    }
    SyncBlocker(ads->showingInterstitial() != nullptr);
}

void LocalAdvertisingView::Render()
{
    // Also here: an interstitial shown late in the frame blocks from the next frame on.
    LocalAdvertising* ads = Service();
    SyncBlocker(ads && ads->showingInterstitial());
}

void LocalAdvertisingView::SyncBlocker(bool covering)
{
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt)
    {
        return;
    }
    GameObject* blocker = blocker_.get();
    if (blocker && covering)
    {
        // The topmost element takes the press: stay above anything made since.
        std::vector<UiElement*> elements = rt->FindAll<UiElement>();
        if (!elements.empty() && &elements.back()->gameObject() == blocker)
        {
            return;
        }
    }
    if (blocker)
    {
        rt->Destroy(blocker);
        blocker_ = nullptr;
    }
    if (covering)
    {
        GameObject& o = rt->CreateObject("Advert Interstitial");
        rt->KeepAcrossScenes(o);
        UiElement& e = o.AddComponent<UiElement>();
        e.size = {BLOCKER_SIZE, BLOCKER_SIZE};
        e.interactable = false;
        e.coversCanvases = true;
        blocker_ = &o;
    }
}

void LocalAdvertisingView::Draw(Renderer& renderer) const
{
    LocalAdvertising* ads = Service();
    if (!ads)
    {
        return;
    }
    // The adverts belong to the screen, letterbox bars included.
    renderer.ClearClip();
    Layout layout = LayoutFor(renderer.size());
    for (const LocalAdvertising::Banner* b : ads->VisibleBanners())
    {
        DrawBanner(renderer, layout.Banner(b->size, b->position), b->unitId, layout.scale);
    }
    if (const LocalAdvertising::Interstitial* shown = ads->showingInterstitial())
    {
        DrawInterstitial(renderer, layout, shown->unitId);
    }
}

} // namespace engine

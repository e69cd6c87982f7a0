/*
 * Draws the local service's adverts on a canvas of their own and closes an interstitial on its
 * button or the back key. Sync does the main work: it reads the service, builds the canvas when
 * there is none, then places, fills and shows or hides the widgets to match. Rectangles are worked
 * out in screen pixels by LayoutFor and Layout::Banner and then converted to canvas units. The
 * view keeps no advert state itself: closing goes to the service, and the widgets follow at the
 * next Sync.
 */
#include "engine/services/local_advertising_view.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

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
// Names the two ways handled below: the close button's onClick and the back key in FrameBegin.
constexpr const char* CLOSE_HINT = "Close it with \u00d7 or Esc";

// The art's outline plum, its cream and the tag's white.
constexpr Color INK{0.169f, 0.137f, 0.251f, 1.0f};
// INK at 65% opacity, for the secondary lines.
constexpr Color SOFT_INK{0.169f, 0.137f, 0.251f, 0.65f};
constexpr Color CREAM{1.0f, 0.965f, 0.871f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Banner parts, in canvas units.
constexpr float BANNER_PAD = 8.0f;
constexpr float BANNER_TAG_WIDTH = 42.0f;
// 8 + 42 + 8 = 58 units: the text starts one pad to the right of the tag.
constexpr float BANNER_TEXT_LEFT = BANNER_PAD + BANNER_TAG_WIDTH + BANNER_PAD;
// The interstitial's text column keeps this far from the panel's sides.
constexpr float INTERSTITIAL_TEXT_INSET = 80.0f;

// A world-sized box: every press lands on it.

// The size, or smaller so that the text fits `width` (canvas units).
float FitSize(std::string_view text, float size, bool bold, float width)
{
    TextStyle style;
    style.size = size;
    style.bold = bold;
    // Text width does not grow exactly in step with font size, so the result is measured again,
    // for at most four rounds. At size 16, a text 250 wide in a width of 200 gives 16 * 200 / 250
    // = 12.8, floored to 12. Size 8 is the floor, even if the text is still too wide there.
    for (int i = 0; i < 4; ++i)
    {
        float w = Renderer::MeasureText(text, style).x;
        if (w <= width || style.size <= 8.0f)
        {
            break;
        }
        style.size = std::max(8.0f, std::floor(style.size * width / w));
    }
    return style.size;
}

// Places a widget by its top-left corner and size, in canvas units from its parent's top-left corner.
void PlaceFromTopLeft(RectTransform& rect, float left, float top, float width, float height)
{
    // Both anchors and the pivot sit at the top-left corner, and y points up in canvas space, so a
    // distance down from the top is negated.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {left, -top};
    rect.sizeDelta = {width, height};
}

// The same placing as PlaceFromTopLeft, as a layout for a widget still to be created.
UiLayout TopLeft(float left, float top, float width, float height)
{
    UiLayout l;
    l.anchorMin = l.anchorMax = l.pivot = {0.0f, 1.0f};
    l.position = {left, -top};
    l.size = {width, height};
    return l;
}

UiText& Label(GameObject& parent, const char* name, const UiLayout& layout, std::string text, float size, Color color,
              bool bold, TextStyle::Align align)
{
    UiText& t = UiBuilder::CreateText(parent, name, layout, std::move(text), size, color, align);
    t.bold = bold;
    // One line only: long texts are made smaller by SetFitted instead of wrapping. The label also
    // takes no presses, so they reach whatever lies behind it.
    t.wrap = false;
    t.verticalAlignment = TextStyle::VerticalAlign::MIDDLE;
    t.raycastTarget = false;
    return t;
}

// The text, at its size or smaller to fit its rectangle's width.
void SetFitted(UiText& label, const std::string& text, float size, float width)
{
    label.text = text;
    // Measured with the label's own weight, so bold has to be set before this call.
    label.fontSize = FitSize(text, size, label.bold, width);
}

// The orange "AD" tag adverts carry, across its parent's rectangle.
RectTransform& Tag(GameObject& parent, const UiLayout& layout, float textSize, float pixelsPerUnitMultiplier)
{
    UiImage& tag = UiBuilder::CreateImage(parent, "Tag", layout, TAG);
    tag.raycastTarget = false;
    tag.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    // The text fills the tag, so a caller that moves or resizes the returned rectangle need not
    // touch the text.
    Label(tag.gameObject(), "Text", UiLayout::Fill(), "AD", textSize, WHITE, true, TextStyle::Align::CENTER);
    return *tag.rectTransform();
}

// Calls SetActive only on a real change, since Sync comes here on each run; a null object is
// ignored.
void SetShown(GameObject* object, bool active)
{
    if (object && object->activeSelf() != active)
    {
        object->SetActive(active);
    }
}
} // namespace

// The widgets of one banner slot. The pointers lead to objects under the canvas and do not own
// them, so Build drops the slots when it makes a new canvas.
struct LocalAdvertisingView::BannerWidgets
{
    GameObject* root = nullptr;
    RectTransform* rect = nullptr;
    RectTransform* tag = nullptr;
    UiText* label = nullptr;
    UiText* unit = nullptr;
};

// The widgets of the single interstitial panel, reused for each interstitial shown; like the
// banner's, the pointers do not own their objects.
struct LocalAdvertisingView::InterstitialWidgets
{
    GameObject* root = nullptr;
    RectTransform* backdrop = nullptr;
    RectTransform* panel = nullptr;
    UiText* unit = nullptr;
    // Fitted to the panel when first shown, so that a run that shows no interstitial never measures them (each
    // size measured opens a font).
    UiText* title = nullptr;
    UiText* body = nullptr;
    UiText* hint = nullptr;
    bool fitted = false;
};

// In screen pixels with y down, centred across the screen. A standard banner is capped at the
// screen's width: one 400 pixels wide on a screen of 1000 starts at x = 300.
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
    // The panel keeps to the viewport while banners and backdrop use the whole screen. For a
    // viewport of 1280 x 720 at the origin and a scale of 1, the panel is 1168 x 608 at (56, 56),
    // and the close button's centre is at (1210, 70). Build uses the same 14 unit offset for the
    // real button, so change both together.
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
    // Input comes before the view is added, because FrameBegin counts on this frame's events
    // having been applied by then.
    InputSystem::Of(runtime);
    runtime.GetOrAddSystem<RenderSystem>();
    LocalAdvertisingView& view = runtime.AddSystem<LocalAdvertisingView>();
    return view;
}

// Constructor and destructor are defined here, where the widget structs are complete, as the
// pointers that own them require.
LocalAdvertisingView::LocalAdvertisingView() = default;

LocalAdvertisingView::~LocalAdvertisingView() = default;

LocalAdvertising* LocalAdvertisingView::Service() const
{
    // The cast gives null for any other advertising service, and Sync then hides the canvas.
    return dynamic_cast<LocalAdvertising*>(runtime().services().Find<AdvertisingService>());
}

void LocalAdvertisingView::FrameBegin()
{
    // The input system, added before this view, has applied the frame's events.
    LocalAdvertising* ads = Service();
    // The back key is asked for last, so on frames without an interstitial UseBackKey is not
    // called at all.
    if (ads && ads->showingInterstitial() && Input::UseBackKey())
    {
        ads->CloseInterstitial();
    }
}

void LocalAdvertisingView::Poll()
{
    // Sync works from the service's current state, so running it from both Poll and Render only
    // picks up what has changed in between.
    Sync();
}

void LocalAdvertisingView::Render()
{
    Sync();
}

void LocalAdvertisingView::Build(Runtime& runtime)
{
    Canvas& canvas = UiBuilder::CreateCanvas(runtime, "Adverts", OVERLAY_ORDER);
    // The canvas outlives scene changes, so adverts stay up and the widget pointers stay usable
    // from one scene to the next.
    runtime.KeepAcrossScenes(canvas.gameObject());
    canvas_ = &canvas.gameObject();
    // Slots left from an earlier canvas point to its widgets, so they go before new ones are made.
    banners_.clear();
    // Banners first, so that the interstitial lies above every one of them.
    bannerLayer_ = &UiBuilder::CreateRect(canvas.gameObject(), "Banners", UiLayout::Fill()).gameObject();

    // The interstitial: an opaque backdrop over the whole screen that takes
    // every press, the panel, and the close button on its corner.
    auto inter = std::make_unique<InterstitialWidgets>();
    inter->root = &UiBuilder::CreateRect(canvas.gameObject(), "Interstitial", UiLayout::Fill()).gameObject();
    UiImage& backdrop = UiBuilder::CreateImage(*inter->root, "Backdrop", UiLayout::Fill(), {}, INK);
    inter->backdrop = backdrop.rectTransform();
    UiImage& panel = UiBuilder::CreateImage(*inter->root, "Panel", UiLayout::Fill(), PANEL, CREAM);
    panel.color = WHITE;
    panel.raycastTarget = false;
    inter->panel = panel.rectTransform();
    GameObject& p = panel.gameObject();
    // The text column, laid out from the panel's top; the last two lines from its bottom.
    auto column = [](float top, float height) {
        UiLayout l;
        l.anchorMin = {0.0f, 1.0f};
        l.anchorMax = {1.0f, 1.0f};
        l.pivot = {0.5f, 1.0f};
        l.position = {0.0f, -top};
        // The anchors span the panel's width, so a negative size insets the column: a panel 1168
        // wide leaves 1168 - 160 = 1008.
        l.size = {-2.0f * INTERSTITIAL_TEXT_INSET, height};
        return l;
    };
    // The pivot is at the top, so `bottom` is the height of the line's upper edge above the
    // panel's bottom: (150, 30) covers 120 to 150.
    auto fromBottom = [](float bottom, float height) {
        UiLayout l;
        l.anchorMin = {0.0f, 0.0f};
        l.anchorMax = {1.0f, 0.0f};
        l.pivot = {0.5f, 1.0f};
        l.position = {0.0f, bottom};
        l.size = {-2.0f * INTERSTITIAL_TEXT_INSET, height};
        return l;
    };
    UiLayout tag = column(90.0f, 64.0f);
    // The tag keeps the column's offset from the top but not its stretching: with both anchors at
    // the centre, the size is taken as it stands, 140 x 64.
    tag.anchorMin = tag.anchorMax = {0.5f, 1.0f};
    tag.size = {140.0f, 64.0f};
    Tag(p, tag, 32.0f, 1.0f / 0.3f);
    inter->title =
        &Label(p, "Title", column(200.0f, 70.0f), INTERSTITIAL_LABEL, 46.0f, INK, true, TextStyle::Align::CENTER);
    inter->body =
        &Label(p, "Body", column(280.0f, 40.0f), INTERSTITIAL_TEXT, 24.0f, SOFT_INK, false, TextStyle::Align::CENTER);
    inter->unit = &Label(p, "Unit", fromBottom(150.0f, 30.0f), {}, 18.0f, SOFT_INK, false, TextStyle::Align::CENTER);
    inter->hint = &Label(p, "Hint", fromBottom(105.0f, 36.0f), CLOSE_HINT, 22.0f, INK, false, TextStyle::Align::CENTER);
    Button& close = UiBuilder::CreateButton(
        p, "Close", UiLayout::At({-14.0f, -14.0f}, {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE}, {1.0f, 1.0f}), CLOSE);
    LocalAdvertisingView* self = this;
    // The service is looked up at each click instead of being captured, so one replaced or removed
    // since Build is handled. The view itself must still be alive then.
    close.onClick.push_back([self] {
        if (LocalAdvertising* ads = self->Service())
        {
            ads->CloseInterstitial();
        }
    });
    // Starts hidden; Sync shows it once the service reports an interstitial.
    inter->root->SetActive(false);
    interstitial_ = std::move(inter);
}

void LocalAdvertisingView::Sync()
{
    Runtime* rt = &runtime();
    LocalAdvertising* ads = Service();
    if (!ads)
    {
        // Without a local service the canvas is hidden, not destroyed, so its widgets can be used
        // again if one is installed later.
        if (GameObject* c = canvas_.get())
        {
            SetShown(c, false);
        }
        return;
    }
    // True on the first run with a service, and again if the canvas object has been destroyed.
    if (!canvas_.get())
    {
        Build(*rt);
    }
    GameObject* canvasObject = canvas_.get();
    SetShown(canvasObject, true);
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    Layout layout = LayoutFor(Screen::size());
    // From screen pixels to the canvas root's local space (y up, centred).
    UiMap toScreen = canvas->RootToScreen(Screen::viewport());
    UiRect root = canvas->rootRect();
    auto place = [&](RectTransform& rect, const RectF& screen) {
        // Two opposite corners are converted and the centre and size taken from them. Corners
        // landing on (-640, 360) and (640, 300) give centre (0, 330) and size 1280 x 60; y changes
        // direction, hence fabs. The centre is relative to the root's, which holds because the
        // parents of the placed widgets fill the canvas.
        Vec2 a = toScreen.Inverse({screen.x, screen.y});
        Vec2 b = toScreen.Inverse({screen.x + screen.width, screen.y + screen.height});
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f} - root.center();
        rect.sizeDelta = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    };

    std::vector<const LocalAdvertising::Banner*> visible = ads->VisibleBanners();
    // Slots are added as needed and never removed. Slot i shows the i-th visible banner, whichever
    // that is now, so hiding one banner can shift others to different slots.
    while (banners_.size() < visible.size())
    {
        auto w = std::make_unique<BannerWidgets>();
        UiImage& panel = UiBuilder::CreateImage(*bannerLayer_, "Banner", UiLayout::Fill(), PANEL, WHITE);
        // Banners let presses through.
        panel.raycastTarget = false;
        panel.pixelsPerUnitMultiplier = 1.0f / 0.3f;
        w->root = &panel.gameObject();
        w->rect = panel.rectTransform();
        w->tag =
            &Tag(panel.gameObject(), TopLeft(BANNER_PAD, BANNER_PAD, BANNER_TAG_WIDTH, BANNER_HEIGHT - 2 * BANNER_PAD),
                 15.0f, 1.0f / 0.3f);
        w->label =
            &Label(panel.gameObject(), "Label", TopLeft(0, 0, 0, 0), {}, 16.0f, INK, true, TextStyle::Align::LEFT);
        w->unit =
            &Label(panel.gameObject(), "Unit", TopLeft(0, 0, 0, 0), {}, 11.0f, SOFT_INK, false, TextStyle::Align::LEFT);
        banners_.push_back(std::move(w));
    }
    // Runs over the slots, not the visible banners, so that surplus slots are hidden.
    for (size_t i = 0; i < banners_.size(); ++i)
    {
        BannerWidgets& w = *banners_[i];
        bool shown = i < visible.size();
        SetShown(w.root, shown);
        if (!shown)
        {
            continue;
        }
        const LocalAdvertising::Banner& b = *visible[i];
        RectF screen = layout.Banner(b.size, b.position);
        place(*w.rect, screen);
        // Back to canvas units, in which the widgets inside the panel are laid out: 1920 pixels at
        // a scale of 1.5 are 1280 units, leaving 1280 - 58 - 8 = 1214 for the text.
        float width = screen.width / layout.scale;
        float textLeft = BANNER_TEXT_LEFT;
        float textWidth = width - BANNER_TEXT_LEFT - BANNER_PAD;
        PlaceFromTopLeft(*w.tag, BANNER_PAD, BANNER_PAD, BANNER_TAG_WIDTH, BANNER_HEIGHT - 2 * BANNER_PAD);
        // A screen-wide strip centres its text; the standard one has no room to spare.
        bool wide = width > STANDARD_BANNER_WIDTH + 1.0f;
        // The one unit of slack above keeps rounding from making a standard banner count as wide.
        // A screen-wide banner on a screen no wider than the standard one is aligned left too.
        TextStyle::Align align = wide ? TextStyle::Align::CENTER : TextStyle::Align::LEFT;
        PlaceFromTopLeft(*w.label->rectTransform(), textLeft, BANNER_HEIGHT * 0.08f, textWidth, BANNER_HEIGHT * 0.5f);
        PlaceFromTopLeft(*w.unit->rectTransform(), textLeft, BANNER_HEIGHT * 0.52f, textWidth, BANNER_HEIGHT * 0.36f);
        w.label->alignment = w.unit->alignment = align;
        if (w.label->text != BANNER_LABEL || w.unit->text != b.unitId || w.label->rectTransform()->width() != textWidth)
        {
            SetFitted(*w.label, BANNER_LABEL, 16.0f, textWidth);
            SetFitted(*w.unit, b.unitId, 11.0f, textWidth);
        }
    }

    const LocalAdvertising::Interstitial* shown = ads->showingInterstitial();
    if (interstitial_)
    {
        InterstitialWidgets& w = *interstitial_;
        // A root still active with nothing showing means the interstitial closed since the last
        // Sync. This has to be tested before SetShown below, which hides the root.
        if (!shown && w.root && w.root->activeSelf())
        {
            // Closed: the next frame drawn lets go of its full-screen pictures.
            if (auto* render = runtime().GetSystem<RenderSystem>())
            {
                render->ReleaseUnusedTextures();
            }
        }
        SetShown(w.root, shown != nullptr);
        if (shown && !w.fitted)
        {
            // In canvas units, so one fitting holds for any window size: with the 1280 reference
            // width, 1280 - 112 - 160 = 1008. The 56 is LayoutFor's margin and must match it.
            float columnWidth =
                static_cast<float>(Screen::REFERENCE_WIDTH) - 2.0f * 56.0f - 2.0f * INTERSTITIAL_TEXT_INSET;
            SetFitted(*w.title, INTERSTITIAL_LABEL, 46.0f, columnWidth);
            SetFitted(*w.body, INTERSTITIAL_TEXT, 24.0f, columnWidth);
            SetFitted(*w.hint, CLOSE_HINT, 22.0f, columnWidth);
            w.fitted = true;
        }
        if (shown)
        {
            // Placed on each Sync while showing, so the widgets follow a change of window size.
            place(*w.backdrop, layout.screen);
            place(*w.panel, layout.interstitialPanel);
            // The unit id can differ from one interstitial to the next, so it is fitted apart from
            // the fixed texts, and only when it changes, to spare the measuring.
            if (w.unit->text != shown->unitId)
            {
                float columnWidth = layout.interstitialPanel.width / layout.scale - 2.0f * INTERSTITIAL_TEXT_INSET;
                SetFitted(*w.unit, shown->unitId, 18.0f, columnWidth);
            }
        }
    }
    // While an interstitial shows, every press is the adverts', also one that misses its widgets.
    canvas->coversScreen = shown != nullptr;
}

} // namespace engine

/*
 * Assembles widget trees from a parent object, a layout and a few settings. Each creator opens a
 * Build scope, makes its object, adds the components and sets their fields and cross references
 * before the scope closes. Composite widgets call the simpler creators for their parts, so Build
 * scopes nest and BeginBuild and EndBuild are called in matching pairs.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine
{
namespace
{
const Color LABEL{1.0f, 1.0f, 1.0f, 1.0f};
const Color FIELD_TEXT{0.12f, 0.12f, 0.16f, 1.0f};
const Color FIELD_PLACEHOLDER{0.45f, 0.45f, 0.5f, 1.0f};

// Objects made between these go live together, configured.
struct Build
{
    explicit Build(Runtime& rt) : runtime(rt)
    {
        runtime.BeginBuild();
    }
    // Runs on every way out of a creator, an exception included, so a begun build is always ended.
    // Copying is deleted because a copy would end the same build twice.
    ~Build()
    {
        runtime.EndBuild();
    }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
    Runtime& runtime;
};

// The child takes its parent's layer and gets its RectTransform here, before the caller adds
// anything else to it.
GameObject& Child(GameObject& parent, std::string name, const UiLayout& layout)
{
    GameObject& o = parent.runtime().CreateObject(std::move(name), &parent);
    o.SetLayer(parent.layer());
    layout.ApplyTo(o.AddComponent<RectTransform>());
    return o;
}
} // namespace

// Both anchors sit on one point, so nothing stretches with the parent and size is the rect's full
// size.
UiLayout UiLayout::At(Vec2 position, Vec2 size, Vec2 anchor)
{
    UiLayout l;
    l.anchorMin = anchor;
    l.anchorMax = anchor;
    l.position = position;
    l.size = size;
    return l;
}

UiLayout UiLayout::Fill(float margin)
{
    UiLayout l;
    l.anchorMin = {0.0f, 0.0f};
    l.anchorMax = {1.0f, 1.0f};
    // With stretched anchors the size is a difference from the parent's: a margin of 8 gives -16
    // on each axis, 8 off each side about a centred pivot.
    l.size = {-2.0f * margin, -2.0f * margin};
    return l;
}

void UiLayout::ApplyTo(RectTransform& rect) const
{
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

Canvas& UiBuilder::CreateCanvas(Runtime& runtime, std::string name, int sortOrder)
{
    Build build(runtime);
    GameObject& o = runtime.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    EventSystem::Of(runtime);
    return canvas;
}

RectTransform& UiBuilder::CreateRect(GameObject& parent, std::string name, const UiLayout& layout)
{
    Build build(parent.runtime());
    // Dereferenced without a test because Child has just added the RectTransform.
    return *Child(parent, std::move(name), layout).GetComponent<RectTransform>();
}

UiImage& UiBuilder::CreateImage(GameObject& parent, std::string name, const UiLayout& layout, std::string sprite,
                                Color color)
{
    Build build(parent.runtime());
    UiImage& image = Child(parent, std::move(name), layout).AddComponent<UiImage>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

UiText& UiBuilder::CreateText(GameObject& parent, std::string name, const UiLayout& layout, std::string text,
                              float fontSize, Color color, TextStyle::Align align)
{
    Build build(parent.runtime());
    UiText& t = Child(parent, std::move(name), layout).AddComponent<UiText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    // Not a parameter: a caller who wants another vertical alignment sets it on the returned text,
    // as CreateInputField does.
    t.verticalAlignment = TextStyle::VerticalAlign::MIDDLE;
    return t;
}

Button& UiBuilder::CreateButton(GameObject& parent, std::string name, const UiLayout& layout, std::string sprite,
                                std::string label, float fontSize)
{
    Build build(parent.runtime());
    GameObject& o = Child(parent, std::move(name), layout);
    UiImage& image = o.AddComponent<UiImage>();
    image.sprite = std::move(sprite);
    Button& button = o.AddComponent<Button>();
    // The state's look goes to the image alone; the label sits on a child object and keeps its own
    // colour.
    button.targetGraphic = &image;
    if (!label.empty())
    {
        UiText& t = CreateText(o, "Text", UiLayout::Fill(8.0f), std::move(label), fontSize, LABEL);
        t.bold = true;
    }
    return button;
}

Toggle& UiBuilder::CreateToggle(GameObject& parent, std::string name, const UiLayout& layout, std::string boxSprite,
                                std::string checkSprite, std::string label, float fontSize)
{
    Build build(parent.runtime());
    GameObject& o = Child(parent, std::move(name), layout);
    // The box is a square as high as the layout: 300 by 50 gives a side of 50. A height of zero or
    // less, as in a layout stretched by its anchors, gives no usable side, so 60 is taken.
    const float side = layout.size.y > 0.0f ? layout.size.y : 60.0f;
    // Anchored at the middle of the left edge and moved in by half a side: with a side of 50 and a
    // centred pivot, the box covers x from 0 to 50.
    UiLayout boxAt = UiLayout::At({side * 0.5f, 0.0f}, {side, side}, {0.0f, 0.5f});
    UiImage& box = CreateImage(o, "Background", boxAt, std::move(boxSprite));
    // A child of the box, so it moves along with it. For a side of 50 the margin is 6, leaving a
    // mark 38 wide.
    UiImage& check = CreateImage(box.gameObject(), "Checkmark", UiLayout::Fill(side * 0.12f), std::move(checkSprite));
    check.raycastTarget = false;
    Toggle& toggle = o.AddComponent<Toggle>();
    // Two graphics with separate jobs: the box shows the pressed, hovered or disabled look, while
    // the check is switched on and off with the value.
    toggle.targetGraphic = &box;
    toggle.graphic = &check;
    // The value is already off; the call is made because Set also applies it to the graphic, which
    // hides the check mark without calling listeners.
    toggle.SetIsOnWithoutNotify(false);
    if (!label.empty())
    {
        UiLayout labelAt;
        labelAt.anchorMin = {0.0f, 0.0f};
        labelAt.anchorMax = {1.0f, 1.0f};
        labelAt.pivot = {0.0f, 0.5f};
        // The label starts 16 past the box and ends at the right edge: with a side of 50 its left
        // pivot goes to 66 and its width is the parent's less 66.
        labelAt.position = {side + 16.0f, 0.0f};
        labelAt.size = {-(side + 16.0f), 0.0f};
        UiText& t = CreateText(o, "Label", labelAt, std::move(label), fontSize, LABEL, TextStyle::Align::LEFT);
        // The label is part of the switch: a tap on it flips it too.
        t.raycastTarget = true;
    }
    return toggle;
}

InputField& UiBuilder::CreateInputField(GameObject& parent, std::string name, const UiLayout& layout,
                                        std::string sprite, std::string placeholder, float fontSize,
                                        InputField::LineType lineType)
{
    Build build(parent.runtime());
    GameObject& o = Child(parent, std::move(name), layout);
    UiImage& image = o.AddComponent<UiImage>();
    image.sprite = std::move(sprite);
    InputField& field = o.AddComponent<InputField>();
    field.lineType = lineType;
    field.targetGraphic = &image;
    const bool multi = lineType == InputField::LineType::MULTI_LINE;
    UiLayout inner = UiLayout::Fill(0.0f);
    // Leaves 20 free at the left and right and 12 above and below, about a centred pivot.
    inner.size = {-40.0f, -24.0f};
    // The first pass makes the placeholder and the second the typed text, with the same rect and
    // settings so that both start at the same spot. The placeholder string is moved from in the
    // first pass only.
    for (int i = 0; i < 2; ++i)
    {
        UiText& t = CreateText(o, i == 0 ? "Placeholder" : "Text", inner, i == 0 ? std::move(placeholder) : "",
                               fontSize, i == 0 ? FIELD_PLACEHOLDER : FIELD_TEXT, TextStyle::Align::LEFT);
        t.verticalAlignment = multi ? TextStyle::VerticalAlign::TOP : TextStyle::VerticalAlign::MIDDLE;
        // Only a multi-line field wraps; a single line keeps running on and is clipped to the
        // rect.
        t.wrap = multi;
        t.clip = true;
        if (i == 0)
        {
            field.placeholder = &t;
        }
        else
        {
            field.textComponent = &t;
        }
    }
    // Comes after the loop, when both texts are attached to the field.
    field.SetTextWithoutNotify("");
    return field;
}

ScrollView& UiBuilder::CreateScrollView(GameObject& parent, std::string name, const UiLayout& layout, Vec2 contentSize,
                                        bool horizontal, bool vertical, std::string backgroundSprite,
                                        Color backgroundColor)
{
    Build build(parent.runtime());
    GameObject& o = Child(parent, std::move(name), layout);
    UiImage& background = o.AddComponent<UiImage>();
    background.sprite = std::move(backgroundSprite);
    // Tests the component's sprite, not the parameter, which has just been moved from. The given
    // colour applies only without a sprite; a sprite is drawn with white.
    background.color = background.sprite.empty() ? backgroundColor : Color::White();
    GameObject& viewport = Child(o, "Viewport", UiLayout::Fill(0.0f));
    viewport.AddComponent<RectMask>();
    UiLayout contentAt;
    // Anchors and pivot share the corner (0, 1), so at position zero that corner of the content
    // lies on the same corner of the viewport, and contentSize is its full size.
    contentAt.anchorMin = {0.0f, 1.0f};
    contentAt.anchorMax = {0.0f, 1.0f};
    contentAt.pivot = {0.0f, 1.0f};
    contentAt.size = contentSize;
    GameObject& content = Child(viewport, "Content", contentAt);
    ScrollView& view = o.AddComponent<ScrollView>();
    view.viewport = viewport.GetComponent<RectTransform>();
    // Whatever is to scroll belongs under this object, not under the view itself, since the mask
    // sits on the viewport between them.
    view.content = content.GetComponent<RectTransform>();
    view.horizontal = horizontal;
    view.vertical = vertical;
    return view;
}

} // namespace engine

// Canvases drawn offscreen: the canvas fills the letterboxed viewport,
// widgets draw in hierarchy order, scroll views clip their content, canvas
// groups fade, disabled widgets are greyed, higher canvases draw on top.
// The last test renders a small panel of every widget to a PNG.
#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/ui/ui_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

using engine::Color;
using engine::UiBuilder;
using engine::UiImage;
using engine::UiLayout;
using engine::Vec2;
using ui_testing::UiFixture;

constexpr uint32_t Rgb(int r, int g, int b)
{
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
constexpr uint32_t RED = Rgb(255, 0, 0);
constexpr uint32_t GREEN = Rgb(0, 255, 0);
constexpr uint32_t BLUE = Rgb(0, 0, 255);
constexpr Color RED_C{1, 0, 0, 1};
constexpr Color GREEN_C{0, 1, 0, 1};
constexpr Color BLUE_C{0, 0, 1, 1};

class CanvasDrawTest : public UiFixture
{
  protected:
    void Target(int width, int height)
    {
        target = std::make_unique<engine::OffscreenTarget>(width, height);
        ASSERT_TRUE(target->ok());
        render = &rt.GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(target.get());
        engine::Camera::main()->backgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    }
    ~CanvasDrawTest() override
    {
        if (render)
        {
            render->SetTarget(nullptr);
        }
    }
    uint32_t Px(int x, int y)
    {
        return target->PixelAt(x, y) & 0xffffffu;
    }

    std::unique_ptr<engine::OffscreenTarget> target;
    engine::RenderSystem* render = nullptr;
};

TEST_F(CanvasDrawTest, TheCanvasCoversTheWholeScreenWithCornersAtItsCorners)
{
    Target(1600, 720); // a 16:9 view at x 160..1440, wider screen around it
    UiBuilder::CreateImage(root(), "Back", UiLayout::Fill(), "", RED_C);
    UiBuilder::CreateImage(root(), "Corner", UiLayout::At({-70, -45}, {100, 50}, {1, 1}), "", GREEN_C);
    UiBuilder::CreateImage(root(), "Middle", UiLayout::At({0, 0}, {100, 100}), "", BLUE_C);
    Frame();
    EXPECT_EQ(Px(2, 360), RED) << "what stretches reaches the screen's edge";
    EXPECT_EQ(Px(1597, 360), RED);
    // The corner widget: 20 in from the screen's top-right corner (x 1480..1580, y 20..70).
    EXPECT_EQ(Px(1481, 21), GREEN);
    EXPECT_EQ(Px(1578, 68), GREEN);
    EXPECT_EQ(Px(1478, 45), RED);
    EXPECT_EQ(Px(1582, 45), RED);
    // The middle stays over the middle of the view.
    EXPECT_EQ(Px(800, 360), BLUE);
    EXPECT_EQ(Px(748, 360), RED);
    EXPECT_EQ(Px(852, 360), RED);
}

TEST_F(CanvasDrawTest, AScrollViewClipsItsContentAndItsHits)
{
    Target(1280, 720);
    UiBuilder::CreateImage(root(), "Back", UiLayout::Fill(), "", RED_C);
    // A 200 × 200 view at the centre (540..740 across, 260..460 down) over content 200 × 600.
    engine::ScrollView& view =
        UiBuilder::CreateScrollView(root(), "View", UiLayout::At({}, {200, 200}), {200, 600}, false, true);
    UiBuilder::CreateImage(view.content->gameObject(), "Item", UiLayout::Fill(), "", BLUE_C);
    Frame();
    EXPECT_EQ(Px(640, 262), BLUE);
    EXPECT_EQ(Px(640, 458), BLUE);
    EXPECT_EQ(Px(640, 462), RED) << "content below the view is clipped";
    EXPECT_EQ(Px(640, 258), RED);
}

TEST_F(CanvasDrawTest, GroupsFadeAndDisabledButtonsGreyOut)
{
    Target(1280, 720);
    UiBuilder::CreateImage(root(), "Back", UiLayout::Fill(), "", RED_C);
    engine::Button& off = UiBuilder::CreateButton(root(), "Off", UiLayout::At({-200, 0}, {100, 100}), "");
    off.SetInteractable(false);
    UiImage& faded = UiBuilder::CreateImage(root(), "Faded", UiLayout::At({200, 0}, {100, 100}), "", GREEN_C);
    faded.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.0f;
    Frame();
    // White at 0.78 grey and half alpha over red.
    const uint32_t grey = Px(440, 360);
    EXPECT_NEAR(static_cast<int>((grey >> 16) & 0xff), 227, 3);
    EXPECT_NEAR(static_cast<int>((grey >> 8) & 0xff), 99, 3);
    EXPECT_NEAR(static_cast<int>(grey & 0xff), 99, 3);
    EXPECT_EQ(Px(840, 360), RED) << "a fully faded group draws nothing";
    off.SetInteractable(true);
    Frame();
    EXPECT_EQ(Px(440, 360), Rgb(255, 255, 255));
}

TEST_F(CanvasDrawTest, AHigherCanvasDrawsOnTop)
{
    Target(1280, 720);
    engine::Canvas& low = UiBuilder::CreateCanvas(rt, "Low", -1);
    UiBuilder::CreateImage(low.gameObject(), "Blue", UiLayout::Fill(), "", BLUE_C);
    UiBuilder::CreateImage(root(), "Green", UiLayout::At({}, {100, 100}), "", GREEN_C);
    Frame();
    EXPECT_EQ(Px(640, 360), GREEN);
    EXPECT_EQ(Px(100, 100), BLUE);
    low.sortOrder = 3;
    Frame(2);
    EXPECT_EQ(Px(640, 360), BLUE);
}

// Renders the widgets together, with the game's art, to a PNG for a look.
TEST_F(CanvasDrawTest, APanelOfEveryWidgetRendersToAPicture)
{
    Target(1280, 720);
    engine::GameObject& r = root();
    UiImage& veil = UiBuilder::CreateImage(r, "Veil", UiLayout::Fill(), "", {0.05f, 0.08f, 0.15f, 1.0f});
    (void)veil;
    UiImage& panel = UiBuilder::CreateImage(r, "Panel", UiLayout::At({0, 0}, {1180, 640}), "UI/Panel");
    engine::GameObject& p = panel.gameObject();
    UiBuilder::CreateText(p, "Title", UiLayout::At({0, -60}, {1000, 70}, {0.5f, 1.0f}), "Widgets", 48.0f,
                          {0.25f, 0.16f, 0.08f, 1.0f})
        .bold = true;

    // Buttons: a wide one, a disabled one, a round icon button.
    UiBuilder::CreateButton(p, "Play", UiLayout::At({190, -170}, {260, 100}, {0, 1}), "UI/ButtonWideGreen", "Play", 34);
    engine::Button& locked = UiBuilder::CreateButton(p, "Locked", UiLayout::At({190, -290}, {260, 100}, {0, 1}),
                                                     "UI/ButtonWideBlue", "Locked", 34);
    locked.SetInteractable(false);
    UiBuilder::CreateButton(p, "Pause", UiLayout::At({380, -170}, {100, 100}, {0, 1}), "UI/ButtonPause");

    // A toggle on, a toggle off.
    engine::Toggle& on = UiBuilder::CreateToggle(p, "Sound", UiLayout::At({220, -400}, {320, 64}, {0, 1}),
                                                 "UI/PanelDark", "UI/Check", "Sound", 30);
    on.SetIsOnWithoutNotify(true);
    engine::Toggle& off = UiBuilder::CreateToggle(p, "Hints", UiLayout::At({220, -480}, {320, 64}, {0, 1}),
                                                  "UI/PanelDark", "UI/Check", "Do not show again", 30);
    for (engine::Toggle* t : {&on, &off})
    {
        t->transform().Find("Label")->gameObject().GetComponent<engine::UiText>()->color = {0.25f, 0.16f, 0.08f, 1};
    }

    // A name field with text and a multi-line field with a level's text, focused with a selection.
    engine::InputField& name = UiBuilder::CreateInputField(p, "Name", UiLayout::At({690, -170}, {360, 80}, {0, 1}),
                                                           "UI/PanelDark", "File name", 30);
    name.textComponent->color = {1, 1, 1, 1};
    name.SetTextWithoutNotify("my level");
    engine::InputField& json =
        UiBuilder::CreateInputField(p, "Json", UiLayout::At({690, -400}, {360, 300}, {0, 1}), "UI/Card",
                                    "Paste a level here", 20, engine::InputField::LineType::MULTI_LINE);
    json.SetTextWithoutNotify("{\"backgroundId\":1,\"background\":\"Background/Level1/lv1\",\"objects\":[{\"path\":"
                              "\"Traps/Spike\",\"pos\":{\"x\":1.5,\"y\":-2.0,\"z\":0.0},\"rot\":{\"x\":0.0,\"y\":"
                              "180.0,\"z\":0.0},\"scale\":{\"x\":1.0,\"y\":1.0,\"z\":1.0}}]}");
    Frame();
    json.ActivateInputField();
    json.SetSelection(18, 52);

    // A horizontal scroll view of level cards, scrolled a little.
    engine::ScrollView& list = UiBuilder::CreateScrollView(p, "Levels", UiLayout::At({1010, -340}, {260, 420}, {0, 1}),
                                                           {960, 420}, true, false, "", {0, 0, 0, 0.25f});
    for (int i = 0; i < 6; ++i)
    {
        engine::Button& card = UiBuilder::CreateButton(list.content->gameObject(), "Card" + std::to_string(i),
                                                       UiLayout::At({80.0f + 160.0f * i, -110}, {140, 180}, {0, 1}),
                                                       "UI/ButtonWideOrange", std::to_string(i + 1), 48);
        (void)card;
        UiBuilder::CreateImage(list.content->gameObject(), "Star" + std::to_string(i),
                               UiLayout::At({80.0f + 160.0f * i, -270}, {96, 96}, {0, 1}),
                               i < 3 ? "UI/StarFilled" : "UI/StarEmpty");
    }
    list.SetHorizontalNormalizedPosition(0.15f);
    Frame();

    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "ui_widgets.png";
    ASSERT_TRUE(target->SavePng(out));
    std::cout << "[ picture  ] " << out.string() << "\n";
    EXPECT_GT(render->renderer()->stats().texts, 8);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    // The cards stop at the scroll view's right edge (panel x 1140, screen 1190): the panel shows beyond it.
    EXPECT_EQ(Px(1195, 250), Px(1195, 600));
}

} // namespace

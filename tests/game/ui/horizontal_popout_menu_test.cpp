// The pop-out menu: set open in the scene it folds to a square at start,
// easing and then snapping; a tap opens it again with the open picture; a
// drag that starts on it stays with it.
#include "game/ui/horizontal_popout_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{
using engine::UiBuilder;
using engine::UiLayout;

TEST(HorizontalPopoutMenuTest, SetOpenItFoldsAtStartAndATapOpensItAgain)
{
    testing_support::AppHarness h;
    engine::Canvas& canvas = UiBuilder::CreateCanvas(h.runtime(), "Canvas");
    // A view behind the menu, to see that drags on the menu never reach it.
    engine::ScrollView& behind =
        UiBuilder::CreateScrollView(canvas.gameObject(), "Behind", UiLayout::Fill(), {1280, 4000}, false, true);
    behind.SetVerticalNormalizedPosition(0.5f);
    UiLayout panelAt = UiLayout::At({-100, -100}, {300, 60}, {1, 1});
    panelAt.pivot = {1.0f, 0.5f};
    engine::UiImage& panel = UiBuilder::CreateImage(canvas.gameObject(), "Panel", panelAt, "UI/PanelDark");
    engine::UiImage& button =
        UiBuilder::CreateImage(canvas.gameObject(), "Button", UiLayout::At({-130, -100}, {60, 60}, {1, 1}), "Open");
    engine::UiImage& icon = UiBuilder::CreateImage(button.gameObject(), "Icon", UiLayout::At({4, 2}, {30, 30}), "Icon");
    auto& menu = button.gameObject().AddComponent<game::HorizontalPopoutMenu>();
    menu.enableSprite = "Open";
    menu.disableSprite = "Closed";
    menu.targetGraphic = &button;
    menu.iconGraphic = &icon;
    menu.content = panel.rectTransform();
    menu.iconOffset = {0.0f, 6.0f, 0.0f};
    menu.isOn = true;

    h.Step();
    EXPECT_FLOAT_EQ(menu.width, 300.0f);
    EXPECT_FALSE(menu.isOn);
    EXPECT_EQ(button.sprite, "Closed");
    EXPECT_FLOAT_EQ(icon.rectTransform()->anchoredPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(icon.rectTransform()->anchoredPosition.y, 8.0f) << "shifted while closed";
    float last = panel.rectTransform()->width();
    int frames = 1;
    while (menu.isToggling && frames < 200)
    {
        h.Step();
        ++frames;
        const float w = panel.rectTransform()->width();
        EXPECT_LT(w, last);
        if (menu.isToggling)
        {
            // An ease-out: a sixth of what is left each 1/60 s, never a jump to the end.
            EXPECT_NEAR(last - w, (last - 60.0f) * (10.0f / 60.0f), 1e-3f);
            EXPECT_GT(w - 60.0f, 10.0f * (1.0f - 10.0f / 60.0f) - 1e-3f);
        }
        last = w;
    }
    EXPECT_FLOAT_EQ(panel.rectTransform()->width(), 60.0f) << "snapped once within 10";
    EXPECT_FLOAT_EQ(panel.rectTransform()->height(), 60.0f);
    EXPECT_GT(frames, 10);

    h.ClickWidget(button.gameObject());
    h.Step(2);
    EXPECT_TRUE(menu.isOn);
    EXPECT_EQ(button.sprite, "Open");
    EXPECT_FLOAT_EQ(icon.rectTransform()->anchoredPosition.y, 2.0f);
    h.Step(60);
    EXPECT_FALSE(menu.isToggling);
    EXPECT_FLOAT_EQ(panel.rectTransform()->width(), 300.0f);

    // A drag from the button writes "Drag" and leaves the view behind where it was.
    h.log().Clear();
    const engine::RectF r = button.rectTransform()->screenRect();
    const engine::Vec2 from{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    auto& input = engine::ScriptedInput::Of(h.runtime());
    const long f = engine::Time::frameCount();
    input.Press(0, from, f);
    input.Move(0, {from.x, from.y + 100.0f}, f + 1);
    input.Move(0, {from.x, from.y + 200.0f}, f + 2);
    input.Release(0, f + 3);
    h.Step(4);
    EXPECT_GE(h.log().Count("Drag"), 1);
    EXPECT_FLOAT_EQ(behind.verticalNormalizedPosition(), 0.5f);
    EXPECT_TRUE(menu.isOn) << "a drag is no tap";
}

} // namespace

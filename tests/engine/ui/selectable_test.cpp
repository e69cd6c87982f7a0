// The looks of a selectable's states on its target graphic: a colour tint
// (pressed, highlighted under the mouse, greyed when disabled) or a sprite
// swap (an unearned star is a star that is not interactable).
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

#include <functional>

namespace
{

using engine::Selectable;
using engine::UiBuilder;
using engine::UiImage;
using engine::UiLayout;
using State = engine::Selectable::State;
using ui_testing::ScreenOf;
using ui_testing::UiFixture;

class SelectableTest : public UiFixture
{
};

TEST_F(SelectableTest, TheTintFollowsTheState)
{
    engine::Button& b = UiBuilder::CreateButton(root(), "B", UiLayout::At({0, 0}, {200, 100}), "UI/ButtonWideGreen");
    UiImage& image = *b.gameObject().GetComponent<UiImage>();
    image.color = {1.0f, 0.5f, 1.0f, 1.0f}; // the game's own colour stays apart from the tint
    Frame();
    EXPECT_EQ(b.currentState(), State::NORMAL);
    EXPECT_EQ(image.drawColor(), image.color);

    MouseMove(ScreenOf({0, 0}));
    EXPECT_EQ(b.currentState(), State::HIGHLIGHTED);
    MouseDown(ScreenOf({0, 0}));
    EXPECT_EQ(b.currentState(), State::PRESSED);
    EXPECT_EQ(image.stateTint(), b.colors.pressedColor);
    MouseUp(ScreenOf({0, 0}));
    MouseMove(ScreenOf({400, 0}));
    EXPECT_EQ(b.currentState(), State::NORMAL);

    // Shown at once, with no frame in between.
    b.SetInteractable(false);
    EXPECT_EQ(image.stateTint(), b.colors.disabledColor);
    EXPECT_FLOAT_EQ(image.drawColor().g, 0.5f * b.colors.disabledColor.g);
    EXPECT_EQ(image.color, (engine::Color{1.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(SelectableTest, AnUnearnedStarShowsTheDisabledSprite)
{
    // The level-complete dialog's stars: earned ones are interactable.
    UiImage& image = UiBuilder::CreateImage(root(), "Star", UiLayout::At({0, 0}, {96, 96}), "UI/StarFilled");
    Selectable& star = image.gameObject().AddComponent<Selectable>();
    star.transition = Selectable::Transition::SPRITE_SWAP;
    star.spriteState.disabledSprite = "UI/StarEmpty";
    Frame();
    EXPECT_EQ(image.activeSprite(), "UI/StarFilled");
    star.SetInteractable(false);
    Frame();
    EXPECT_EQ(image.activeSprite(), "UI/StarEmpty");
    EXPECT_EQ(image.sprite, "UI/StarFilled") << "the image's own sprite is kept";
    EXPECT_EQ(image.drawColor(), image.color) << "a sprite swap does not tint";
    star.SetInteractable(true);
    Frame();
    EXPECT_EQ(image.activeSprite(), "UI/StarFilled");
}

TEST_F(SelectableTest, ALockedCanvasGroupDisablesEverythingBelow)
{
    engine::Button& b = UiBuilder::CreateButton(root(), "B", UiLayout::At({0, 0}, {200, 100}), "");
    EXPECT_TRUE(b.IsInteractable());
    UiImage& image = *b.gameObject().GetComponent<UiImage>();
    engine::CanvasGroup& group = root().AddComponent<engine::CanvasGroup>();
    // Each change of the group shows below at once, with no frame in between.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool interactable;
    } steps[] = {
        {"locked", [&] { group.SetInteractable(false); }, false},
        {"the group turned off", [&] { group.SetEnabled(false); }, true},
        {"on again, still locked", [&] { group.SetEnabled(true); }, false},
        {"freed", [&] { group.SetInteractable(true); }, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(b.IsInteractable(), step.interactable);
        EXPECT_EQ(image.stateTint(), step.interactable ? b.colors.normalColor : b.colors.disabledColor);
    }
    group.SetInteractable(false);
    EXPECT_EQ(b.currentState(), State::DISABLED);
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.IsInteractable());
    // A button that goes live under the locked group looks locked from the start.
    engine::Button& late = UiBuilder::CreateButton(root(), "Late", UiLayout::At({0, 200}, {200, 100}), "");
    EXPECT_EQ(late.gameObject().GetComponent<UiImage>()->stateTint(), late.colors.disabledColor);
}

} // namespace

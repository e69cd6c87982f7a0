// The looks of a selectable's states on its target graphic: a colour tint
// (pressed, highlighted under the mouse, greyed when disabled) or a sprite
// swap (an unearned star is a star that is not interactable).
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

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

    b.interactable = false;
    b.UpdateLook();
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
    star.interactable = false;
    Frame();
    EXPECT_EQ(image.activeSprite(), "UI/StarEmpty");
    EXPECT_EQ(image.sprite, "UI/StarFilled") << "the image's own sprite is kept";
    EXPECT_EQ(image.drawColor(), image.color) << "a sprite swap does not tint";
    star.interactable = true;
    Frame();
    EXPECT_EQ(image.activeSprite(), "UI/StarFilled");
}

TEST_F(SelectableTest, ALockedCanvasGroupDisablesEverythingBelow)
{
    engine::Button& b = UiBuilder::CreateButton(root(), "B", UiLayout::At({0, 0}, {200, 100}), "");
    EXPECT_TRUE(b.IsInteractable());
    root().AddComponent<engine::CanvasGroup>().interactable = false;
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_EQ(b.currentState(), State::DISABLED);
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.IsInteractable());
}

} // namespace

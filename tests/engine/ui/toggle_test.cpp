// Toggles flip on a click and report it; a group keeps at most one on
// (exactly one unless it may switch off); the check mark shows the value.
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

#include <vector>

namespace
{

using engine::Toggle;
using engine::ToggleGroup;
using engine::UiBuilder;
using engine::UiLayout;
using ui_testing::ScreenOf;
using ui_testing::UiFixture;

class ToggleTest : public UiFixture
{
  protected:
    // Builds one toggle under the canvas, with its name as label text, and subscribes a listener
    // that writes "name on" or "name off" to `heard`.
    Toggle& Make(const std::string& name, float y)
    {
        Toggle& t = UiBuilder::CreateToggle(root(), name, UiLayout::At({0, y}, {300, 60}), "", "", name);
        t.onValueChanged.push_back(
            [this, &t](bool on) { heard.push_back(t.gameObject().name() + (on ? " on" : " off")); });
        return t;
    }
    // Reports of all toggles in the order they came, so a test can check who was told first.
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, AClickOnTheBoxOrTheLabelFlipsIt)
{
    Toggle& sound = Make("Sound", 0);
    Frame();
    EXPECT_FALSE(sound.isOn());
    EXPECT_FALSE(sound.graphic->enabled()) << "no check mark while off";
    // Canvas point (-120, 0) is screen pixel (520, 360). The tap takes two frames, finger down and
    // finger up.
    Tap(ScreenOf({-120, 0})); // the box at the left
    EXPECT_TRUE(sound.isOn());
    EXPECT_TRUE(sound.graphic->enabled());
    Tap(ScreenOf({50, 0})); // the label
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"Sound on", "Sound off"}));

    // The value and the check mark change, but `heard` keeps just the two entries of the taps.
    sound.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(sound.graphic->enabled());
    EXPECT_EQ(heard.size(), 2u) << "the silent setter tells no one";
    sound.SetInteractable(false);
    Tap(ScreenOf({-120, 0}));
    EXPECT_TRUE(sound.isOn()) << "not interactable: a click changes nothing";
}

TEST_F(ToggleTest, AGroupKeepsOneOn)
{
    Toggle& a = Make("A", 100);
    Toggle& b = Make("B", 0);
    Toggle& c = Make("C", -100);
    ToggleGroup& group = root().AddComponent<ToggleGroup>();
    // A is on before it joins, set silently, so the group starts with one toggle on and `heard`
    // starts empty.
    a.SetIsOnWithoutNotify(true);
    for (Toggle* t : {&a, &b, &c})
    {
        t->SetGroup(&group);
    }
    Frame();
    Tap(ScreenOf({-120, 0})); // B
    EXPECT_EQ(heard, (std::vector<std::string>{"A off", "B on"})) << "the others go off first";
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&b}));
    heard.clear();
    // With `allowSwitchOff` at its default, the click that would leave the group empty is refused,
    // and the listener hears nothing.
    Tap(ScreenOf({-120, 0})); // B again: the last one on stays on
    EXPECT_TRUE(b.isOn());
    EXPECT_TRUE(heard.empty());

    group.allowSwitchOff = true;
    Tap(ScreenOf({-120, 0}));
    EXPECT_FALSE(group.AnyTogglesOn());
    c.SetIsOn(true);
    // Unlike the silent setter, this reports the change, which gives the last entry, "C off".
    group.SetAllTogglesOff();
    EXPECT_FALSE(c.isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"B off", "C on", "C off"}));
}

TEST_F(ToggleTest, JoiningAGroupWithAToggleOnTurnsTheOthersOff)
{
    Toggle& a = Make("A", 100);
    Toggle& b = Make("B", 0);
    ToggleGroup& group = root().AddComponent<ToggleGroup>();
    a.SetIsOn(true);
    a.SetGroup(&group);
    // B is not in the group yet, so both toggles are on for a moment; the conflict is settled in
    // `SetGroup`, in favour of the one that joins.
    b.SetIsOn(true);
    b.SetGroup(&group);
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // A was already turned off, so B is the one toggle the group could still list. The frame lets
    // the destruction finish before the group is asked.
    rt.Destroy(&b.gameObject());
    Frame();
    EXPECT_TRUE(group.ActiveToggles().empty()) << "a destroyed toggle leaves the group";
}

} // namespace

// Tabs: one group shows one page, the active tab's backing and icon.
#include "game/ui/tab.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_image.h"
#include "game/ui/tab_group.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::AppHarness;

// Builds tabs by hand in a headless runtime, switches between them, and checks what the switch
// left on the objects. Make wires one tab to a page, a backing image and an icon, and ties it to
// the fixture's single group. Activation goes in through the tab or straight through the group,
// and ExpectActive reads the result back from the page and the two images. Because a fixture's
// tabs share that group, choosing one must also turn off the one chosen before.
class TabTest : public ::testing::Test
{
  protected:
    // References into objects of the harness's runtime, so a Parts is good only as long as h
    // lives.
    struct Parts
    {
        game::Tab& tab;
        engine::GameObject& page;
        engine::UiImage& backing;
        engine::UiImage& icon;
    };
    Parts Make(const std::string& name)
    {
        engine::Runtime& rt = h.runtime();
        engine::GameObject& head = rt.CreateObject(name);
        auto& backing = rt.CreateObject("Backing", &head).AddComponent<engine::UiImage>();
        auto& icon = rt.CreateObject("Icon", &head).AddComponent<engine::UiImage>();
        engine::GameObject& page = rt.CreateObject(name + "Page");
        auto& tab = head.AddComponent<game::Tab>();
        tab.group = &group;
        tab.content = &page;
        tab.tabImage = &backing;
        tab.tabIcon = &icon;
        // Each tab gets its own pair of names, such as "UI/GemsOn" and "UI/GemsOff", so a tab that
        // took another's sprite fails the check.
        tab.enableSprite = "UI/" + name + "On";
        tab.disableSprite = "UI/" + name + "Off";
        // As a scene lays the tabs out before one is chosen: pages hidden, heads inactive.
        tab.Disable();
        return {tab, page, backing, icon};
    }
    static void ExpectActive(const Parts& p, bool active)
    {
        EXPECT_EQ(p.page.activeSelf(), active) << p.tab.gameObject().name();
        EXPECT_EQ(p.backing.enabled(), active) << p.tab.gameObject().name();
        EXPECT_EQ(p.icon.sprite, active ? p.tab.enableSprite : p.tab.disableSprite) << p.tab.gameObject().name();
    }

    AppHarness h;
    // Must stay below h: members are built in the order they are declared, and this one already
    // asks h for its runtime.
    game::TabGroup& group = h.runtime().CreateObject("Tabs").AddComponent<game::TabGroup>();
};

TEST_F(TabTest, ActivatingATabShowsItsPageAndLookAndHidesTheOthers)
{
    Parts gems = Make("Gems");
    Parts players = Make("Players");
    EXPECT_EQ(group.activeTab(), nullptr) << "no tab until one is chosen";

    gems.tab.Active();
    EXPECT_EQ(group.activeTab(), &gems.tab);
    ExpectActive(gems, true);
    ExpectActive(players, false);

    players.tab.Active();
    EXPECT_EQ(group.activeTab(), &players.tab);
    ExpectActive(gems, false);
    ExpectActive(players, true);
}

TEST_F(TabTest, ActivatingTheActiveTabWritesTheLogLinesAndChangesNothing)
{
    Parts gems = Make("Gems");
    Parts players = Make("Players");
    gems.tab.Active();
    // Drops the lines of the first activation, so the count below covers only the second call.
    h.log().Clear();
    // Hidden behind the group's back: a second Active must not show it again.
    gems.page.SetActive(false);

    gems.tab.Active();
    EXPECT_EQ(h.log().Count("Active tab Gems"), 2) << "one line from the tab, one from the group\n" << h.log().Dump();
    EXPECT_FALSE(gems.page.activeSelf());
    EXPECT_EQ(group.activeTab(), &gems.tab);
    ExpectActive(players, false);

    // Skips the tab's own method. Its log line is then missing, but the page and images still
    // change, so the switching is the group's work.
    group.Active(&players.tab);
    EXPECT_EQ(h.log().Count("Active tab Players"), 1) << "the group alone";
    ExpectActive(players, true);
}

} // namespace

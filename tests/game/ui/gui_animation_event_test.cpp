// The relay runs the action set for each animation event it hears, by the
// names the animation's events call.
#include "game/ui/gui_animation_event.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{

TEST(GUIAnimationEventTest, OpenAndCloseEventsRunTheirOwnActionAndNothingWhenUnset)
{
    testing_support::AppHarness h;
    auto& relay = h.runtime().CreateObject("Room").AddComponent<game::GUIAnimationEvent>();
    EXPECT_TRUE(relay.Call("OnOpen")) << "published for the animation's events";
    EXPECT_TRUE(relay.Call("OnClose"));

    int opened = 0, closed = 0;
    relay.onOpenEvt = [&] { ++opened; };
    relay.Call("OnOpen");
    relay.Call("OnClose");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);
    relay.onCloseEvt = [&] { ++closed; };
    relay.OnClose();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

} // namespace

// A character whose template forgot its animator says so when it starts, instead of silently never animating.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/player/player_controller.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{

TEST(PlayerTemplateFieldsTest, ACharacterWithoutItsAnimatorIsReportedAtItsStart)
{
    testing_support::AppHarness h;
    engine::GameObject* character = h.runtime().templates().Instantiate("Players/Player0");
    ASSERT_NE(character, nullptr);
    auto* pc = character->GetComponent<game::PlayerController>();
    ASSERT_NE(pc, nullptr);
    // Cleared before the first step, because the check runs when the object starts, not when it is
    // instantiated.
    pc->anim = nullptr;
    // With assertions on, the step must die in a child process. With NDEBUG it runs in this
    // process and carries on, which is why the log can be read below.
    EXPECT_DEBUG_DEATH(h.Step(), "required field");
#ifdef NDEBUG
    EXPECT_EQ(h.log().Count("\"" + character->name() +
                            "\": PlayerController needs 'anim', which its template did "
                            "not set"),
              1)
        << h.log().Dump();
    EXPECT_EQ(h.log().ErrorCount(), 1) << "its body and its probes are set";
#endif
}

} // namespace

// A template that forgot a field its behaviour needs says so when the object starts, instead of the object
// silently never animating or moving: one error line naming the object, the behaviour and the field (a debug
// build stops there).
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/moving_object.h"
#include "game/objects/moving_trap.h"
#include "game/player/player_controller.h"
#include "tests/support/app_harness.h"

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace
{

struct Case
{
    const char* name;
    const char* templatePath;
    const char* line; // after the object's quoted name
    std::function<void(engine::GameObject&)> forget;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.templatePath;
}

class TemplateFieldsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(TemplateFieldsTest, AForgottenFieldIsReportedOnceAtTheObjectsStart)
{
    const Case& c = GetParam();
    testing_support::AppHarness h;
    engine::GameObject* object = h.runtime().templates().Instantiate(c.templatePath);
    ASSERT_NE(object, nullptr);
    c.forget(*object);
    EXPECT_DEBUG_DEATH(h.Step(), "required field");
#ifdef NDEBUG
    EXPECT_EQ(h.log().Count("\"" + object->name() + "\": " + c.line), 1) << h.log().Dump();
    EXPECT_EQ(h.log().ErrorCount(), 1) << "every other field of the template is set\n" << h.log().Dump();
    h.Step();
    EXPECT_EQ(h.log().ErrorCount(), 1) << "checked once, at the start";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateFieldsTest,
    ::testing::Values(
        Case{"CharacterAnimator", "Players/Player0", "PlayerController needs 'anim', which its template did not set",
             [](engine::GameObject& o) { o.GetComponent<game::PlayerController>()->anim = nullptr; }},
        Case{"WalkerBody", "Traps/Walker", "MovingTrap needs 'rb', which its template did not set",
             [](engine::GameObject& o) { o.GetComponent<game::MovingTrap>()->rb = nullptr; }},
        // A walking mover is driven through its body; a flying one is not, but both need the far end.
        Case{"RollingSawBody", "Traps/RollingSaw", "MovingObject needs 'rb2d', which its template did not set",
             [](engine::GameObject& o) { o.GetComponent<game::MovingObject>()->rb2d = nullptr; }},
        Case{"SwoopingBatTarget", "Traps/SwoopingBat", "MovingObject needs 'target', which its template did not set",
             [](engine::GameObject& o) { o.GetComponent<game::MovingObject>()->target = nullptr; }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

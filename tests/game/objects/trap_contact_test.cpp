// Hazards on contact: the death notice, who receives it, and the bomb.
#include "game/objects/trap.h"

#include "content/layers.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/explode.h"
#include "game/objects/trap_component.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using game::GameManager;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

// The hazard of a larger trap: a trigger on the trap layer with a trap component.
game::TrapComponent& AddBlade(engine::Runtime& rt, float x)
{
    engine::GameObject& blade = rt.CreateObject("Blade");
    // The layer and the trigger box make this a hazard like the ones in the templates. Being a
    // trigger, the box reports the touch without stopping whatever runs or falls into it.
    blade.SetLayer(content::LAYER_TRAP);
    blade.transform().SetPosition({x, FixtureLevel::ON_FLOOR_Y, 0.0f});
    engine::BoxCollider::Def box;
    box.size = {0.5f, 0.5f};
    box.isTrigger = true;
    blade.AddComponent<engine::BoxCollider>(box);
    auto& component = blade.AddComponent<game::TrapComponent>();
    // The component only carries the effect; the object that touches the box has to receive the
    // message.
    component.effect = game::Trap::Effect::DEAD;
    return component;
}

// Something that is not the character: a crate dropped from above.
engine::GameObject& DropCrate(engine::Runtime& rt, float x)
{
    // The crate starts at y = 0, above the floor, and its body makes it fall. It has no script, so
    // nothing on it can receive a death message.
    engine::GameObject& crate = rt.CreateObject("Crate");
    crate.transform().SetPosition({x, 0.0f, 0.0f});
    crate.AddComponent<engine::Rigidbody>();
    engine::BoxCollider::Def box;
    box.size = {0.3f, 0.3f};
    crate.AddComponent<engine::BoxCollider>(box);
    return crate;
}

TEST(TrapContactTest, SomethingOtherThanTheCharacterIsUnharmedAndOnlyTheTrapComponentComplains)
{
    AppHarness h;
    PlayScene play(h);
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f)
        .Door(-5.04f)
        .Wall(-4.32f, -2.52f, 0.36f)
        .Add("Traps/Spike", -1.44f, FixtureLevel::ON_FLOOR_Y)
        .Add("Traps/Bomb", 1.44f, FixtureLevel::ON_FLOOR_Y);
    play.Start(level.data);
    // The blade is not part of the level data, so it goes into the scene once the level is
    // running.
    AddBlade(h.runtime(), 3.6f);
    play.Tap(); // the game state does not matter to a trap; it plays all the same
    h.Step();
    engine::GameObject& onSpike = DropCrate(h.runtime(), -1.44f);
    engine::GameObject& onBomb = DropCrate(h.runtime(), 1.44f);
    // Cleared here so that the error counts below cover only what the crates cause.
    h.log().Clear();
    h.Step(60);
    EXPECT_LT(onSpike.transform().position().y, FixtureLevel::ON_FLOOR_Y) << "fell through the spikes";
    EXPECT_LT(onBomb.transform().position().y, FixtureLevel::ON_FLOOR_Y) << "fell onto the bomb";
    EXPECT_EQ(h.log().ErrorCount(), 0) << h.log().Dump();

    // The bomb ignores it.
    auto bombs = h.runtime().FindAll<game::Explode>();
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(bombs.size(), 1u);
    // An enabled animator is the sign of a bomb going off, as HazardTest checks for the character.
    EXPECT_FALSE(bombs[0]->animator->enabled());

    // A trap component wants a receiver: the engine says there was none.
    DropCrate(h.runtime(), 3.6f);
    h.Step(60);
    EXPECT_EQ(h.log().Count("Message 'Dead' has no receiver on 'Crate'"), 1) << h.log().Dump();
    // The log was not cleared after the first two crates, so a total of 1 also shows that the
    // spike, the bomb and the blade added no other error.
    EXPECT_EQ(h.log().ErrorCount(), 1);
    // The crate's death is not passed on to the character.
    EXPECT_EQ(play.player().playerState, PlayerController::State::PLAY);
}

struct HazardCase
{
    const char* name;
    const char* path; // a template, or "" for a trap component
    // The animator state expected after the hit: "Burn" for fire and bomb, "Dead" for the other
    // two.
    const char* deathState;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const HazardCase& c, std::ostream* os)
{
    *os << c.name;
}

class HazardTest : public ::testing::TestWithParam<HazardCase>
{
};

TEST_P(HazardTest, TheCharacterDiesOnceAndTheEndOfItsDeathAnimationCostsALife)
{
    const HazardCase& c = GetParam();
    AppHarness h;
    PlayScene play(h);
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f);
    if (*c.path)
    {
        level.Add(c.path, -2.16f, FixtureLevel::ON_FLOOR_Y);
    }
    play.Start(level.data);
    // With an empty path the level was built without a hazard, so the blade takes its place at the
    // same x.
    if (!*c.path)
    {
        AddBlade(h.runtime(), -2.16f);
    }
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    PlayerController& p = play.player();
    ASSERT_TRUE(h.StepUntil([&] { return p.playerState == PlayerController::State::DEAD; }, 120));
    // One more frame lets the animator enter the state that the hit asked for.
    h.Step();
    EXPECT_TRUE(p.anim->IsInState(c.deathState)) << p.anim->stateName();
    EXPECT_EQ(play.body().velocity().x, 0.0f) << "stopped where it died";
    EXPECT_EQ(h.log().ErrorCount(), 0) << h.log().Dump();

    // Touched again while dying: nothing more.
    p.Dead(game::Trap::Effect::DEAD);
    // The second hit used DEAD, so in the Fire and Bomb cases a restarted death would show as a
    // change from "Burn" to "Dead".
    h.Step();
    EXPECT_TRUE(p.anim->IsInState(c.deathState));
    EXPECT_EQ(game::Attributes::lives(), 3) << "the life goes at the end of the animation";

    // Compared as a std::string, since == on two char pointers would compare addresses.
    if (std::string(c.path) == "Traps/Bomb")
    {
        auto bombs = h.runtime().FindAll<game::Explode>();
        ASSERT_EQ(bombs.size(), 1u);
        EXPECT_TRUE(bombs[0]->animator->enabled()) << "the explosion plays";
        // Waited for before the scene change, so that the bomb is seen to go while its own scene
        // is still running.
        EXPECT_TRUE(h.StepUntil([&] { return h.runtime().FindAll<game::Explode>().empty(); }, 120))
            << "and removes the bomb";
    }
    ASSERT_TRUE(play.StepUntilSceneChange(240));
    // One life fewer than the 3 checked while the animation was still playing, however often it
    // was hit.
    EXPECT_EQ(game::Attributes::lives(), 2);
}

// The last argument names each test after its case, so names must be unique and usable in a test
// name.
INSTANTIATE_TEST_SUITE_P(Hazards, HazardTest,
                         ::testing::Values(HazardCase{"Spike", "Traps/Spike", "Dead"},
                                           HazardCase{"Fire", "Traps/Fire", "Burn"},
                                           HazardCase{"Bomb", "Traps/Bomb", "Burn"},
                                           HazardCase{"TrapComponent", "", "Dead"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

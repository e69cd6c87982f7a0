// The flying trap placed from level records ("Traps/Bat" with speed 1):
// straight and circular paths with their start angle, direction and facing,
// the mirrored placement, degenerate paths, pausing, and the level
// manager's exact-type hand-over of the path.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/template_registry.h"
#include "game/audio/sound_manager.h"
#include "game/state/attributes.h"
#include "game/objects/flying_trap.h"
#include "tests/game/objects/mover_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace mover_test
{
namespace
{

constexpr float PI = 3.14159265f;
const Vec3 START{-1.0f, 0.5f, 0.0f};

int FramesFor(float seconds)
{
    return static_cast<int>(std::lround(seconds * 60.0f));
}

class FlyingTrapTest : public MoverWorld
{
  protected:
    game::FlyingTrap& Flyer(Vec3 target, int mode, bool mirrored = false, Vec3 scale = Vec3::One())
    {
        auto& f = PlaceOne<game::FlyingTrap>(
            Entry("Traps/Bat", START, target, mode, {0.0f, mirrored ? 180.0f : 0.0f, 0.0f}, scale));
        f.speed = 1.0f;
        return f;
    }
    static Vec3 At(const game::FlyingTrap& f)
    {
        return f.transform().position();
    }
    static float Facing(const game::FlyingTrap& f)
    {
        return f.transform().localScale().x;
    }
    // Plays `frames` frames and returns every facing seen.
    std::vector<float> Fly(const game::FlyingTrap& f, int frames)
    {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i)
        {
            Step();
            seen.push_back(Facing(f));
        }
        return seen;
    }
    static bool All(const std::vector<float>& v, float value)
    {
        return std::all_of(v.begin(), v.end(), [value](float x) { return x == value; });
    }
};

TEST_F(FlyingTrapTest, StraightPathGoesOutAndBackFacingTheWayItMoves)
{
    game::FlyingTrap& f = Flyer({4.0f, 0.0f, 0.0f}, 0);
    Step(30);
    ExpectNear(At(f), START); // nothing moves before the game starts
    SetState(GameState::PLAYING);
    std::vector<float> out = Fly(f, FramesFor(2.0f));
    ExpectNear(At(f), START + Vec3{2.0f, 0.0f, 0.0f});
    std::vector<float> rest = Fly(f, FramesFor(2.0f));
    ExpectNear(At(f), START + Vec3{4.0f, 0.0f, 0.0f});
    EXPECT_TRUE(All(out, 1.0f) && All(rest, 1.0f)) << "faces right on the way out";
    std::vector<float> back = Fly(f, FramesFor(4.0f));
    ExpectNear(At(f), START);
    EXPECT_TRUE(All(back, -1.0f)) << "faces left on the way back";
}

TEST_F(FlyingTrapTest, MirroredStraightPathGoesToTheLeftWithItsRotationCleared)
{
    game::FlyingTrap& f = Flyer({4.0f, 0.0f, 0.0f}, 0, true);
    ExpectNear(f.transform().eulerAngles(), {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Facing(f), -1.0f);
    ExpectNear(f.targetDistance, {-4.0f, 0.0f, 0.0f});
    SetState(GameState::PLAYING);
    std::vector<float> out = Fly(f, FramesFor(4.0f));
    ExpectNear(At(f), START + Vec3{-4.0f, 0.0f, 0.0f});
    EXPECT_TRUE(All(out, -1.0f));
    std::vector<float> back = Fly(f, FramesFor(4.0f));
    ExpectNear(At(f), START);
    EXPECT_TRUE(All(back, 1.0f));
}

TEST_F(FlyingTrapTest, VerticalStraightPathKeepsTheFacingOfItsStart)
{
    for (bool mirrored : {false, true})
    {
        SCOPED_TRACE(mirrored);
        game::FlyingTrap& f = Flyer({0.0f, 3.0f, 0.0f}, 0, mirrored);
        const float facing = mirrored ? -1.0f : 1.0f;
        SetState(GameState::PLAYING);
        std::vector<float> seen = Fly(f, FramesFor(3.0f));
        ExpectNear(At(f), START + Vec3{0.0f, 3.0f, 0.0f});
        seen = Fly(f, FramesFor(1.5f));
        ExpectNear(At(f), START + Vec3{0.0f, 1.5f, 0.0f});
        EXPECT_TRUE(All(seen, facing));
        SetState(GameState::START);
        engine::Destroy(&f.gameObject());
        Step();
    }
}

struct CircleCase
{
    const char* name;
    Vec3 target;
    // Offsets from the start after a quarter, a half and three quarters of
    // a turn (one radian a second).
    Vec3 quarter;
    Vec3 half;
    Vec3 threeQuarters;
};

class FlyingTrapCircleTest : public FlyingTrapTest, public ::testing::WithParamInterface<CircleCase>
{
};

TEST_P(FlyingTrapCircleTest, CirclesThroughItsStartWithTheWorkedStartAngleAndDirection)
{
    const CircleCase c = GetParam();
    game::FlyingTrap& f = Flyer(c.target, 1);
    SetState(GameState::PLAYING);
    Step();
    ExpectNear(At(f), START, 0.03f);
    Step(FramesFor(PI / 2.0f) - 1);
    ExpectNear(At(f), START + c.quarter, 0.02f);
    Step(FramesFor(PI) - FramesFor(PI / 2.0f));
    ExpectNear(At(f), START + c.half, 0.02f);
    Step(FramesFor(1.5f * PI) - FramesFor(PI));
    ExpectNear(At(f), START + c.threeQuarters, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedCases, FlyingTrapCircleTest,
    ::testing::Values(
        // Start angle pi, centre (1, 0), radius 1, clockwise: up, over to
        // the point 2 to the right, and down.
        CircleCase{"Right", {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}},
        // Alpha 90 degrees, start angle -pi/2 (T.y > 0.5), centre (0, 1),
        // radius 1, counter-clockwise: right, up to the top, left.
        CircleCase{"Up", {0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

TEST_F(FlyingTrapTest, CircleFacingFollowsTheHorizontalMotion)
{
    game::FlyingTrap& f = Flyer({2.0f, 0.0f, 0.0f}, 1);
    SetState(GameState::PLAYING);
    // Clockwise from the left of the circle: rightwards over the top half.
    std::vector<float> top = Fly(f, FramesFor(PI) - 2);
    EXPECT_TRUE(All(top, 1.0f));
    Step(4);
    std::vector<float> bottom = Fly(f, FramesFor(PI) - 4);
    EXPECT_TRUE(All(bottom, -1.0f));
}

TEST_F(FlyingTrapTest, ShallowCircleKeepsThePositiveStartAngle)
{
    // 0 < T.y <= 0.5: the start angle stays +pi/2, so the first position is
    // the start mirrored across the centre's horizontal line.
    game::FlyingTrap& f = Flyer({0.0f, 0.4f, 0.0f}, 1);
    SetState(GameState::PLAYING);
    Step();
    ExpectNear(At(f), START + Vec3{0.0f, 0.4f, 0.0f}, 0.01f);
}

TEST_F(FlyingTrapTest, EditorScaleGivesWayToAUnitFacingAfterTheFirstFrame)
{
    game::FlyingTrap& f = Flyer({4.0f, 0.0f, 0.0f}, 0, false, {2.0f, 2.0f, 1.0f});
    EXPECT_FLOAT_EQ(Facing(f), 2.0f);
    SetState(GameState::PLAYING);
    Step();
    ExpectNear(f.transform().localScale(), {1.0f, 2.0f, 1.0f});
    // The travel vector was taken as it is: the sign of the scale, not its size, counts.
    ExpectNear(f.targetDistance, {4.0f, 0.0f, 0.0f});
}

TEST_F(FlyingTrapTest, DegeneratePathsKeepTheTrapAtItsStart)
{
    struct Case
    {
        const char* name;
        Vec3 target;
        int mode;
        bool mirrored;
        float facingAfter;
        const char* logged; // "" for none
    };
    const Case cases[] = {
        // Only a hand-written record holds this.
        {"straight zero", {0.0f, 0.0f, 0.0f}, 0, false, 1.0f, "without a travel vector"},
        // Radius 0; the facing becomes +1.
        {"circle zero", {0.0f, 0.0f, 0.0f}, 1, true, 1.0f, ""},
        // A mode the trap does not know; the facing test still runs (T.x != 0).
        {"unknown mode", {3.0f, 0.0f, 0.0f}, 7, false, 1.0f, "unknown moving mode 7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        game::FlyingTrap& f = Flyer(c.target, c.mode, c.mirrored);
        if (*c.logged)
        {
            EXPECT_TRUE(h.log().Contains(c.logged)) << h.log().Dump();
        }
        SetState(GameState::PLAYING);
        Step(120);
        const Vec3 p = At(f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ExpectNear(p, START);
        EXPECT_FLOAT_EQ(Facing(f), c.facingAfter);
        SetState(GameState::START);
        engine::Destroy(&f.gameObject());
        Step();
    }
}

TEST_F(FlyingTrapTest, PausingFreezesTheFlightAndResumingContinuesIt)
{
    game::FlyingTrap& f = Flyer({4.0f, 0.0f, 0.0f}, 0);
    SetState(GameState::PLAYING);
    Step(60);
    const Vec3 before = At(f);
    ExpectNear(before, START + Vec3{1.0f, 0.0f, 0.0f});
    gm->Pause(true);
    Step(90);
    ExpectNear(At(f), before);
    EXPECT_TRUE(f.gameObject().GetComponent<engine::Animator>()->enabled()) << "its wings keep flapping";
    gm->Pause(false);
    Step(60);
    ExpectNear(At(f), START + Vec3{2.0f, 0.0f, 0.0f});
    EXPECT_TRUE(gm->items.empty()) << "flying traps do not register with the game manager";
}

TEST_F(FlyingTrapTest, ItsSoundIsMutedAtStartWhenSoundIsOffAndRepeatsWhilePlaying)
{
    auto& sounds = rt().CreateObject("SoundManager").AddComponent<game::SoundManager>();
    rt().templates().Register("Test/BuzzingSaw", [](engine::GameObject& root) {
        auto& source = root.AddComponent<engine::AudioSource>();
        source.SetClip("sound/shoot");
        auto& saw = root.AddComponent<game::FlyingTrap>();
        saw.haveSound = true;
        saw.sound = &source;
        saw.customSoundLength = 1.0f;
    });
    game::Attributes::soundOn(false);
    auto& f = PlaceOne<game::FlyingTrap>(Entry("Test/BuzzingSaw", START, {2.0f, 0.0f, 0.0f}));
    engine::AudioSource& source = *f.sound;
    EXPECT_TRUE(source.mute());
    sounds.ToggleSound(true);
    EXPECT_FALSE(source.mute()) << "handed to the sound manager";

    Step(120);
    EXPECT_FALSE(source.isPlaying()) << "the repeated sound waits for the game to play";
    SetState(GameState::PLAYING);
    Step(55);
    EXPECT_FALSE(source.isPlaying());
    Step(10);
    EXPECT_TRUE(source.isPlaying()) << "played once a second of play has gone by";
}

// A kind of flying trap that is not the flying trap itself.
class DerivedFlyer : public game::FlyingTrap
{
};

TEST_F(FlyingTrapTest, OnlyTheExactClassTakesThePathFromTheRecord)
{
    rt().templates().Register("Test/DerivedFlyer", [](engine::GameObject& root) {
        root.AddComponent<DerivedFlyer>().path = "Test/DerivedFlyer";
    });
    Place({Entry("Traps/Bat", START, {3.0f, 1.0f, 0.0f}, 1), Entry("Test/DerivedFlyer", START, {3.0f, 1.0f, 0.0f}, 1)});
    std::vector<game::FlyingTrap*> all = rt().FindAll<game::FlyingTrap>();
    ASSERT_EQ(all.size(), 2u);
    const game::FlyingTrap& first = *all[0];
    game::FlyingTrap* exact = typeid(first) == typeid(game::FlyingTrap) ? all[0] : all[1];
    game::FlyingTrap* derived = exact == all[0] ? all[1] : all[0];
    ExpectNear(exact->targetDistance, {3.0f, 1.0f, 0.0f});
    EXPECT_EQ(exact->mode, game::FlyingTrap::MovingMode::CIRCULAR);
    ExpectNear(derived->targetDistance, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(derived->mode, game::FlyingTrap::MovingMode::STRAIGHT);
    // Both got their placement.
    ExpectNear(derived->transform().position(), START);
}

} // namespace
} // namespace mover_test

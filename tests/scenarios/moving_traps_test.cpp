// The moving traps and shooters in the play scene: the shipped levels that
// bring them in, and what pausing the game stops and what it leaves going.
#include "engine/anim/animator.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless/scripted_input.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/blow_gun_controller.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/flying_trap.h"
#include "game/objects/gun_controller.h"
#include "game/objects/moving_object.h"
#include "game/objects/moving_trap.h"
#include "game/objects/shooting_trap.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace
{
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;

// The same screen point serves every scripted touch below; only the frames at which it goes down
// and up differ.
constexpr engine::Vec2 TAP{640.0f, 420.0f};

// Starts built-in level n as the map does and schedules the taps of `taps`
// ({"taps": [[down, up], ...]}) from the play scene's first frame.
void StartWithTaps(AppHarness& h, int n, const nlohmann::json& taps)
{
    // PlayLevel leaves a scene change pending, and ApplyPending carries it out without stepping a
    // frame. The frame number read afterwards is therefore the play scene's first, the one the
    // replay's offsets count from. A failed ASSERT here leaves only this helper, not the calling
    // test.
    game::LevelManager::PlayLevel(n);
    h.runtime().scenes().ApplyPending();
    ASSERT_EQ(h.runtime().scenes().activeSceneName(), game::Scenes::GAME_PLAY);
    const long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(h.runtime());
    // Each pair holds frame offsets from `first`: [0, 4] presses on that very frame and releases
    // four frames later.
    for (const auto& tap : taps["taps"])
    {
        script.Press(0, TAP, first + tap[0].get<long>());
        script.Release(0, TAP, first + tap[1].get<long>());
    }
}

// The template paths of a level's objects that move or shoot.
std::set<std::string> Movers(int n)
{
    // These paths must match the level records' object paths exactly.
    // EveryKindOfMoverAndShooterIsUsed expects all eight, so a path added here also needs a level
    // from 11 to 20 that uses it and a new count there.
    static const std::set<std::string> kinds = {"Traps/Walker",      "Traps/RollingSaw", "Traps/Bat", "Traps/Saw",
                                                "Traps/SwoopingBat", "Traps/Turret",     "Traps/Gun", "Traps/BlowGun"};
    std::set<std::string> found;
    // Levels are numbered from 1 but stored from 0, so level 11 is at(10). A record that cannot be
    // created gives an empty set, which the replay test reports as a level without movers.
    std::optional<game::LevelData> record = game::LevelData::Create(game::LevelList::levels().at(n - 1));
    if (record)
    {
        for (const auto& o : record->objects)
        {
            if (kinds.count(o.path))
            {
                found.insert(o.path);
            }
        }
    }
    return found;
}

class MovingTrapLevelTest : public ::testing::TestWithParam<int>
{
};

TEST_P(MovingTrapLevelTest, ItsReplayWinsAndRunningWithoutJumpingLoses)
{
    const int n = GetParam();
    {
        // Each run has its own harness in its own block. The second run counts on starting with
        // three lives and no stars again: stars left from the win would end its wait at once, with
        // no life lost.
        AppHarness h;
        ASSERT_GE(game::LevelList::levels().size(), static_cast<size_t>(n));
        EXPECT_FALSE(Movers(n).empty()) << "level " << n << " brings in a moving trap or a shooter";
        auto text = engine::ReadTextAsset("levels/replays/" + std::to_string(n), ".json");
        ASSERT_TRUE(text) << "no shipped replay for level " << n;
        StartWithTaps(h, n, nlohmann::json::parse(*text));
        // Either outcome ends the wait, a win by its stars or a death by the first life lost, so a
        // replay that fails does not run to the limit of 3600 steps.
        ASSERT_TRUE(
            h.StepUntil([&] { return game::Attributes::GetStars(n) > 0 || game::Attributes::lives() < 3; }, 60 * 60));
        EXPECT_EQ(game::Attributes::GetStars(n), 3);
    }
    {
        // Only the tap that starts the game: the moving hazards are in the way.
        AppHarness h;
        StartWithTaps(h, n, nlohmann::json::parse(R"({"taps": [[0, 4]]})"));
        ASSERT_TRUE(
            h.StepUntil([&] { return game::Attributes::GetStars(n) > 0 || game::Attributes::lives() < 3; }, 60 * 60));
        // Exactly one life is gone. Had the runner reached the end without jumping, the wait would
        // have ended on the stars with three lives left.
        EXPECT_EQ(game::Attributes::lives(), 2) << "the runner dies on its way";
    }
}

// Range leaves out its upper end, so this runs levels 11 to 20.
INSTANTIATE_TEST_SUITE_P(SecondTen, MovingTrapLevelTest, ::testing::Range(11, 21));

TEST(MovingTrapLevels, EveryKindOfMoverAndShooterIsUsed)
{
    AppHarness h;
    std::set<std::string> used;
    for (int n = 11; n <= 20; ++n)
    {
        for (const std::string& path : Movers(n))
        {
            used.insert(path);
        }
    }
    EXPECT_EQ(used.size(), 8u);
}

// ---------------------------------------------------------------- pausing

game::LevelObjectData Entry(const std::string& path, engine::Vec3 pos, engine::Vec3 target = {}, int mode = 0)
{
    // Objects that stay in place leave `target` at zero and `mode` at 0.
    game::LevelObjectData e;
    e.path = path;
    e.pos = pos;
    e.scale = engine::Vec3::One();
    e.target = target;
    e.movingMode = static_cast<game::MovingMode>(mode);
    return e;
}

// The character comes out of the door and runs into a high wall right
// away, safe from everything beyond it: a walker, a bat, a turret, a gun
// and a blow-gun, all shooting and moving away from the wall.
game::LevelData Menagerie()
{
    game::LevelData level;
    // Eighteen tiles 0.72 apart run from x = -6.12 to 6.12, centred on zero.
    for (int col = 0; col < 18; ++col)
    {
        level.objects.push_back(Entry("Bricks/Level1/Floor", {-6.12f + 0.72f * col, -3.24f, 0.0f}));
    }
    // The wall stands on the floor's fourth column (-6.12 + 3 * 0.72 = -3.96) and rises from y =
    // -2.52 to 2.52. The door, at x = -5.4, is to its left and every trap to its right.
    for (int row = 1; row < 9; ++row)
    {
        level.objects.push_back(Entry("Bricks/Level1/Wall", {-3.96f, -3.24f + 0.72f * row, 0.0f}));
    }
    // A shelf from x = -2.52 to 1.08, level with the wall's sixth row; the gun and the blow-gun
    // are placed higher than it, the turret lower.
    for (int col = 2; col < 8; ++col)
    {
        level.objects.push_back(Entry("Bricks/Level1/Block", {-3.96f + 0.72f * col, 1.08f, 0.0f}));
    }
    level.objects.push_back(Entry("Items/Door", {-5.4f, -2.16f, 0.0f}));
    level.objects.push_back(Entry("Traps/Walker", {0.0f, -2.53f, 0.0f}, {4.0f, 0.0f, 0.0f}));
    level.objects.push_back(Entry("Traps/Bat", {0.0f, -0.5f, 0.0f}, {4.0f, 0.0f, 0.0f}));
    level.objects.push_back(Entry("Traps/Turret", {1.8f, 0.48f, 0.0f}));
    level.objects.push_back(Entry("Traps/Gun", {-3.0f, 2.5f, 0.0f}));
    level.objects.push_back(Entry("Traps/BlowGun", {-3.0f, 1.8f + 0.4f, 0.0f}));
    return level;
}

// For a level that holds exactly one T. The count is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <class T> T& Only(AppHarness& h)
{
    std::vector<T*> all = h.runtime().FindAll<T>();
    EXPECT_EQ(all.size(), 1u);
    return *all.front();
}

int Flying(AppHarness& h)
{
    return static_cast<int>(h.runtime().FindAll<game::BulletController>().size());
}

TEST(MovingTrapPausing, PausingStopsTheShootersAndTheirBulletsAndFreezesTheMovers)
{
    AppHarness h;
    // The level has to be in place before the play scene loads.
    game::LevelManager::data = Menagerie();
    h.LoadScene(game::Scenes::GAME_PLAY);
    h.Step();
    engine::ScriptedInput::Of(h.runtime()).Tap(TAP, engine::Time::frameCount());
    ASSERT_TRUE(h.StepUntil([] { return GameManager::GetState() == GameState::PLAYING; }, 10));
    h.Step(150); // everything is under way; each shooter has fired

    auto& walker = Only<game::MovingTrap>(h);
    auto& bat = Only<game::FlyingTrap>(h);
    auto& turret = Only<game::ShootingTrap>(h);
    auto& gun = Only<game::GunController>(h);
    auto& blowGun = Only<game::BlowGunController>(h);
    auto animatorOf = [](engine::Behaviour& b) { return b.gameObject().GetComponent<engine::Animator>(); };
    // These checks give the later ones their meaning: the walker really moves, bullets are in the
    // air and the character is alive before the pause.
    ASSERT_GT(std::abs(walker.rb->velocity().x), 0.5f);
    ASSERT_GE(Flying(h), 2);
    ASSERT_EQ(game::GameManager::GetPlayer()->playerState, game::PlayerController::State::PLAY);

    GameManager::instance->Pause(true);
    // Positions and angle are read after Pause but before another step, so they can be compared
    // with the values 240 steps later.
    const engine::Vec3 batAt = bat.transform().position();
    const float turretAngle = turret.transform().eulerAngles().z;
    game::BulletController* bullet = h.runtime().FindAll<game::BulletController>().front();
    const engine::Vec3 bulletAt = bullet->transform().position();
    // Counts the steps on which the number of bullets rose. Comparing with the previous step
    // rather than the start means a bullet that vanishes does not hide a later shot: 3, 2, 3 still
    // counts one.
    int shotsWhilePaused = 0;
    int before = Flying(h);
    for (int i = 0; i < 240; ++i)
    {
        h.Step();
        shotsWhilePaused += Flying(h) > before ? 1 : 0;
        before = Flying(h);
    }

    EXPECT_FALSE(animatorOf(turret)->enabled()) << "the turret is an item of the game manager";
    EXPECT_NEAR(turret.transform().eulerAngles().z, turretAngle, 1e-4f) << "and aims only while playing";
    EXPECT_TRUE(animatorOf(walker)->enabled());
    // The walker's animator stays on, unlike the turret's, so its stop shows only in its speed,
    // which must fall from above 0.5 to under 0.05.
    EXPECT_LT(std::abs(walker.rb->velocity().x), 0.05f) << "the walk is not renewed";
    EXPECT_TRUE(animatorOf(bat)->enabled());
    EXPECT_EQ(bat.transform().position(), batAt) << "the flight is frozen";
    EXPECT_FALSE(animatorOf(gun)->enabled());
    EXPECT_FALSE(animatorOf(blowGun)->enabled());
    EXPECT_EQ(shotsWhilePaused, 0) << "no shooter fires while paused";
    EXPECT_EQ(bullet->transform().position(), bulletAt) << "a bullet in flight stands still";

    GameManager::instance->Pause(false);
    // One step is enough for the animators to be back on; the positions get ten more before they
    // must differ.
    h.Step();
    EXPECT_TRUE(animatorOf(turret)->enabled());
    EXPECT_TRUE(animatorOf(gun)->enabled());
    EXPECT_TRUE(animatorOf(blowGun)->enabled());
    h.Step(10);
    EXPECT_NE(bat.transform().position(), batAt);
    EXPECT_NE(bullet->transform().position(), bulletAt) << "the bullet flies on";
    EXPECT_GT(std::abs(walker.rb->velocity().x), 0.5f);
}

} // namespace

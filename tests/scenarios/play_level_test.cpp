// One play of a level from the first tap to a win or a loss, through the
// headless application: shipped replays, deaths with and without lives
// left, the door, the treasure and pausing.
#include "engine/anim/animator.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/ui/ui_text.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/door.h"
#include "game/objects/trap.h"
#include "game/objects/treasure.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/ui/dialog.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using game::LevelManager;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

// Events of the recorded analytics with this action.
int EventCount(AppHarness& h, const std::string& action)
{
    int n = 0;
    for (const auto& r : h.analytics().reports)
    {
        // Both kind and action must match exactly, and the conditional covers the whole `&&`, so
        // each matching report adds one.
        n += r.kind == "event" && r.action == action ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------- shipped levels

class ShippedReplayTest : public ::testing::TestWithParam<int>
{
};

// The parameter is the level number, which also names the replay asset. The run starts from a
// fresh harness with three lives, so three stars and an unchanged life count together show that
// the replay won without a death.
TEST_P(ShippedReplayTest, WinsItsLevelAndStoresStarsAndTheHighestLevel)
{
    const int n = GetParam();
    AppHarness h;
    auto text = engine::ReadTextAsset("levels/replays/" + std::to_string(n), ".json");
    // Stops here when the asset is absent, because the next line dereferences the result.
    ASSERT_TRUE(text) << "no shipped replay for level " << n;
    nlohmann::json replay = nlohmann::json::parse(*text);

    LevelManager::PlayLevel(n);
    // Applies the requested scene change without running a frame, so the frame count read below is
    // the base for the replay's offsets.
    h.runtime().scenes().ApplyPending();
    ASSERT_EQ(h.runtime().scenes().activeSceneName(), "GamePlay");
    // Replay frames count from the play scene's first frame.
    const long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(h.runtime());
    // Each entry is a pair of frame offsets, press then release. With `first` at 50, a pair [30,
    // 34] presses at frame 80 and releases at frame 84. All taps are queued before the first step,
    // and only their timing comes from the replay; the position is fixed.
    for (const auto& tap : replay["taps"])
    {
        script.Press(0, {640.0f, 420.0f}, first + tap[0].get<long>());
        script.Release(0, {640.0f, 420.0f}, first + tap[1].get<long>());
    }
    // A lost life ends the wait as well as a win, so a replay that fails is reported by the checks
    // below instead of running through all 7200 frames.
    ASSERT_TRUE(h.StepUntil([&] { return Attributes::GetStars(n) > 0 || Attributes::lives() < 3; }, 120 * 60));

    EXPECT_EQ(Attributes::GetStars(n), 3) << "won with every life left";
    // Winning level n unlocks the one after it: the replay of level 10 must leave 11 here.
    EXPECT_EQ(Attributes::highest_level(), n + 1);
    EXPECT_EQ(Attributes::lives(), 3);
    EXPECT_TRUE(GameManager::instance->isComplete);
    EXPECT_TRUE(GameManager::instance->hud->levelCompleteDialog->isOpen());
    EXPECT_EQ(EventCount(h, "Complete level " + LevelManager::LevelToString(n)), 1);
    EXPECT_EQ(h.ads().interstitialsShown, 0) << "no advert on a win";
}

// The first ten built-in levels each ship with a replay that wins them.
INSTANTIATE_TEST_SUITE_P(BuiltInLevels, ShippedReplayTest, ::testing::Range(1, 11));

TEST(ShippedLevelsTest, TheFirstTenListedLevelsParse)
{
    AppHarness h;
    const auto& levels = game::LevelList::levels();
    // Guards the indexing below, which reads entries 0 to 9 for levels 1 to 10.
    ASSERT_GE(levels.size(), 10u);
    for (size_t i = 1; i <= 10; ++i)
    {
        EXPECT_TRUE(game::LevelData::Create(levels[i - 1])) << "level " << i;
    }
}

// ---------------------------------------------------------------- deaths

// Door on the left, spikes in the way, the treasure beyond them.
game::LevelData SpikeRun()
{
    // The spike stands 2.88 to the right of the door, between it and the treasure, so a character
    // that runs without jumping meets the spike first. Both death tests rely on this and send no
    // tap after the one that starts the play.
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Add("Traps/Spike", -1.44f, FixtureLevel::ON_FLOOR_Y).Treasure(4.32f);
    return level.data;
}

// Follows one death through the reload: the touch changes only the player's state, the end of the
// death takes the life and adds the gem, and the reloaded scene must show both in its HUD.
TEST(DeathTest, WithLivesLeftTheSameRecordReloadsAndAGemIsAdded)
{
    AppHarness h;
    PlayScene play(h);
    Attributes::gems(0);
    // The fixture's record is started directly and not by number, so the level number is set by
    // hand. It must survive the reload.
    LevelManager::level = 4;
    play.Start(SpikeRun());
    // Kept as text, so the record after the reload is compared by content and not by identity.
    const std::string record = LevelManager::data->ToJsonString();
    ASSERT_TRUE(play.TapAndWaitForCharacter());

    ASSERT_TRUE(h.StepUntil([&] { return play.player().playerState == PlayerController::State::DEAD; }, 300));
    // Accepts either form, since the trigger may still be waiting for the animator to take it when
    // the wait ends.
    EXPECT_TRUE(play.player().anim->IsInState("Dead") || play.player().anim->GetTrigger("Dead"));
    EXPECT_EQ(Attributes::lives(), 3) << "the life goes when the death animation ends, not at the touch";

    ASSERT_TRUE(play.StepUntilSceneChange(300));
    EXPECT_EQ(Attributes::lives(), 2);
    EXPECT_EQ(Attributes::gems(), 1);
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "GamePlay");
    ASSERT_TRUE(LevelManager::data);
    EXPECT_EQ(LevelManager::data->ToJsonString(), record);
    EXPECT_EQ(LevelManager::level, 4);

    h.Step();
    EXPECT_EQ(GameManager::GetState(), GameState::START) << "a fresh play waits for the first tap";
    // One trap and one treasure are what the record holds; a second of either would mean that
    // objects of the previous play had survived the reload.
    EXPECT_EQ(h.runtime().FindAll<game::Trap>().size(), 1u);
    EXPECT_EQ(h.runtime().FindAll<game::Treasure>().size(), 1u);
    EXPECT_EQ(play.hud().life->text, "2");
    EXPECT_EQ(play.hud().gemText->text, "1");
    EXPECT_FALSE(play.hud().gameOverDialog->isOpen());
    EXPECT_EQ(h.ads().interstitialsShown, 0);
    EXPECT_EQ(EventCount(h, "GameOver at level 1 - 4"), 0);
}

// The counterpart with a single life: the same spike now leads to the game over dialog, and the
// scene must stay loaded.
TEST(DeathTest, TheLastLifeOpensGameOverShowsNoLivesAndRequestsOneInterstitial)
{
    AppHarness h;
    PlayScene play(h);
    Attributes::lives(1);
    Attributes::gems(4);
    LevelManager::level = 7;
    play.Start(SpikeRun());
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    // Taken once the play is running, so any later load, even of the same scene, would raise the
    // count above it.
    const int loads = h.runtime().scenes().loadCount();

    ASSERT_TRUE(h.StepUntil([&] { return play.hud().gameOverDialog->isOpen(); }, 400));
    // The extra frames give a late reload or a second interstitial time to show up before the
    // counts are checked.
    h.Step(30);
    EXPECT_EQ(Attributes::lives(), 0);
    EXPECT_EQ(Attributes::gems(), 4) << "no gem on the last life";
    EXPECT_EQ(play.hud().life->text, "0");
    EXPECT_EQ(h.ads().interstitialsShown, 1);
    EXPECT_EQ(h.runtime().scenes().loadCount(), loads) << "no reload";
    EXPECT_EQ(GameManager::GetState(), GameState::GAMEOVER);
    EXPECT_FALSE(play.player().gameObject().activeSelf());

    const auto& reports = h.analytics().reports;
    // Matches on the kind alone, so the game over event must also be the first event recorded in
    // the run.
    auto over = std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.kind == "event"; });
    ASSERT_NE(over, reports.end());
    EXPECT_EQ(over->nameOrCategory, "GamePlay");
    EXPECT_EQ(over->action, "GameOver at level 1 - 7");
    EXPECT_FALSE(over->label.has_value());
}

// ---------------------------------------------------------------- door and treasure

TEST(DoorTest, HidesTheCharacterUntilItsOpenEventThenTheCharacterAppearsAtTheDoor)
{
    AppHarness h;
    PlayScene play(h);
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-2.88f, -1.8f).Treasure(4.32f);
    play.Start(level.data);
    game::Door* door = play.door();
    ASSERT_NE(door, nullptr);
    engine::Animator* doorAnim = door->animator.get();
    PlayerController& player = play.player();

    // Before the first tap: invisible, still, the door closed.
    const engine::Vec3 hidden = player.transform().position();
    h.Step(30);
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_EQ(player.playerState, PlayerController::State::PAUSE);
    EXPECT_EQ(player.transform().position(), hidden);
    EXPECT_FALSE(doorAnim->enabled());
    // After 30 frames the time is still exactly zero, so the animation has not advanced at all.
    EXPECT_EQ(doorAnim->stateTime(), 0.0);

    play.Tap();
    h.Step();
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_TRUE(doorAnim->enabled());
    EXPECT_FALSE(player.gameObject().activeSelf()) << "not at the tap";

    // Counts checks, not frames. StepUntil checks once before its first frame, so a count of 6
    // means that 5 frames passed after the one that took the tap.
    int opening = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            ++opening;
            return player.gameObject().activeSelf();
        },
        120));
    EXPECT_GT(opening, 5) << "the door's animation runs first";
    const engine::Vec3 at = player.transform().position();
    EXPECT_FLOAT_EQ(at.x, -2.88f);
    EXPECT_FLOAT_EQ(at.y, -1.8f);
    EXPECT_EQ(player.playerState, PlayerController::State::PLAY);
    h.Step(10);
    EXPECT_GT(player.transform().position().x, at.x) << "and runs";
}

// One way of touching the treasure; `dying` decides whether the character is killed before it is
// moved there.
struct TreasureCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of characters
    // GoogleTest accepts in names.
    const char* name;
    bool dying;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes.
void PrintTo(const TreasureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state: the test body builds its own harness, and the base class only supplies the
// parameter.
class TreasureTouchTest : public ::testing::TestWithParam<TreasureCase>
{
};

// The character is put into the treasure's trigger: alive it wins, dying it is ignored.
TEST_P(TreasureTouchTest, CompletesOnlyForACharacterInPlay)
{
    AppHarness h;
    PlayScene play(h);
    LevelManager::level = 3;
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Treasure(3.6f);
    play.Start(level.data);
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    h.Step(5);
    if (GetParam().dying)
    {
        // Starts the death directly, as this level has no trap. The character is then moved while
        // its death is still under way.
        play.player().Dead(game::Trap::Effect::DEAD);
    }
    game::Treasure* treasure = play.treasure();
    play.player().transform().SetPosition(treasure->transform().position());
    // The overlap is noticed only while frames run, so a few are stepped before the result is
    // read.
    h.Step(3);

    if (GetParam().dying)
    {
        EXPECT_FALSE(play.gm().isComplete);
        // The state stays PLAYING while the character dies, so the state alone cannot tell the
        // treasure to ignore the touch.
        EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
        EXPECT_FALSE(treasure->animator->enabled());
        // The death goes on to its end as usual.
        ASSERT_TRUE(play.StepUntilSceneChange(300));
        EXPECT_EQ(Attributes::lives(), 2);
        EXPECT_EQ(Attributes::GetStars(3), 0);
        return;
    }
    EXPECT_TRUE(play.gm().isComplete);
    // A win ends in GAMEOVER just as the last death does; `isComplete` is what tells the two
    // apart.
    EXPECT_EQ(GameManager::GetState(), GameState::GAMEOVER);
    EXPECT_TRUE(treasure->animator->enabled());
    // The dialog opens some time after the touch, so it is waited for, and the stars are read
    // after that.
    ASSERT_TRUE(h.StepUntil([&] { return play.hud().levelCompleteDialog->isOpen(); }, 120));
    EXPECT_EQ(Attributes::GetStars(3), 3);
}

INSTANTIATE_TEST_SUITE_P(Touch, TreasureTouchTest,
                         ::testing::Values(TreasureCase{"Playing", false}, TreasureCase{"Dying", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pausing

TEST(PauseTest, PausingAndResumingThroughTheHudRunsTheStartListenersAgain)
{
    AppHarness h;
    PlayScene play(h);
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Add("Traps/Fire", 2.16f, FixtureLevel::ON_FLOOR_Y).Treasure(4.32f);
    play.Start(level.data);
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    h.Step(10);
    int runs = 0;
    // Added when the play is already running, so the first start is not counted: the probe must
    // stay at 0 through the pause and reach 1 on resume.
    play.gm().AddStartGameEvent("Probe", [&] { ++runs; });
    // Stand the door's animation still, as if it had not started: the door's
    // listener starts it again on every entry into PLAYING.
    engine::Animator* doorAnim = play.door()->animator.get();
    doorAnim->SetEnabled(false);
    // The fire is the level's only trap, so the first one found is the right one.
    engine::Animator* fire = h.runtime().FindAll<game::Trap>().front()->gameObject().GetComponent<engine::Animator>();
    ASSERT_TRUE(fire->enabled());
    // Read before the pause, to check that the resume restores the running speed.
    const engine::Vec2 running = play.body().velocity();

    play.Click({5.75f, 3.1f}); // the pause button
    h.Step(2);
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);
    EXPECT_TRUE(play.hud().pauseDialog->isOpen());
    EXPECT_EQ(play.player().playerState, PlayerController::State::PAUSE);
    EXPECT_FALSE(fire->enabled());
    // Taken after the pause has set in, so the 60 frames that follow must not move the character
    // at all.
    const engine::Vec3 paused = play.player().transform().position();
    h.Step(60);
    EXPECT_EQ(play.player().transform().position(), paused) << "stands still while paused";
    EXPECT_EQ(runs, 0);

    play.Click({-1.3f, -0.3f}); // the pause dialog's resume button
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(play.hud().pauseDialog->isOpen());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(doorAnim->enabled());
    EXPECT_TRUE(fire->enabled());
    EXPECT_EQ(play.player().playerState, PlayerController::State::PLAY);
    EXPECT_FLOAT_EQ(play.body().velocity().x, running.x) << "goes on as before";
    EXPECT_GT(play.player().transform().position().x, paused.x);
}

} // namespace

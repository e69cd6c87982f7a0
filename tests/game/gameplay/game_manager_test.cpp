// One play's state machine and its outcomes: stars, lives, gems, the
// highest level, the dialogs, analytics and adverts; the buttons' actions;
// the character switch and the tutorial flag.
#include "game/gameplay/game_manager.h"

#include "content/scenes/scene_table.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/ui/ui_text.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/dialog.h"
#include "game/ui/toast.h"
#include "game/ui/tutorial_dialog.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/play_fixture.h"

#include "engine/render/camera.h"
#include "engine/platform/headless/scripted_input.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using game::LevelManager;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;
using Kind = engine::HeadlessAudioBackend::Call::Kind;

// A floor, a door and a treasure out of reach behind a wall.
game::LevelData SmallLevel()
{
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Wall(0.0f, -2.52f, 3.24f).Treasure(4.32f);
    return level.data;
}

// Base of most tests here: a headless app with a play scene on top. Tests first put the stored
// values they need in place, then start the level, then call the manager directly instead of
// playing to an outcome.
class GameManagerTest : public ::testing::Test
{
  protected:
    // The level number decides reports and progress, while the content is the same small level for
    // each number. The number is set before the start because the scene reports it while starting.
    void StartLevel(int level)
    {
        LevelManager::level = level;
        play.Start(SmallLevel());
    }
    // Keeps only the event reports. Starting a level also sends a screen report, which would
    // otherwise upset the counts of outcomes.
    std::vector<testing_support::RecordingAnalytics::Report> Events()
    {
        std::vector<testing_support::RecordingAnalytics::Report> out;
        for (const auto& r : h.analytics().reports)
        {
            if (r.kind == "event")
            {
                out.push_back(r);
            }
        }
        return out;
    }
    // Must stay declared before the play scene: members are built in this order, and the scene
    // takes the app in its constructor.
    AppHarness h;
    PlayScene play{h};
};

// ---------------------------------------------------------------- a win

struct WinCase
{
    // Counted through the whole game, with 30 levels to a world, so 35 is shown as 2 - 5.
    int level;
    int lives;
    int storedStars;
    int highestBefore;
    // The highest open level expected after the win; it differs from the value before only when
    // the highest level itself was won.
    int highestAfter;
    const char* action;
    const char* label;
    const char* title;
};

// GoogleTest finds this overload by argument type and uses it to describe the case in failure
// messages.
void PrintTo(const WinCase& c, std::ostream* os)
{
    *os << "level " << c.level << " with " << c.lives << " lives";
}

class WinTest : public GameManagerTest, public ::testing::WithParamInterface<WinCase>
{
};

TEST_P(WinTest, StoresTheBetterStarsOpensTheNextLevelAndRefillsLives)
{
    const WinCase& c = GetParam();
    // Lives, stars and highest level are stored before the start, so the play begins from them and
    // the win is judged against them.
    Attributes::lives(c.lives);
    Attributes::SetStars(c.level, c.storedStars);
    h.app().store().SetInt(game::Strings::CURRENT_LEVEL, c.highestBefore);
    StartLevel(c.level);
    play.gm().FinishLevel(true);

    game::LCDialog& dialog = *play.hud().levelCompleteDialog.get();
    EXPECT_TRUE(dialog.isOpen());
    ASSERT_EQ(dialog.stars.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // The stars won equal the lives left: with two lives, stars 0 and 1 are interactable and
        // star 2 is not. The dialog shows this win's result even when a better one is stored.
        EXPECT_EQ(dialog.stars[static_cast<size_t>(i)]->interactable(), i < c.lives) << "star " << i;
    }
    EXPECT_EQ(dialog.title->text, c.title);
    // A replay can only raise the stored stars: winning level 12 with two lives leaves the three
    // stars from before.
    EXPECT_EQ(Attributes::GetStars(c.level), std::max(c.lives, c.storedStars));
    EXPECT_EQ(Attributes::highest_level(), c.highestAfter);
    // The refill gives full lives however many were left, so it must happen after the stars have
    // been counted from them.
    EXPECT_EQ(Attributes::lives(), 3);

    auto events = Events();
    // Exactly one event for a win, which also rules out a second report from the dialog.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].nameOrCategory, "GamePlay");
    EXPECT_EQ(events[0].action, c.action);
    EXPECT_EQ(events[0].label, std::optional<std::string>(c.label));
    EXPECT_EQ(h.ads().interstitialsShown, 0);
    EXPECT_FALSE(h.runtime().scenes().HasPending()) << "the dialog decides what comes next";
}

// Level 12 wins fewer stars than it had; 35 lies in the second world; 3 is a replay below the
// highest level, which stays 9. Level 30 closes its world and is shown as 1 - 30, not 2 - 0. Level
// 90 is the last one, so the highest level stays 90.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WinTest,
    ::testing::Values(
        WinCase{12, 2, 3, 12, 13, "Complete level 1 - 12", "Finish level 12 with 2 stars", "Level 1 - 12 completed!"},
        WinCase{35, 2, 0, 35, 36, "Complete level 2 - 5", "Finish level 35 with 2 stars", "Level 2 - 5 completed!"},
        WinCase{3, 3, 1, 9, 9, "Complete level 1 - 3", "Finish level 3 with 3 stars", "Level 1 - 3 completed!"},
        WinCase{30, 1, 0, 30, 31, "Complete level 1 - 30", "Finish level 30 with 1 stars", "Level 1 - 30 completed!"},
        WinCase{90, 3, 0, 90, 90, "Complete level 3 - 30", "Finish level 90 with 3 stars", "Level 3 - 30 completed!"}));

class ScreenReportTest : public GameManagerTest, public ::testing::WithParamInterface<std::pair<int, const char*>>
{
};

TEST_P(ScreenReportTest, NamesTheLevelInItsDisplayForm)
{
    StartLevel(GetParam().first);
    const auto& reports = h.analytics().reports;
    // Starting a level sends this one report and no event.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "screen");
    EXPECT_EQ(reports[0].nameOrCategory, GetParam().second);
}

// A multiple of 30 is shown as the last level of the world before it. Level 0 follows the same
// rule and becomes 0 - 30, the lower edge of the formula.
INSTANTIATE_TEST_SUITE_P(Levels, ScreenReportTest,
                         ::testing::Values(std::pair{5, "GamePlay Level 1 - 5"}, std::pair{35, "GamePlay Level 2 - 5"},
                                           std::pair{0, "GamePlay Level 0 - 30"}));

// ---------------------------------------------------------------- replay after a loss

TEST_F(GameManagerTest, ReplayWithLivesLeftReloadsAtOnce)
{
    Attributes::lives(2);
    StartLevel(4);
    play.gm().ReloadGameScene();
    // The reload is only requested at this point; it is carried out later, so the current HUD can
    // still be examined.
    EXPECT_TRUE(h.runtime().scenes().HasPending());
    EXPECT_FALSE(play.hud().livesPurchaseDialog->isOpen());
}

struct ReplayCase
{
    // Also used as the suffix of the generated test's name, so it must be unique and made of
    // letters and digits.
    const char* name;
    int gems;
    bool toast;
    bool livesDialog;
};

void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayAfterGameOverTest : public GameManagerTest, public ::testing::WithParamInterface<ReplayCase>
{
  protected:
    // Brings the play to game over in the regular way: losing with one life left opens the dialog
    // and leaves none. The asserts end only this helper when they fail.
    void LoseTheLastLife()
    {
        Attributes::lives(1);
        StartLevel(4);
        play.gm().FinishLevel(false);
        ASSERT_TRUE(play.hud().gameOverDialog->isOpen());
        ASSERT_EQ(Attributes::lives(), 0);
    }
};

TEST_P(ReplayAfterGameOverTest, WithoutLivesOffersFullLivesForAGemOrSaysThereAreNone)
{
    const ReplayCase& c = GetParam();
    LoseTheLastLife();
    // Set after the loss, so the gem count that decides the replay is exactly the one in the case.
    Attributes::gems(c.gems);
    play.gm().ReloadGameScene();

    game::Toast& toast = *play.hud().toast.get();
    EXPECT_EQ(toast.isShown(), c.toast);
    if (c.toast)
    {
        EXPECT_EQ(toast.text(), "Not enough gems!");
    }
    // With a gem the purchase dialog opens, without one the toast appears instead; the two exclude
    // each other in these cases.
    EXPECT_EQ(play.hud().livesPurchaseDialog->isOpen(), c.livesDialog);
    EXPECT_TRUE(play.hud().gameOverDialog->isOpen());
    EXPECT_FALSE(h.runtime().scenes().HasPending());
    // Asking for a replay costs nothing yet. The gem is taken only by the confirmation below, and
    // no reload may be pending before it.
    EXPECT_EQ(Attributes::gems(), c.gems);
    EXPECT_EQ(Attributes::lives(), 0);

    // Confirming pays one gem for full lives and replays; with no gem nothing happens.
    play.gm().PayAndReplay();
    // With two gems one is left and lives go from 0 to 3. In the case without a gem the
    // confirmation is called although no dialog offered it, so the count must stay at 0 instead of
    // dropping below.
    EXPECT_EQ(Attributes::gems(), c.gems > 0 ? c.gems - 1 : 0);
    EXPECT_EQ(Attributes::lives(), c.gems > 0 ? 3 : 0);
    EXPECT_EQ(GameManager::isPaidLives, c.gems > 0);
    EXPECT_EQ(h.runtime().scenes().HasPending(), c.gems > 0);
}

// The last argument names each test after its case instead of by a number.
INSTANTIATE_TEST_SUITE_P(Gems, ReplayAfterGameOverTest,
                         ::testing::Values(ReplayCase{"NoGem", 0, true, false}, ReplayCase{"OneGem", 1, false, true},
                                           ReplayCase{"TwoGems", 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a play-test

// A play-test of the editor's content after the player's level 2 (one life
// left, five gems, not yet won): it goes by its own lives and leaves every
// stored value and report alone.
class PlayTestOutcomeTest : public GameManagerTest
{
  protected:
    void SetUp() override
    {
        // Values that differ from what a play-test uses itself: the player has one life while the
        // test starts with three, so a mix-up of the two counters shows at once.
        Attributes::lives(1);
        Attributes::gems(5);
        h.app().store().SetInt(game::Strings::CURRENT_LEVEL, 2);
        LevelManager::level = 2;
        LevelManager::PlayTest(SmallLevel());
        h.Step(2);
        ASSERT_TRUE(game::Scenes::IsScene(game::Scenes::GAME_PLAY));
        // Drops whatever was reported on the way in, so an event found later comes from the
        // outcome.
        h.analytics().reports.clear();
    }
    // Compares each stored value with what SetUp put there. It is called after a win, after a game
    // over and after quitting, so progress touched at any of these points is found.
    void ExpectNoProgressTouched()
    {
        EXPECT_EQ(Attributes::GetStars(2), 0);
        EXPECT_EQ(Attributes::highest_level(), 2);
        EXPECT_EQ(Attributes::lives(), 1);
        EXPECT_EQ(Attributes::gems(), 5);
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(h.ads().interstitialsShown, 0);
    }
    bool HasWidget(const engine::GameObject& dialog, const std::string& name)
    {
        return PlayScene::FindWidget(dialog, name) != nullptr;
    }
};

TEST_F(PlayTestOutcomeTest, AWinSaysItIsATestOffersTheEditorAndStoresNothing)
{
    EXPECT_EQ(play.hud().level->text, "Test");
    // The test's own three lives, although the player has one stored.
    EXPECT_EQ(play.hud().life->text, "3");
    play.gm().FinishLevel(true);

    game::LCDialog& dialog = *play.hud().levelCompleteDialog.get();
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_EQ(dialog.title->text, "Play-test completed!");
    EXPECT_TRUE(dialog.stars[2]->interactable()) << "won with all three test lives";
    // The way back to the editor takes the place of the button for the next level, as a play-test
    // has none.
    EXPECT_TRUE(HasWidget(dialog.gameObject(), "BackToEditor"));
    EXPECT_FALSE(HasWidget(dialog.gameObject(), "Next"));
    ExpectNoProgressTouched();
}

TEST_F(PlayTestOutcomeTest, DeathsSpendTheTestsOwnLivesAndItsReplayIsFree)
{
    // Each of the first two deaths reloads the scene and the count carries over: 3, then 2, then
    // 1. The HUD is fetched again after each change because the reload builds a new one.
    for (int left = 2; left >= 1; --left)
    {
        play.gm().FinishLevel(false);
        ASSERT_TRUE(h.StepUntilSceneChange(5));
        h.Step();
        EXPECT_EQ(play.hud().life->text, std::to_string(left));
    }
    // The third death uses the last test life, so the dialog opens instead of another reload.
    play.gm().FinishLevel(false);
    game::Dialog& over = *play.hud().gameOverDialog.get();
    ASSERT_TRUE(over.isOpen());
    EXPECT_TRUE(HasWidget(over.gameObject(), "BackToEditor"));
    ExpectNoProgressTouched();

    // Replay: no gem asked, full test lives again.
    play.gm().ReloadGameScene();
    // The player's gems are not asked for, unlike a replay at no lives in a regular level.
    EXPECT_FALSE(play.hud().livesPurchaseDialog->isOpen());
    ASSERT_TRUE(h.StepUntilSceneChange(5));
    h.Step();
    EXPECT_EQ(play.hud().life->text, "3");
    // Leaving asks nothing: no lives of the player's were lost.
    engine::GameObject* quit = PlayScene::FindWidget(play.hud().gameObject(), "QuitConfirmDialog");
    ASSERT_NE(quit, nullptr);
    auto* confirm = quit->GetComponent<game::Dialog>();
    // The confirmation dialog is handed over but stays closed, and the change to the menu is
    // requested at once.
    play.hud().QuitWithConfirm(confirm);
    EXPECT_FALSE(confirm->isOpen());
    // Carries out the requested scene change directly, without running a frame of either scene.
    h.runtime().scenes().ApplyPending();
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "MainMenu");
    ExpectNoProgressTouched();
}

// ---------------------------------------------------------------- next level

struct NextLevelCase
{
    int level;
    int highestBefore;
    const char* scene; // the scene shown afterwards
    // The level the map is told to unlock, or -1 when the next level starts directly.
    int unlockLevel;
    // Stays at the finished level when the map is shown, and is the next one when play goes
    // straight on.
    int levelAfter;
};

void PrintTo(const NextLevelCase& c, std::ostream* os)
{
    *os << "level " << c.level << ", highest " << c.highestBefore;
}

class NextLevelTest : public GameManagerTest, public ::testing::WithParamInterface<NextLevelCase>
{
};

TEST_P(NextLevelTest, AFinalLevelGoesToTheMapUnlessTheNextWasOpenAlready)
{
    const NextLevelCase& c = GetParam();
    h.app().store().SetInt(game::Strings::CURRENT_LEVEL, c.highestBefore);
    StartLevel(c.level);
    // The win has to come first, since it updates the highest level; going on must still know
    // whether the next level was open before that.
    play.gm().FinishLevel(true);
    play.gm().PlayNextLevel();
    EXPECT_EQ(LevelManager::unlockLevel, c.unlockLevel);
    EXPECT_EQ(LevelManager::level, c.levelAfter);
    h.runtime().scenes().ApplyPending();
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), c.scene);
    // Content is compared only for levels that exist in the list. Levels count from 1, so the
    // list's size is itself a valid level number.
    if (std::string(c.scene) == "GamePlay" && c.levelAfter <= static_cast<int>(game::LevelList::levels().size()))
    {
        // The shipped text is parsed and written out again, so both sides have the same formatting
        // and only the level's data is compared.
        EXPECT_EQ(LevelManager::data->ToJsonString(),
                  game::LevelData::Create(*game::LevelList::Text(c.levelAfter))->ToJsonString());
    }
}

// Levels 10 and 30 both count as final and lead to the map when the next level was not yet open.
// Level 20 is final as well, but with 35 already open play goes straight to 21. Level 9 is an
// ordinary level and simply continues.
INSTANTIATE_TEST_SUITE_P(Progress, NextLevelTest,
                         ::testing::Values(NextLevelCase{30, 30, "MapSelector", 31, 30},
                                           // Level 31 is not shipped yet: the direct start changes nothing else.
                                           NextLevelCase{30, 40, "GamePlay", -1, 31},
                                           NextLevelCase{10, 10, "MapSelector", 11, 10},
                                           NextLevelCase{9, 9, "GamePlay", -1, 10},
                                           NextLevelCase{20, 35, "GamePlay", -1, 21}));

// ---------------------------------------------------------------- start listeners and presses

TEST_F(GameManagerTest, AStartActionRegisteredTwiceRunsOnceWithTheSecondOnEveryEntryIntoPlaying)
{
    StartLevel(1);
    int first = 0, second = 0, removed = 0;
    // The name is the key: the second registration under "Twice" replaces the first, so only its
    // counter may move.
    play.gm().AddStartGameEvent("Twice", [&] { ++first; });
    play.gm().AddStartGameEvent("Twice", [&] { ++second; });
    play.gm().AddStartGameEvent("Gone", [&] { ++removed; });
    play.gm().RemoveOnStartGameEvent("Gone");
    // Removing a name that was not registered must do nothing and leave the other actions in
    // place.
    play.gm().RemoveOnStartGameEvent("Never registered");

    play.Tap();
    h.Step(2);
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(removed, 0);
    // Pausing leaves PLAYING and runs no action. Resuming enters PLAYING again and does, so the
    // counter goes from 1 to 2 and registered actions must cope with being run repeatedly.
    play.gm().Pause(true);
    EXPECT_EQ(second, 1);
    play.gm().Pause(false);
    EXPECT_EQ(second, 2);
    play.Tap();
    h.Step(2);
    EXPECT_EQ(second, 2) << "a tap while playing starts nothing";
}

class UiPressTest : public GameManagerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UiPressTest, APressOnAButtonInStartClicksIfSoundIsOnAndDoesNotStart)
{
    const bool soundOn = GetParam();
    // Set before the level starts, as the press below is meant to toggle or click with the setting
    // already in force.
    Attributes::soundOn(soundOn);
    StartLevel(1);
    engine::AudioSource* click = play.hud().buttonSFX.get();
    play.Click({4.85f, 3.1f}); // the sound button (the pause button pauses in START too)
    h.Step(5);
    // Counts only plays on the button's own audio source, so other sounds of the scene do not
    // disturb the result.
    EXPECT_EQ(play.audio().Count(Kind::PLAY, click), soundOn ? 1 : 0);
    EXPECT_EQ(GameManager::GetState(), GameState::START);
    // The character stays inactive until the game has started, a second sign that the press did
    // not begin the play.
    EXPECT_FALSE(play.player().gameObject().activeSelf());

    // The same kind of press away from the buttons does start the game, which shows that the first
    // one was held back by the button and not lost.
    play.Click({0.0f, 0.0f}); // off the buttons
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(play.audio().Count(Kind::PLAY, click), soundOn ? 1 : 0) << "no click off the buttons";
}

INSTANTIATE_TEST_SUITE_P(Sound, UiPressTest, ::testing::Bool());

TEST_F(GameManagerTest, AFingerPressIsJudgedWhereTheFingerIs)
{
    StartLevel(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Scripted input works in screen coordinates, so the button's place in the world is converted
    // through the camera.
    engine::Vec3 button = camera->WorldToScreenPoint({4.85f, 3.1f, 0.0f}); // the sound button
    auto& script = engine::ScriptedInput::Of(h.runtime());
    // The mouse rests on the button while a finger taps it: no start.
    script.MouseMove({button.x, button.y}, play.frame());
    // The finger goes down one frame after the mouse has settled and up two frames later. Six
    // steps cover the whole tap and leave time for a wrong start to show.
    script.Press(1, {button.x, button.y}, play.frame() + 1);
    script.Release(1, play.frame() + 3);
    h.Step(6);
    EXPECT_EQ(GameManager::GetState(), GameState::START);
    // The mouse still on the button, a finger taps the level: the game starts.
    script.Press(1, {640.0f, 420.0f}, play.frame());
    // Frames are given relative to the current one, read again after the steps above; the mouse
    // has not moved since.
    script.Release(1, play.frame() + 2);
    h.Step(4);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
}

// ---------------------------------------------------------------- the character and the tutorial

struct CharacterCase
{
    // 0 means the default character, and 1 upwards the extra ones in the order the scene offers
    // them.
    int selected;
    size_t extras; // extra characters the scene offers
    const char* controller;
};

void PrintTo(const CharacterCase& c, std::ostream* os)
{
    *os << "selected " << c.selected << " of " << c.extras;
}

class CharacterSwitchTest : public ::testing::TestWithParam<CharacterCase>
{
};

TEST_P(CharacterSwitchTest, TheSelectedExtraCharacterReplacesTheDefaultOneWhenTheSceneHasIt)
{
    const CharacterCase& c = GetParam();
    AppHarness h;
    PlayScene play(h);
    // The play scene, offering only the first `extras` extra characters.
    h.runtime().scenes().Register("GamePlay", [extras = c.extras](engine::Runtime& rt) {
        // Builds the regular scene and then shortens the manager's list before the scene runs, so
        // the choice is made from the shortened list.
        content::BuildGamePlayScene(rt);
        for (engine::GameObject* o : rt.Objects())
        {
            if (auto* gm = o->GetComponent<GameManager>())
            {
                gm->players.resize(extras);
            }
        }
    });
    // Must be stored before the start, because the character is chosen while the scene starts.
    Attributes::selectedPlayer(c.selected);
    play.Start(SmallLevel());

    int characters = 0;
    for (engine::GameObject* o : h.runtime().Objects())
    {
        // Exactly one character may remain: a chosen extra replaces the default one instead of
        // standing beside it.
        characters += o->GetComponent<game::PlayerController>() ? 1 : 0;
    }
    EXPECT_EQ(characters, 1);
    ASSERT_NE(GameManager::GetPlayer(), nullptr);
    // The animation controller tells the characters apart, so it shows which of them the manager
    // now uses.
    EXPECT_EQ(GameManager::GetPlayer()->anim->controller(), c.controller);
    EXPECT_TRUE(GameManager::IsPlayerTag("Player"));
    EXPECT_TRUE(play.TapAndWaitForCharacter()) << "the door lets the chosen character out";
}

// Selections 1 and 2 pick the extras. Those the scene cannot meet, which are 2 of 1, 3 of 2 and
// -1, fall back to the default character, just as 0 does.
INSTANTIATE_TEST_SUITE_P(Selected, CharacterSwitchTest,
                         ::testing::Values(CharacterCase{0, 2, "anim/player0"}, CharacterCase{1, 2, "anim/player1"},
                                           CharacterCase{2, 2, "anim/player2"}, CharacterCase{2, 1, "anim/player0"},
                                           CharacterCase{3, 2, "anim/player0"}, CharacterCase{-1, 2, "anim/player0"}));

TEST_F(GameManagerTest, TheTutorialFlagIsSpentByTheFirstPlaySceneWhetherOrNotItShows)
{
    h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 0); // a fresh install
    StartLevel(1);
    EXPECT_TRUE(GameManager::isShowTutorial);
    // The stored mark is already set while the tutorial is still waiting, so leaving the level now
    // would not bring it back.
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SHOW_GAME_TUTORIAL, 0), 1);
    game::Scenes::Reload();
    h.Step(2);
    // The second scene reads the stored mark and clears the static flag, although no tutorial was
    // shown in the first.
    EXPECT_FALSE(GameManager::isShowTutorial);
}

// The store stays off the play: a level's start and its frames commit nothing, and each outcome (a death, a
// win) is one commit, one fsync of the write-ahead log.
TEST(GameManagerStoreTest, EachOutcomeIsOneFsyncAndAPlayBetweenThemNone)
{
    testing_support::FaultVfs vfs; // before the harness, so its store file goes through it
    AppHarness h;
    PlayScene play{h};
    Attributes::lives(3);
    LevelManager::level = 2;
    // Placed after the store has been opened and the lives set, so the counts checked below
    // concern only the play itself.
    vfs.KillAtCall(0);
    play.Start(SmallLevel());
    h.Step(30);
    EXPECT_EQ(vfs.calls(), 0) << "the start of a play wrote to the store";
    play.gm().FinishLevel(false);
    // A death's changes to the store must share one commit; storing each value separately would
    // raise this count.
    EXPECT_EQ(vfs.syncs(), 1) << "a death";
    ASSERT_TRUE(h.runtime().scenes().HasPending());
    h.Step(30); // the reload: a new play scene of the same level
    EXPECT_EQ(vfs.syncs(), 1) << "the reloaded play wrote to the store";
    play.gm().FinishLevel(true);
    // A win stores stars, highest level and refilled lives, and still adds just one sync to the
    // one from the death.
    EXPECT_EQ(vfs.syncs(), 2) << "a win";
    // Three lives less the one lost leave two, hence two stars.
    EXPECT_EQ(Attributes::GetStars(2), 2);
}

TEST_F(GameManagerTest, ClosingTheInfoPanelShowsTheTutorialOnceThenStarts)
{
    h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 0); // a fresh install
    StartLevel(1);
    ASSERT_TRUE(GameManager::isShowTutorial);
    // Puts the game in the state in which the info panel is closed, without opening the panel
    // itself.
    play.gm().SetState(GameState::PAUSE);
    play.gm().CloseInfoPanel();
    EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL);
    // Cleared as soon as the tutorial begins, so closing the panel a second time cannot start it
    // again.
    EXPECT_FALSE(GameManager::isShowTutorial);
    h.Step();
    ASSERT_EQ(h.runtime().FindAll<game::TutorialDialog>().size(), 1u);
    // Thirty frames without a press: the overlay must not move on by time alone.
    h.Step(30);
    EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL) << "the overlay waits";

    // Each press is a step (start, jump, wall jump); the last one ends it.
    game::TutorialDialog& tutorial = *h.runtime().FindAll<game::TutorialDialog>().front();
    // The state is checked before each press, so a tutorial that ended after one or two presses
    // fails here and not only at the end.
    for (int step = 0; step < 3; ++step)
    {
        EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL) << "before press " << step + 1;
        EXPECT_TRUE(tutorial.gameObject().activeSelf());
        play.Click({0.0f, 0.0f}); // anywhere on the overlay
        // Leaves some frames between presses so that each one is handled as its own step.
        h.Step(12);
    }
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(tutorial.gameObject().activeSelf()) << "hidden once it has finished";

    play.gm().SetState(GameState::PAUSE);
    play.gm().CloseInfoPanel();
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING) << "the second time it just starts";
}

} // namespace

// The main menu as a player works it: the first visit's tutorial from the
// free gems to the shop, the gem machine's payouts and new targets, the
// reminder that holds back the first press of Play or Map while gems wait,
// Play with the lives rule, and the sound switch.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/ads/admob_controller.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/main_menu.h"
#include "tests/support/menu_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::Attributes;
using game::MainMenu;
using testing_support::AppHarness;
using testing_support::MenuScene;

// In seconds, the unit that the clock's Advance calls and the target offsets below are written in.
constexpr long long HOUR = 3600;

class MainMenuTest : public ::testing::Test
{
  protected:
    std::string Scene()
    {
        return h.runtime().scenes().activeSceneName();
    }

    AppHarness h;
    // Built from the harness, so it has to stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    MenuScene menu{h};
};

// Walks one profile through two visits. The gem count goes from 10 to 15 at the machine and to 17
// in the shop, and the second visit has gems ready as well, so only the stored flag can explain
// the missing tutorial.
TEST_F(MainMenuTest, TheFirstVisitLeadsFromTheFreeGemsToTheShopOnce)
{
    menu.Open();
    EXPECT_TRUE(MainMenu::isShowTutorial);
    // The flag is already stored once the menu is open, before the player has done anything. A
    // tutorial left halfway is therefore not offered again.
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SHOW_MENU_TUTORIAL, 0), 1);
    EXPECT_EQ(menu.Text("GemMachineText"), "Get 5") << "no stored target: the machine is full";
    EXPECT_TRUE(menu.Shown("GemReady"));
    EXPECT_TRUE(menu.Shown("TakeGemReminder")) << "the tutorial starts at once";
    EXPECT_FALSE(menu.Shown("OpenShopReminder"));
    // Twice the 300 frames within which the ordinary reminder has to hide itself in
    // GemReminderTest, so a reminder that timed out would be caught here.
    h.Step(600);
    EXPECT_TRUE(menu.Shown("TakeGemReminder")) << "during the tutorial it stays until the gems are taken";

    menu.Click("GemMachine");
    EXPECT_EQ(Attributes::gems(), 15);
    // Five gems taken from a full machine put the target five hours from now. The comparison is
    // exact, so the clock must stand still during the frames of the click.
    EXPECT_EQ(Attributes::diamonMachineTime(), menu.Now().AddHours(5));
    EXPECT_EQ(menu.Text("GemText"), "15");
    EXPECT_EQ(menu.Text("GemMachineText"), "5:00:00");
    EXPECT_FALSE(menu.Shown("GemReady"));
    EXPECT_FALSE(menu.Shown("TakeGemReminder"));
    EXPECT_TRUE(menu.Shown("OpenShopReminder"));

    menu.OpenShop();
    EXPECT_TRUE(menu.Shown("ShopDialog"));
    EXPECT_TRUE(menu.Shown("GemsPage")) << "the tutorial opens the gem tab";
    EXPECT_FALSE(menu.Shown("CharactersPage"));
    EXPECT_FALSE(menu.Shown("OpenShopReminder"));
    EXPECT_FALSE(MainMenu::isShowTutorial);
    const auto& reports = h.analytics().reports;
    // An assertion, because front() and back() need a non-empty list, and two entries make sure
    // they are different reports.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().kind, "screen");
    EXPECT_EQ(reports.front().nameOrCategory, "MainMenu");
    EXPECT_EQ(reports.back().nameOrCategory, "MainMenu");
    EXPECT_EQ(reports.back().action, "OpenShop");
    EXPECT_EQ(reports.back().label, "Open Shop");

    // The gem tab follows the machine and takes its gems too.
    EXPECT_EQ(menu.Text("MachineState"), "Next gem in 1:00:00");
    // With the target a full five hours away nothing is ready. The first gem comes when four hours
    // are left, hence the one hour shown above.
    EXPECT_FALSE(menu.Widget("TakeGems").GetComponent<engine::Button>()->interactable());
    // Three of the five hours are left after this, and 5 - 3 gives the two gems offered. Taking
    // them moves the target back to five hours ahead.
    h.clock().Advance(2 * HOUR);
    h.Step(2);
    EXPECT_EQ(menu.Text("MachineState"), "2 gems are ready in the machine!");
    menu.Click("TakeGems");
    EXPECT_EQ(Attributes::gems(), 17);
    EXPECT_EQ(menu.Text("Gems/GemText"), "17");

    // The next start, with gems ready again: no tutorial.
    h.clock().Advance(6 * HOUR);
    // Six hours is more than the five that were left, so the target has passed and the machine is
    // full again.
    menu.Open();
    EXPECT_FALSE(MainMenu::isShowTutorial);
    EXPECT_EQ(menu.Text("GemMachineText"), "Get 5");
    EXPECT_FALSE(menu.Shown("TakeGemReminder"));
    EXPECT_FALSE(menu.Shown("OpenShopReminder"));
}

// One state of the machine and what a click on it must do. The offer is five less the hours left,
// with a started hour counted as whole: 2:30:00 left counts as three hours and offers 2.
struct TakeCase
{
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    long long targetIn;  // seconds from now
    const char* offer;   // the display before taking
    int gained;          // gems the take pays
    // A target still ahead moves on by one hour for each gem taken: 2:30:00 plus two hours is
    // 4:30:00. A target in the past counts from now instead, so three days ago becomes five hours
    // ahead, not a time still in the past.
    long long newTarget; // seconds from now, after taking
    // Shows the hours without the days, so a target 29 hours ahead reads 5:00:00.
    const char* after;   // the display after taking
};

class GemMachineTakeTest : public MainMenuTest, public ::testing::WithParamInterface<TakeCase>
{
};

TEST_P(GemMachineTakeTest, TakingPaysTheOfferAndMovesTheTarget)
{
    const TakeCase& c = GetParam();
    // The stored state has to be in place before Open, because the menu's texts and reminders are
    // checked straight after it.
    menu.TutorialSeen();
    menu.SetTargetIn(c.targetIn);
    menu.Open();
    EXPECT_EQ(menu.Text("GemMachineText"), c.offer);
    EXPECT_EQ(menu.Shown("GemReady"), c.gained > 0);
    menu.Click("GemMachine");
    // A fresh profile holds 10 gems. In the NotReady row the click pays nothing and must leave
    // both the target and the display as they were.
    EXPECT_EQ(Attributes::gems(), 10 + c.gained);
    EXPECT_EQ(Attributes::diamonMachineTime(), menu.Now().AddSeconds(c.newTarget));
    EXPECT_EQ(menu.Text("GemMachineText"), c.after);
    EXPECT_FALSE(menu.Shown("GemReady"));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, GemMachineTakeTest,
    ::testing::Values(TakeCase{"TwoAndAHalfHoursAhead", 2 * HOUR + 1800, "Get 2", 2, 4 * HOUR + 1800, "4:30:00"},
                      TakeCase{"LongPassed", -3 * 24 * HOUR, "Get 5", 5, 5 * HOUR, "5:00:00"},
                      // Only the hours of the time left count, not the day.
                      TakeCase{"MoreThanADayAhead", 26 * HOUR, "Get 3", 3, 29 * HOUR, "5:00:00"},
                      TakeCase{"NotReady", 4 * HOUR + 1800, "4:30:00", 0, 4 * HOUR + 1800, "4:30:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu stays open throughout, so this checks that the display follows the clock without a
// reload or a click.
TEST_F(MainMenuTest, TheOfferGrowsByTheHourAsTheClockRuns)
{
    menu.TutorialSeen();
    menu.SetTargetIn(3 * HOUR);
    menu.Open();
    EXPECT_EQ(menu.Text("GemMachineText"), "Get 2");
    // At 2:59:59 the started third hour still counts as whole, so the offer stays at 5 - 3 = 2.
    h.clock().Advance(1);
    h.Step();
    EXPECT_EQ(menu.Text("GemMachineText"), "Get 2");
    // Together with the second above this makes exactly three hours. The target is reached to the
    // second, and that already counts as a full machine.
    h.clock().Advance(3 * HOUR - 1);
    h.Step();
    EXPECT_EQ(menu.Text("GemMachineText"), "Get 5");
}

struct ButtonCase
{
    // The widget's name, used for the test's name as well, so it must hold only letters, digits
    // and underscores.
    const char* button;
    const char* scene;
};

class GemReminderTest : public MainMenuTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(GemReminderTest, WithGemsReadyTheFirstPressOnlyPointsAtTheMachine)
{
    menu.TutorialSeen();
    menu.Open();
    // Guards the premise: no target is stored, so the machine is full. Without gems ready the
    // first press would have no reason to be held back.
    ASSERT_TRUE(menu.menu().IsGemReady());
    EXPECT_FALSE(menu.Shown("TakeGemReminder"));
    int loads = h.runtime().scenes().loadCount();

    // Ten frames rather than the usual few, so that a scene load started by this press would show
    // in the count below.
    menu.Click(GetParam().button, 10);
    EXPECT_TRUE(menu.Shown("TakeGemReminder"));
    EXPECT_EQ(h.runtime().scenes().loadCount(), loads) << "the first press goes nowhere";
    EXPECT_TRUE(h.StepUntil([&] { return !menu.Shown("TakeGemReminder"); }, 5 * 60))
        << "the reminder hides itself when its animation ends";

    // One frame only, which leaves the scene change to be seen by the wait that follows. Gems are
    // still ready here, so it is the earlier reminder that lets this press through.
    menu.Click(GetParam().button, 1);
    EXPECT_TRUE(h.StepUntilSceneChange(5));
    EXPECT_EQ(Scene(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GemReminderTest,
                         ::testing::Values(ButtonCase{"PlayButton", "GamePlay"},
                                           ButtonCase{"MapButton", "MapSelector"}),
                         [](const auto& info) { return std::string(info.param.button); });

// The purse before and after a press of Play. Below three lives a gem is spent to fill them: 2
// lives and 4 gems become 3 and 3. With three lives nothing is spent, but a gem must still be
// owned.
struct PlayCase
{
    const char* name;
    int lives;
    int gems;
    bool plays;
    int livesAfter;
    int gemsAfter;
};

class PlayButtonTest : public MainMenuTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(PlayButtonTest, PlayStartsTheHighestLevelReachedWithTheLivesRule)
{
    const PlayCase& c = GetParam();
    menu.TutorialSeen();
    // Four and a half hours ahead offers no gems, so the reminder does not hold back the press and
    // the lives rule alone decides.
    menu.SetTargetIn(4 * HOUR + 1800);
    Attributes::highest_level(7);
    Attributes::lives(c.lives);
    Attributes::gems(c.gems);
    menu.Open();

    menu.Click("PlayButton", 1);
    bool changed = h.StepUntilSceneChange(20);
    // Compared with the expected outcome instead of asserted, so the rows that must stay on the
    // menu use up all 20 frames and then check the shop.
    EXPECT_EQ(changed, c.plays);
    EXPECT_EQ(Attributes::lives(), c.livesAfter);
    EXPECT_EQ(Attributes::gems(), c.gemsAfter);
    if (c.plays)
    {
        EXPECT_EQ(Scene(), "GamePlay");
        EXPECT_EQ(game::LevelManager::level, 7);
        // Compares with the lives held before the press; afterwards they are 3 in every row that
        // plays.
        EXPECT_EQ(game::GameManager::isPaidLives, c.lives <= 2);
    }
    else
    {
        EXPECT_TRUE(menu.Shown("ShopDialog"));
        EXPECT_TRUE(menu.Shown("GemsPage")) << "no gem to play: the gem tab";
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, PlayButtonTest,
                         ::testing::Values(PlayCase{"TwoLivesBuyFullLivesForAGem", 2, 4, true, 3, 3},
                                           PlayCase{"FullLivesCostNothing", 3, 4, true, 3, 4},
                                           PlayCase{"NoLivesAndTwoGems", 0, 2, true, 3, 1},
                                           PlayCase{"NoLivesNoGems", 0, 0, false, 0, 0},
                                           // Play wants a gem even with lives left.
                                           PlayCase{"FullLivesNoGems", 3, 0, false, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, PlayOnALevelReachedButNotBuiltYetSaysItIsComingAndSpendsNothing)
{
    // The first level without an entry in the list: with 40 levels built this is 41.
    const int next = static_cast<int>(game::LevelList::levels().size()) + 1;
    if (next > game::LevelManager::maxLevel)
    {
        GTEST_SKIP() << "every level is built";
    }
    menu.TutorialSeen();
    menu.SetTargetIn(4 * HOUR + 1800);
    Attributes::highest_level(next);
    // Two lives would normally cost a gem and be filled to three. Finding 2 and 3 unchanged at the
    // end shows that the missing level is noticed before anything is paid.
    Attributes::lives(2);
    Attributes::gems(3);
    menu.Open();
    menu.Click("PlayButton", 1);
    EXPECT_FALSE(h.StepUntilSceneChange(20));
    EXPECT_TRUE(menu.Shown("Toast"));
    EXPECT_EQ(menu.Text("Toast/Message"), "Level " + game::LevelManager::LevelToString(next) + " is coming soon!");
    EXPECT_EQ(Attributes::lives(), 2);
    EXPECT_EQ(Attributes::gems(), 3);
}

TEST_F(MainMenuTest, TheSoundSwitchSilencesTheMenuAndTheChoicePersists)
{
    menu.TutorialSeen();
    menu.Open();
    auto& audio = *engine::HeadlessAudioBackend::Of(h.runtime());
    MainMenu& m = menu.menu();
    // Must stop the test here, since the lines below dereference the music source.
    ASSERT_NE(m.bgm.get(), nullptr);
    EXPECT_TRUE(audio.IsAudible(*m.bgm));
    EXPECT_EQ(audio.OwnClip(*m.bgm), "sound/music_menu");

    menu.Click("SoundButton");
    EXPECT_FALSE(Attributes::soundOn());
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SETTING_SOUNDS, 0), game::Strings::OFF);
    EXPECT_EQ(menu.Widget("SoundButton").GetComponent<engine::UiImage>()->sprite, "UI/ButtonSoundOff");
    // Goes through every source in the scene, so a source added to the menu that ignores the
    // switch fails here by name.
    for (engine::AudioSource* s : h.runtime().FindAll<engine::AudioSource>())
    {
        EXPECT_TRUE(s->mute()) << s->gameObject().name();
    }
    // Drops the calls recorded while the menu opened and the switch was clicked, so the counts
    // below cover the gem machine alone.
    audio.ClearCalls();
    menu.Click("GemMachine");
    EXPECT_EQ(Attributes::gems(), 15);
    EXPECT_EQ(audio.Count(engine::HeadlessAudioBackend::Call::Kind::PLAY_ONE_SHOT), 0) << "no gem sound";
    EXPECT_EQ(audio.Count(engine::HeadlessAudioBackend::Call::Kind::PLAY), 0) << "no click";

    // The next visit starts silent; switching on starts the music.
    menu.Open();
    // Fetched again through the fixture, because m was bound to the menu of the previous visit.
    EXPECT_FALSE(audio.IsAudible(*menu.menu().bgm));
    EXPECT_EQ(menu.Widget("SoundButton").GetComponent<engine::UiImage>()->sprite, "UI/ButtonSoundOff");
    menu.Click("SoundButton");
    EXPECT_TRUE(Attributes::soundOn());
    EXPECT_TRUE(audio.IsAudible(*menu.menu().bgm));
    for (engine::AudioSource* s : h.runtime().FindAll<engine::AudioSource>())
    {
        EXPECT_FALSE(s->mute()) << s->gameObject().name();
    }
}

TEST_F(MainMenuTest, TheEditorButtonOpensTheEditorAndTheMenuMakesTheAdvertController)
{
    menu.TutorialSeen();
    menu.Open();
    // Checked before any button is pressed, so opening the menu must be enough to make the
    // controller.
    EXPECT_NE(game::AdmobController::instance, nullptr) << "made on the menu's creation";
    menu.Click("EditorButton", 1);
    EXPECT_TRUE(h.StepUntilSceneChange(5));
    EXPECT_EQ(Scene(), game::Scenes::LEVEL_EDITOR);
}

} // namespace

// The play scene's overlay as a player works it with taps and clicks: the
// information dialog after lives were bought, its "do not show again"
// switch, the sound switch, quitting with and without lost lives, and the
// stars of the level-complete dialog.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/objects/treasure.h"
#include "game/ui/dialog.h"
#include "game/ui/tutorial_dialog.h"
#include "game/ui/tutorial_steps.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;
using testing_support::PlayScene;

// Works the play scene's overlay through clicks and taps and checks what follows in the dialogs,
// the game state, the stored settings and the active scene. HudFlowTest starts a level, looks
// widgets up by name and clicks them, stepping frames so that the click can take effect. Two
// fixtures derived from it add a table of cases, each running one flow from a different start to a
// different end. PlayFromTheMap has to come before any widget is looked up, because the overlay
// belongs to the play scene, and references to its widgets must not be used once that scene is
// left.
class HudFlowTest : public ::testing::Test
{
  protected:
    // As the map starts a level: with 1 life and gems the lives are bought first.
    void PlayFromTheMap(int level)
    {
        game::LevelManager::PlayLevel(level);
        // A failed ASSERT leaves only this helper, not the test that called it. That is why the
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(play.StepUntilSceneChange(5));
        h.Step();
    }
    // A missing widget fails the test but yields the root, so the test can run on without a null
    // reference; what it reports after that is about the root. The search is given a root because
    // names such as "Play" or "Menu" are meant within one dialog. The const_cast is there only for
    // this fallback.
    engine::GameObject& Widget(const engine::GameObject& root, const std::string& name)
    {
        engine::GameObject* w = PlayScene::FindWidget(root, name);
        EXPECT_NE(w, nullptr) << name;
        return w ? *w : const_cast<engine::GameObject&>(root);
    }
    engine::GameObject& HudWidget(const std::string& name)
    {
        return Widget(play.hud().gameObject(), name);
    }
    // Callers choose the frames by what they want to see: 20 to show that nothing happens even
    // later, 2 to catch a dialog while it is still closing.
    void Click(engine::GameObject& widget, int frames = 3)
    {
        play.ClickWidget(widget);
        h.Step(frames);
    }

    // The harness is declared before the play scene helper that is built on it: members are
    // constructed in this order and destroyed in reverse, so the helper goes first.
    AppHarness h;
    PlayScene play{h};
};

struct InfoCase
{
    const char* name;
    bool tutorialSeen;
    // The state expected right after the dialog closes. Both cases end in PLAYING, one of them by
    // way of the tutorial.
    GameState afterClose;
};

// HudFlowTest already brings in ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class InfoDialogFlowTest : public HudFlowTest, public ::testing::WithParamInterface<InfoCase>
{
};

TEST_P(InfoDialogFlowTest, AfterPaidLivesTheDialogHoldsPauseUntilClosedThenTheTutorialOrTheGameStarts)
{
    const InfoCase& c = GetParam();
    h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, c.tutorialSeen ? 1 : 0);
    // One life and two gems become three lives and one gem when the level starts: a single gem
    // pays for the refill, and that purchase is what opens the dialog.
    Attributes::lives(1);
    Attributes::gems(2);
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(3));
    ASSERT_EQ(Attributes::lives(), 3);
    ASSERT_EQ(Attributes::gems(), 1);
    game::Dialog& info = *play.hud().infoDialog.get();
    ASSERT_TRUE(info.isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);

    // Taps on the veil and on the panel are the dialog's: the game holds.
    play.Tap();
    h.Step(20);
    Click(Widget(info.gameObject(), "Message"), 20);
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    EXPECT_TRUE(info.isOpen());
    EXPECT_FALSE(play.player().gameObject().activeSelf()) << "the door stays shut";

    // A quick click: the button goes down and up between two frames, as a
    // mouse in a real window often does.
    {
        auto* rect = Widget(info.gameObject(), "Play").GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The scripted mouse aims at a point on the screen, so the click goes to the middle of the
        // button's rectangle. Press and release carry the same frame number, which leaves no frame
        // in which the button is seen held down.
        engine::RectF r = rect->screenRect();
        engine::Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        auto& script = engine::ScriptedInput::Of(h.runtime());
        script.MouseDown(middle, play.frame());
        script.MouseUp(middle, play.frame());
        h.Step(3);
    }
    EXPECT_FALSE(info.isOpen());
    EXPECT_EQ(GameManager::GetState(), c.afterClose);
    if (c.afterClose == GameState::TUTORIAL)
    {
        ASSERT_EQ(h.runtime().FindAll<game::TutorialDialog>().size(), 1u);
        EXPECT_EQ(h.runtime().FindAll<game::TutorialSteps>().front()->shownState(), "Run")
            << "the click that closed the dialog is not the tutorial's first step";
        // Three taps for the three pages, from "Run" to the end. The state is checked before each
        // tap, so a tutorial that ended a page early would fail here instead of passing as a
        // started game.
        for (int step = 0; step < 3; ++step)
        {
            EXPECT_EQ(GameManager::GetState(), GameState::TUTORIAL);
            play.Tap();
            h.Step(10);
        }
        EXPECT_TRUE(h.runtime().FindAll<game::TutorialDialog>().empty()) << "hidden after the last step";
    }
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120)) << "the door opens";
}

// The last argument turns the case's name into the end of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flows, InfoDialogFlowTest,
                         ::testing::Values(InfoCase{"FirstPlayShowsTheTutorial", false, GameState::TUTORIAL},
                                           InfoCase{"LaterPlaysStartTheGame", true, GameState::PLAYING}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudFlowTest, TheDialogsSwitchStopsItForLaterPlays)
{
    // With the tutorial marked as seen, closing the dialog leads straight to PLAYING, which is
    // expected further down.
    h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
    Attributes::lives(1);
    // Three gems cover both purchases of this test: the first start leaves two, the second leaves
    // one.
    Attributes::gems(3);
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(2));
    game::Dialog& info = *play.hud().infoDialog.get();
    ASSERT_TRUE(info.isOpen());
    auto* dontShow = Widget(info.gameObject(), "DoNotShowAgain").GetComponent<engine::Toggle>();
    ASSERT_NE(dontShow, nullptr);
    EXPECT_FALSE(dontShow->isOn());
    Click(dontShow->gameObject());
    EXPECT_TRUE(dontShow->isOn());
    // The switch says "do not show" and the setting says "show", so turning the switch on turns
    // the setting off.
    EXPECT_FALSE(Attributes::settingShowInfo());
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SETTING_SHOW_INFO, 0), game::Strings::OFF);
    EXPECT_TRUE(info.isOpen()) << "the switch alone does not close it";
    Click(Widget(info.gameObject(), "Play"));
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);

    // Lives bought again later: no dialog, the game waits for a press.
    Attributes::lives(1);
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(2));
    // The purchase goes through without the dialog: lives rise from 1 to 3 and the gems drop from
    // 2 to 1.
    EXPECT_EQ(Attributes::lives(), 3);
    EXPECT_EQ(Attributes::gems(), 1);
    EXPECT_FALSE(GameManager::isPaidLives) << "consumed all the same";
    EXPECT_FALSE(play.hud().infoDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::START);
    EXPECT_TRUE(play.TapAndWaitForCharacter());
}

TEST_F(HudFlowTest, TheSoundSwitchMutesTheMusicAndEveryEffectAndTheSettingPersists)
{
    Attributes::soundOn(true);
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(12));
    auto sources = h.runtime().FindAll<engine::AudioSource>();
    ASSERT_GE(sources.size(), 3u) << "music, the click and the level's effects";
    ASSERT_NE(play.treasure(), nullptr);
    // The count alone could be met by other sources, so the treasure's own effect is looked for by
    // its pointer.
    EXPECT_NE(std::find(sources.begin(), sources.end(), play.treasure()->sound.get()), sources.end())
        << "the treasure's effect is among them";
    for (engine::AudioSource* s : sources)
    {
        EXPECT_FALSE(s->mute()) << s->gameObject().name();
    }
    engine::GameObject& soundSwitch = HudWidget("SoundButton");
    auto* icon = soundSwitch.GetComponent<engine::UiImage>();
    EXPECT_EQ(icon->sprite, "UI/ButtonSoundOn");

    Click(soundSwitch);
    EXPECT_FALSE(Attributes::soundOn());
    EXPECT_EQ(h.app().store().GetInt(game::Strings::SETTING_SOUNDS, 0), game::Strings::OFF);
    EXPECT_EQ(icon->sprite, "UI/ButtonSoundOff");
    // The sources are asked for again, so that one created since the first query is checked too.
    for (engine::AudioSource* s : h.runtime().FindAll<engine::AudioSource>())
    {
        EXPECT_TRUE(s->mute()) << s->gameObject().name();
    }
    EXPECT_EQ(GameManager::GetState(), GameState::START) << "a press on the switch starts nothing";

    // Through the main menu and into another level: still off.
    game::Scenes::Load(game::Scenes::MAIN_MENU);
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(12));
    // The switch is looked up anew: the widget and icon found earlier went away with the scene
    // they belonged to. The same holds for the sources gathered below.
    EXPECT_EQ(HudWidget("SoundButton").GetComponent<engine::UiImage>()->sprite, "UI/ButtonSoundOff");
    // The music is checked by itself because the loop below would also pass if no music source
    // were there.
    EXPECT_TRUE(game::SoundManager::instance->bgm->mute());
    for (engine::AudioSource* s : h.runtime().FindAll<engine::AudioSource>())
    {
        EXPECT_TRUE(s->mute()) << s->gameObject().name();
    }

    Click(HudWidget("SoundButton"));
    EXPECT_TRUE(Attributes::soundOn());
    for (engine::AudioSource* s : h.runtime().FindAll<engine::AudioSource>())
    {
        EXPECT_FALSE(s->mute()) << s->gameObject().name();
    }
}

struct QuitCase
{
    const char* name;
    int lives;
    // Whether the question is expected to appear before the play is left.
    bool asks;
};

class QuitFlowTest : public HudFlowTest, public ::testing::WithParamInterface<QuitCase>
{
};

TEST_P(QuitFlowTest, QuitWithFullLivesLeavesAtOnceOtherwiseItAsksFirst)
{
    const QuitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(1));
    Attributes::lives(c.lives); // lost in earlier tries (starting a level with fewer would buy lives)
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    Click(HudWidget("PauseButton"));
    ASSERT_TRUE(play.hud().pauseDialog->isOpen());
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);

    // Found before Menu is clicked, while the question is still hidden. The case that leaves at
    // once returns without touching this reference, since its scene is gone by then.
    engine::GameObject& confirm = HudWidget("QuitConfirmDialog");
    play.ClickWidget(Widget(play.hud().pauseDialog->gameObject(), "Menu"));
    h.Step(3);
    if (!c.asks)
    {
        EXPECT_EQ(h.runtime().scenes().activeSceneName(), "MainMenu") << "no question asked";
        return;
    }
    EXPECT_TRUE(confirm.activeSelf());
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "GamePlay");
    // The active scene's name would not yet show a load that is waiting for a later frame, so that
    // is ruled out as well.
    EXPECT_FALSE(h.runtime().scenes().HasPending());
    // Staying closes the question and keeps the pause; leaving goes to the menu.
    Click(Widget(confirm, "Stay"), 2);
    // Two frames after the click the question is still active; the twelve that follow are enough
    // for it to finish shrinking.
    EXPECT_TRUE(confirm.activeSelf()) << "it shrinks away first";
    h.Step(12);
    EXPECT_FALSE(confirm.activeSelf());
    EXPECT_TRUE(play.hud().pauseDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    // Asking to leave a second time must bring the question up again: staying once does not count
    // as an answer for later.
    play.ClickWidget(Widget(play.hud().pauseDialog->gameObject(), "Menu"));
    h.Step(2);
    ASSERT_TRUE(confirm.activeSelf());
    play.ClickWidget(Widget(confirm, "Leave"));
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(Attributes::lives(), c.lives) << "leaving costs nothing more";
}

INSTANTIATE_TEST_SUITE_P(Lives, QuitFlowTest,
                         ::testing::Values(QuitCase{"ThreeLivesLeaveAtOnce", 3, false},
                                           QuitCase{"TwoLivesAskFirst", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudFlowTest, WinningWithTwoLivesLightsTwoStarsAndGreysTheThird)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMap(5));
    // Set after the level has started, because starting one with too few lives could buy them back
    // to three. The win is then declared directly, without playing to the treasure.
    Attributes::lives(2);
    play.gm().FinishLevel(true);
    h.Step(20);
    game::LCDialog& dialog = *play.hud().levelCompleteDialog.get();
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_EQ(dialog.title->text, "Level 1 - 5 completed!");
    // This has to hold before the loop below indexes three stars.
    ASSERT_EQ(dialog.stars.size(), 3u);
    const char* looks[] = {"UI/StarFilled", "UI/StarFilled", "UI/StarEmpty"};
    for (size_t i = 0; i < 3; ++i)
    {
        engine::Selectable& star = *dialog.stars[i].get();
        // An earned star is an interactable one: with two lives, stars 0 and 1 are and star 2 is
        // not. The sprite expected below goes with that state, filled for the first two and empty
        // for the third.
        EXPECT_EQ(star.interactable(), i < 2) << "star " << i;
        auto* image = star.gameObject().GetComponent<engine::UiImage>();
        EXPECT_EQ(image->activeSprite(), looks[i]) << "star " << i;
    }

    // The dialog's buttons carry on: next level starts level 6.
    Click(Widget(dialog.gameObject(), "Next"), 1);
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    EXPECT_EQ(game::LevelManager::level, 6);
}

} // namespace

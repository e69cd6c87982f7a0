// What the player's phone does to the game, through the input system: the
// back key (Escape) in play, in its dialogs, on the map and on the main
// menu; losing the focus or going off the screen; and the "Tap to start"
// sign while a play waits for its first tap.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/door.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/ui/alert.h"
#include "engine/ui/ui_text.h"
#include "game/ui/dialog.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

// Plays phone events into the scripted input and checks the game state, the dialogs and the scene
// that follow. An event is stamped with the current frame and takes effect only when the harness
// steps, so each one is followed by steps before a check. Most tests use PlayPhoneTest with the
// level built here: a flat floor, the door on the left, the treasure on the right and nothing
// between them that kills. The last test needs no level and works on the menu scenes instead.
game::LevelData OpenRun()
{
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Treasure(4.32f);
    return level.data;
}

class PlayPhoneTest : public ::testing::Test
{
  protected:
    engine::ScriptedInput& Script()
    {
        return engine::ScriptedInput::Of(h.runtime());
    }
    // Queues the key for the current frame and then steps, so the press is handled on return.
    // Callers that check a dialog's object or a resumed state pass more frames, such as 20.
    void Back(int frames = 2)
    {
        Script().Back(play.frame());
        h.Step(frames);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void StartPlaying()
    {
        play.Start(OpenRun());
        ASSERT_TRUE(play.TapAndWaitForCharacter());
    }

    AppHarness h;
    // Declared after h, which it takes by reference: it is built later and destroyed first.
    PlayScene play{h};
};

TEST_F(PlayPhoneTest, TheBackKeyPausesResumesAndClosesTheDialogInFront)
{
    // One below the full three lives, which is what makes the Menu control ask before leaving.
    Attributes::lives(2);
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Back();
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    EXPECT_TRUE(play.hud().pauseDialog->isOpen());
    Back();
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING) << "back in the pause dialog resumes";
    EXPECT_FALSE(play.hud().pauseDialog->isOpen());

    // The menu control with lives lost asks first; back closes that question, not the pause.
    Back();
    play.ClickHud("Menu");
    engine::GameObject* confirm = PlayScene::FindWidget(play.hud().gameObject(), "QuitConfirmDialog");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->activeSelf());
    Back(20);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(play.hud().pauseDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    // Still in the play scene, so the back key did not count as a yes to the question.
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), game::Scenes::GAME_PLAY);
}

TEST_F(PlayPhoneTest, AtTapToStartThePauseButtonAndTheBackKeyPauseAndResumingWaitsForTheTap)
{
    play.Start(OpenRun());
    h.Step();
    // The two passes share one play. The second can begin only because the first ended in START
    // again, with the character still behind the door.
    for (bool button : {true, false})
    {
        if (button)
        {
            play.ClickHud("PauseButton");
        }
        else
        {
            Back();
        }
        EXPECT_EQ(GameManager::GetState(), GameState::PAUSE) << "button " << button;
        EXPECT_TRUE(play.hud().pauseDialog->isOpen()) << "button " << button;
        // Both passes resume with the back key; only the way into the pause differs.
        Back(20);
        EXPECT_EQ(GameManager::GetState(), GameState::START) << "resuming waits for the first tap";
        EXPECT_FALSE(play.hud().pauseDialog->isOpen());
        EXPECT_FALSE(play.player().gameObject().activeSelf()) << "the door kept the character in";
        engine::GameObject* sign = PlayScene::FindWidget(play.hud().gameObject(), "StartHint");
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->activeSelf()) << "the sign is back while the play waits again";
    }
    ASSERT_TRUE(play.TapAndWaitForCharacter());
    // From the pause dialog at the start, home leaves at once with full lives.
    play.Start(OpenRun());
    h.Step();
    Back();
    // Clicks without stepping any frame, so the scene change cannot happen before the next line
    // starts to watch for it.
    play.ClickHud("Menu", 0);
    EXPECT_TRUE(play.StepUntilSceneChange(5));
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), game::Scenes::MAIN_MENU);
}

TEST_F(PlayPhoneTest, TheBackKeyOnALevelEndDialogLeavesAsItsHomeControlDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // Ends the level by hand, so the test need not run the character to the treasure.
    play.gm().SetState(GameState::GAMEOVER);
    play.gm().FinishLevel(true);
    h.Step();
    ASSERT_TRUE(play.hud().levelCompleteDialog->isOpen());
    // Uses the script directly, because the Back helper would step two frames and the scene change
    // could slip by inside them.
    Script().Back(play.frame());
    EXPECT_TRUE(play.StepUntilSceneChange(3));
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), game::Scenes::MAIN_MENU);
}

TEST_F(PlayPhoneTest, TheBackKeyOnTheInformationDialogStartsTheGameAsItsPlayButtonDoes)
{
    Attributes::lives(1);
    Attributes::gems(2);
    // Enters through LevelManager instead of play.Start, so the scene change has to be awaited
    // before the dialogs can be read.
    game::LevelManager::PlayLevel(3);
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    h.Step();
    ASSERT_TRUE(play.hud().infoDialog->isOpen());
    Back();
    EXPECT_FALSE(play.hud().infoDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
}

TEST_F(PlayPhoneTest, LosingTheFocusPausesALevelBeingPlayedAndNothingElse)
{
    play.Start(OpenRun());
    // First loss of focus, before the start tap: the state must stay START, and the tap below must
    // still work.
    Script().FocusLost(play.frame());
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), GameState::START) << "a play not started waits as it was";
    ASSERT_TRUE(play.TapAndWaitForCharacter());

    Script().FocusLost(play.frame());
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    EXPECT_TRUE(play.hud().pauseDialog->isOpen());
    const engine::Vec3 at = play.player().transform().position();
    // The 300 frames are five seconds at 60 a second. A character still running would have moved
    // by then, so the position is compared exactly, with no tolerance.
    h.Step(300);
    EXPECT_EQ(play.player().transform().position(), at) << "nothing runs on unattended";
    EXPECT_EQ(Attributes::lives(), 3);
}

// Paused in the moments after the start tap, while the door is still opening
// (pausing does not stop the door): the character that comes out waits at
// the door, frozen, instead of running behind the pause dialog, and runs on
// resume.
TEST_F(PlayPhoneTest, PausedWhileTheDoorOpensTheCharacterWaitsAtTheDoorUntilResume)
{
    play.Start(OpenRun());
    play.Tap();
    // Three frames are enough for the tap to set PLAYING but not for the door to let the character
    // out. The two ASSERTs hold the test to that moment.
    h.Step(3);
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    ASSERT_FALSE(play.player().gameObject().activeSelf()) << "the door is still opening";
    Script().FocusLost(play.frame());
    h.Step(2);
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);
    // Long enough for the door to finish opening during the pause; the other waits for it in these
    // tests allow 120 frames.
    h.Step(300);
    const float door = play.door()->transform().position().x;
    EXPECT_NEAR(play.player().transform().position().x, door, 0.01f) << "nothing runs while paused";
    // The position alone could match by chance of timing; the state shows that the character has
    // not been set running.
    EXPECT_NE(play.player().playerState, game::PlayerController::State::PLAY);
    EXPECT_EQ(Attributes::lives(), 3);

    play.ClickHud("Resume");
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    ASSERT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120)) << "the door opens";
    EXPECT_EQ(play.player().playerState, game::PlayerController::State::PLAY);
    h.Step(10);
    // The treasure lies to the right, so running means a growing x. Ten frames must carry the
    // character more than 0.2 units from the door.
    EXPECT_GT(play.player().transform().position().x, door + 0.2f) << "and the character runs";
}

TEST_F(PlayPhoneTest, OffTheScreenTheLevelPausesAndTheMusicStopsUntilItIsBack)
{
    // With the sound on the music plays, and the ASSERT below makes sure of it; otherwise the
    // later checks for silence would prove nothing.
    Attributes::soundOn(true);
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    engine::AudioSource& music = *game::SoundManager::instance->bgm.get();
    ASSERT_TRUE(music.isPlaying());
    Script().Hide(play.frame());
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    EXPECT_FALSE(music.isPlaying());
    // Steps on while hidden, to catch music that stops at first and then starts again.
    h.Step(30);
    EXPECT_FALSE(music.isPlaying());
    Script().Show(play.frame());
    h.Step(2);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE) << "the player resumes when ready";
}

TEST_F(PlayPhoneTest, TapToStartStandsAboveTheDoorUntilTheFirstTapAndLetsThatTapThrough)
{
    play.Start(OpenRun());
    h.Step();
    engine::GameObject* sign = PlayScene::FindWidget(play.hud().gameObject(), "StartHint");
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->activeSelf());
    engine::RectF r = sign->GetComponent<engine::RectTransform>()->screenRect();
    // Turns the door's world position into screen coordinates, so it can be compared with the
    // sign's rectangle.
    engine::Vec3 door = engine::Camera::main()->WorldToScreenPoint(play.door()->transform().position());
    EXPECT_NEAR(r.x + r.width * 0.5f, door.x, 2.0f) << "over the door";
    // Screen y grows downwards, so the sign's lower edge, y plus height, must be the smaller
    // number.
    EXPECT_LT(r.y + r.height, door.y) << "above it";

    // A tap on the sign itself starts the game.
    engine::Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Were the sign to swallow the touch, the state would stay START.
    Script().Tap(middle, play.frame());
    h.Step(3);
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(sign->activeSelf());

    // A door by the screen's edge: the sign stays whole on the screen.
    FixtureLevel edge;
    edge.Floor(-6.12f, 6.12f).Door(-6.12f).Treasure(4.32f);
    play.Start(edge.data);
    h.Step();
    // Looked up again, since the earlier pointer belongs to the play before this Start.
    sign = PlayScene::FindWidget(play.hud().gameObject(), "StartHint");
    ASSERT_NE(sign, nullptr);
    r = sign->GetComponent<engine::RectTransform>()->screenRect();
    // The door is 1.8 units further left than in OpenRun. A sign cut off by the left edge would
    // have a negative x.
    EXPECT_GE(r.x, 0.0f);
}

// One run through four presses: the first opens the question, the second closes it, the third
// opens it again to be confirmed, and the last leaves the map. No PlayScene exists here, so the
// frame number comes from engine::Time.
TEST(MenuPhoneTest, TheBackKeyOnTheMainMenuAsksQuitAndOnTheMapGoesBack)
{
    AppHarness h;
    testing_support::MenuScene menu(h);
    menu.TutorialSeen();
    menu.Open();
    auto& script = engine::ScriptedInput::Of(h.runtime());
    script.Back(engine::Time::frameCount());
    h.Step(20);
    game::Dialog* front = game::Dialog::Front();
    ASSERT_NE(front, nullptr);
    // Front gives a plain Dialog. The cast proves that it is an Alert, whose text and Confirm are
    // needed below.
    auto* quit = dynamic_cast<game::Alert*>(front);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->content->text, "Quit ?");
    script.Back(engine::Time::frameCount());
    h.Step(20);
    EXPECT_FALSE(quit->isOpen()) << "a second press closes the question";
    EXPECT_FALSE(h.runtime().quitRequested());

    script.Back(engine::Time::frameCount());
    h.Step(20);
    // Still the pointer from the first press: the test relies on the alert being hidden and shown
    // again, not built anew.
    ASSERT_TRUE(quit->isOpen());
    quit->Confirm();
    EXPECT_TRUE(h.runtime().quitRequested());

    game::Scenes::Load(game::Scenes::MAP_SCENE);
    // Stepping still works after the quit request, which here is only a flag to read.
    ASSERT_TRUE(h.StepUntilSceneChange(3));
    h.Step(5);
    script.Back(engine::Time::frameCount());
    EXPECT_TRUE(h.StepUntilSceneChange(5));
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), game::Scenes::MAIN_MENU);
}

} // namespace

// The overlay and each of its dialogs drawn offscreen over level 1: each
// dialog covers the middle of the screen with its panel, and the toast the
// bottom. With QUARRAPIN_SHOT_DIR set, every picture is also saved there as
// a PNG, to look at.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/dialog.h"
#include "tests/support/play_fixture.h"
#include "tests/support/screen_shots.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using testing_support::AppHarness;
using testing_support::PlayScene;

// Starts each test inside level 1 with full lives and the tutorial marked as seen, so that neither
// the information dialog nor a tutorial page lies over the plain overlay.
class HudScreensTest : public ::testing::Test
{
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a
    // working picture source or a loaded level.
    void SetUp() override
    {
        ASSERT_TRUE(shots.ok());
        h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
        game::Attributes::lives(3);
        game::LevelManager::PlayLevel(1);
        ASSERT_TRUE(play.StepUntilSceneChange(5));
        h.Step(2);
    }
    void Shot(const std::string& name)
    {
        shots.Shot(name);
    }
    uint32_t Px(int x, int y)
    {
        return shots.Px(x, y);
    }

    // The harness must be declared first: the scene and the screen shots are built from it and are
    // destroyed before it.
    AppHarness h;
    PlayScene play{h};
    testing_support::ScreenShots shots{h, "hud"};
};

// One picture to take: its name, the action that brings the screen up, and the point whose colour
// has to change.
struct Screen
{
    const char* name;
    std::function<void(game::HUDController&)> open;
    int x, y; // a point the screen's panel covers
};

TEST_F(HudScreensTest, EveryDialogAndTheToastDrawOverThePlainOverlay)
{
    Shot("plain");
    // The quit confirmation is activated as a plain object on top of the opened pause dialog. The
    // toast has a point of its own, lower down, because it leaves the middle of the screen free.
    const Screen screens[] = {
        {"pause", [](game::HUDController& hud) { hud.pauseDialog->Open(); }, 640, 300},
        {"quit_confirm",
         [](game::HUDController& hud) {
             hud.pauseDialog->Open();
             PlayScene::FindWidget(hud.gameObject(), "QuitConfirmDialog")->SetActive(true);
         },
         640, 250},
        {"level_complete",
         [](game::HUDController& hud) {
             hud.levelCompleteDialog->Open();
             hud.levelCompleteDialog->SetStars(2);
         },
         640, 470},
        {"game_over", [](game::HUDController& hud) { hud.gameOverDialog->Open(); }, 640, 300},
        {"lives_purchase", [](game::HUDController& hud) { hud.livesPurchaseDialog->Open(); }, 640, 300},
        {"info", [](game::HUDController& hud) { hud.infoDialog->Open(); }, 640, 250},
        {"toast", [](game::HUDController& hud) { hud.ShowToast("Not enough gems!"); }, 400, 600},
    };
    engine::GameObject& hudObject = play.hud().gameObject();
    for (const Screen& s : screens)
    {
        // Back to the plain overlay first.
        for (const char* dialog : {"PauseDialog", "QuitConfirmDialog", "LevelCompleteDialog", "GameOverDialog",
                                   "LivesPurchaseDialog", "InfoDialog", "Toast"})
        {
            // A panel left from the round before could already cover the point, and the colours
            // before and after would then be equal.
            PlayScene::FindWidget(hudObject, dialog)->SetActive(false);
        }
        h.Step(2);
        // Taken after the two frames above, so the hidden dialogs no longer show in it.
        uint32_t before = Px(s.x, s.y);
        s.open(play.hud());
        Shot(s.name);
        EXPECT_NE(Px(s.x, s.y), before) << s.name << " draws its panel there";
    }
}

TEST_F(HudScreensTest, TheTutorialPagesCoverTheScreen)
{
    uint32_t before = Px(640, 360);
    // The state is set by hand because SetUp marked the tutorial as seen.
    play.gm().SetState(game::GameState::TUTORIAL);
    for (const char* page : {"tutorial_run", "tutorial_jump", "tutorial_wall_jump"})
    {
        Shot(page);
        // Each page is compared with the picture from before the tutorial, not with the page
        // before it, so two pages may share a colour at this point.
        EXPECT_NE(Px(640, 360), before) << page;
        // A tap turns the page, and the tap on the third page ends the tutorial, which leads to
        // the PLAYING check below.
        play.Tap();
        h.Step(3);
    }
    h.Step(10);
    EXPECT_EQ(game::GameManager::GetState(), game::GameState::PLAYING);
}

} // namespace

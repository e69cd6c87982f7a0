// The plain HUD's part in a play: the information dialog after lives were
// bought with a gem, which holds the game paused until it is closed, and
// the stars of the level-complete dialog.
#include "game/gameplay/hud_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/dialog.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;
using testing_support::PlayScene;

// One row of the table below: the state stored before level 1 starts, then what must hold after
// its first frame. In the first row 1 life and 2 gems with the dialog allowed become 3 lives and 1
// gem, with the dialog open.
struct InfoCase
{
    const char* name;
    int lives, gems;
    bool showInfo;
    int livesAfter, gemsAfter;
    bool dialog;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InfoCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const InfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoDialogTest : public ::testing::TestWithParam<InfoCase>
{
};

TEST_P(InfoDialogTest, AfterLivesWereBoughtTheInfoDialogHoldsTheGamePausedUntilClosed)
{
    const InfoCase& c = GetParam();
    AppHarness h;
    PlayScene play(h);
    h.app().store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1); // seen already
    Attributes::lives(c.lives);
    Attributes::gems(c.gems);
    Attributes::settingShowInfo(c.showInfo);
    game::LevelManager::PlayLevel(1); // as the map starts a level
    // PlayLevel leaves its scene change pending. Applying it and then running one frame puts the
    // new scene's HUD in place before the checks read it.
    h.runtime().scenes().ApplyPending();
    h.Step();

    EXPECT_EQ(Attributes::lives(), c.livesAfter);
    EXPECT_EQ(Attributes::gems(), c.gemsAfter);
    EXPECT_FALSE(GameManager::isPaidLives) << "consumed by the first play scene with full lives";
    EXPECT_EQ(play.hud().infoDialog->isOpen(), c.dialog);
    EXPECT_EQ(play.hud().life->text, std::to_string(c.livesAfter));
    EXPECT_EQ(play.hud().gemText->text, std::to_string(c.gemsAfter));
    EXPECT_EQ(play.hud().level->text, "1 - 1");
    // Without the dialog the level waits in START and a tap brings out the character. The return
    // ends the row here, since the rest needs an open dialog.
    if (!c.dialog)
    {
        EXPECT_EQ(GameManager::GetState(), GameState::START);
        ASSERT_TRUE(play.TapAndWaitForCharacter());
        return;
    }
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE);
    play.Tap();
    // Thirty frames give a wrongly accepted tap time to show, both in the state and in the
    // character becoming active.
    h.Step(30);
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE) << "a tap does not start the game behind the dialog";
    EXPECT_FALSE(play.player().gameObject().activeSelf());

    engine::GameObject& dialog = play.hud().infoDialog->gameObject();
    engine::GameObject* dontShow = PlayScene::FindWidget(dialog, "DoNotShowAgain");
    engine::GameObject* playButton = PlayScene::FindWidget(dialog, "Play");
    ASSERT_NE(dontShow, nullptr);
    ASSERT_NE(playButton, nullptr);
    play.ClickWidget(*dontShow); // "do not show again"
    h.Step(2);
    EXPECT_FALSE(Attributes::settingShowInfo());
    EXPECT_EQ(GameManager::GetState(), GameState::PAUSE) << "the switch does not close the dialog";
    play.ClickWidget(*playButton);
    h.Step(2);
    EXPECT_FALSE(play.hud().infoDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    // Closing the dialog sets PLAYING at once, but the character appears later, so this polls for
    // up to 120 steps.
    EXPECT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120)) << "the door opens";
}

// The first two rows differ only in the setting, which shows that switching the dialog off does
// not stop the purchase. The third has the dialog allowed but full lives, so no gem is spent and
// nothing opens. The row names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lives, InfoDialogTest,
                         ::testing::Values(InfoCase{"PaidShowsTheDialog", 1, 2, true, 3, 1, true},
                                           InfoCase{"PaidWithTheDialogSwitchedOff", 1, 2, false, 3, 1, false},
                                           InfoCase{"FullLivesPayNothing", 3, 2, true, 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LCDialogTest, SetStarsLightsTheFirstStarsOfThree)
{
    AppHarness h;
    PlayScene play(h);
    play.Start(game::LevelData{});
    game::LCDialog& dialog = *play.hud().levelCompleteDialog.get();
    // The order matters because one dialog is reused. Going from 2 to 0 and from 4 to 2 shows that
    // stars are also switched off again, while -1 and 4 act like 0 and 3.
    const std::pair<int, const char*> cases[] = {{2, "110"}, {0, "000"}, {-1, "000"}, {1, "100"},
                                                 {3, "111"}, {4, "111"}, {2, "110"}};
    for (const auto& [stars, lit] : cases)
    {
        dialog.SetStars(stars);
        std::string shown;
        for (const auto& star : dialog.stars)
        {
            // A star counts as lit when it is interactable, so two lit stars read as "110" from
            // the first to the last.
            shown += star->interactable() ? '1' : '0';
        }
        EXPECT_EQ(shown, lit) << "SetStars(" << stars << ")";
    }
}

} // namespace

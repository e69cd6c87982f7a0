// A death cannot be undone through pause: a character killed while playing
// or while paused stays dying through pause, resume and game start, the
// pause control does nothing once it is dying, and a replay from the pause
// dialog during a death loses the life the death costs.
#include "engine/core/game_object.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/levels/level_manager.h"
#include "game/objects/trap.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/ui/dialog.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using game::Attributes;
using game::GameManager;
using game::GameState;
using game::PlayerController;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

constexpr int LEVEL = 6;

// A spike a little way from the door and the treasure right behind it: a
// character that ran on after its death would reach the treasure.
game::LevelData SpikeBeforeTheTreasure()
{
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f).Door(-4.32f).Add("Traps/Spike", -2.16f, FixtureLevel::ON_FLOOR_Y).Treasure(-0.72f);
    return level.data;
}

class DeathAndPauseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Attributes::gems(0);
        game::LevelManager::level = LEVEL;
        play.Start(SpikeBeforeTheTreasure());
        ASSERT_TRUE(play.TapAndWaitForCharacter());
    }
    bool StepUntilDead()
    {
        return h.StepUntil([&] { return play.player().playerState == PlayerController::State::DEAD; }, 300);
    }
    // A death notice that reaches a paused character (a bullet's, as any
    // shooter the pause did not stop would deliver it).
    void Shoot()
    {
        play.player().gameObject().Deliver("Dead", static_cast<int>(game::Trap::Effect::DEAD), true);
    }
    // Plays on until the level reloads; whether the character ever played again or the level was won.
    void ExpectTheLifeLostAndNoWin()
    {
        bool playedAgain = false;
        const int loads = h.runtime().scenes().loadCount();
        for (int i = 0; i < 600 && h.runtime().scenes().loadCount() == loads; ++i)
        {
            h.Step();
            if (h.runtime().scenes().loadCount() == loads)
            {
                playedAgain = playedAgain || play.player().playerState == PlayerController::State::PLAY;
            }
        }
        EXPECT_GT(h.runtime().scenes().loadCount(), loads) << "the death replays the level";
        EXPECT_FALSE(playedAgain) << "the dead character came back to life";
        EXPECT_EQ(Attributes::GetStars(LEVEL), 0) << "the level was won";
        EXPECT_EQ(Attributes::lives(), 2);
        EXPECT_EQ(Attributes::gems(), 1);
    }

    AppHarness h;
    PlayScene play{h};
};

TEST_F(DeathAndPauseTest, ASpikeDeathThenPauseAndResumeLosesTheLifeAndNeverWins)
{
    ASSERT_TRUE(StepUntilDead());
    // The pause and resume as any control bound to them would (the HUD's own
    // pause button refuses a dying character, see below), then a game start.
    play.gm().Pause(true);
    h.Step(20);
    EXPECT_EQ(play.player().playerState, PlayerController::State::DEAD);
    play.gm().Pause(false);
    EXPECT_EQ(play.player().playerState, PlayerController::State::DEAD);
    play.gm().StartGame();
    EXPECT_EQ(play.player().playerState, PlayerController::State::DEAD);
    ExpectTheLifeLostAndNoWin();
}

TEST_F(DeathAndPauseTest, ABulletThatKillsAPausedCharacterKillsItForGood)
{
    play.ClickHud("PauseButton");
    ASSERT_EQ(GameManager::GetState(), GameState::PAUSE);
    Shoot();
    EXPECT_EQ(play.player().playerState, PlayerController::State::DEAD);
    h.Step(60);
    EXPECT_EQ(Attributes::lives(), 3) << "the death waits, frozen, while paused";
    play.ClickHud("Resume");
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_EQ(play.player().playerState, PlayerController::State::DEAD);
    ExpectTheLifeLostAndNoWin();
}

TEST_F(DeathAndPauseTest, ThePauseControlDoesNothingOnceTheCharacterIsDying)
{
    ASSERT_TRUE(StepUntilDead());
    play.ClickHud("PauseButton");
    EXPECT_EQ(GameManager::GetState(), GameState::PLAYING);
    EXPECT_FALSE(play.hud().pauseDialog->isOpen());
    EXPECT_FALSE(play.gm().PauseIfPlaying());
    ExpectTheLifeLostAndNoWin();
}

TEST_F(DeathAndPauseTest, ReplayFromThePauseDialogDuringADeathLosesTheLife)
{
    play.ClickHud("PauseButton");
    Shoot();
    const int loads = h.runtime().scenes().loadCount();
    play.ClickHud("Replay");
    EXPECT_GT(h.runtime().scenes().loadCount(), loads);
    EXPECT_EQ(Attributes::lives(), 2);
    EXPECT_EQ(Attributes::gems(), 1);
    h.Step(120);
    EXPECT_EQ(Attributes::lives(), 2) << "one life for one death";
}

TEST_F(DeathAndPauseTest, ReplayDuringADeathOnTheLastLifeOpensGameOver)
{
    Attributes::lives(1);
    play.ClickHud("PauseButton");
    Shoot();
    const int loads = h.runtime().scenes().loadCount();
    play.ClickHud("Replay");
    EXPECT_EQ(h.runtime().scenes().loadCount(), loads);
    EXPECT_EQ(Attributes::lives(), 0);
    EXPECT_FALSE(play.hud().pauseDialog->isOpen());
    EXPECT_TRUE(play.hud().gameOverDialog->isOpen());
    EXPECT_EQ(GameManager::GetState(), GameState::GAMEOVER);
    EXPECT_EQ(h.ads().interstitialsShown, 1);
}

} // namespace

// What pausing stops, class by class, and the items' repeated sound.
#include "game/objects/item.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/door.h"
#include "game/objects/explode.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/objects/treasure.h"
#include "game/player/player_controller.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace
{
using game::GameManager;
using game::GameState;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;
using Kind = engine::HeadlessAudioBackend::Call::Kind;

// The character comes out of the door and runs into a wall at once; the
// level's other objects stand beyond it, out of its reach.
game::LevelData WalledIn()
{
    FixtureLevel level;
    level.Floor(-5.76f, 5.76f)
        .Door(-5.04f)
        .Wall(-3.6f, -2.52f, 3.24f)
        .Add("Traps/Spike", -1.44f, FixtureLevel::ON_FLOOR_Y)
        .Add("Traps/Fire", 0.0f, FixtureLevel::ON_FLOOR_Y)
        .Add("Traps/Bomb", 1.44f, FixtureLevel::ON_FLOOR_Y)
        .Treasure(4.32f);
    return level.data;
}

game::Item* ItemAt(AppHarness& h, const std::string& path)
{
    for (game::Item* item : h.runtime().FindAll<game::Item>())
    {
        if (item->path == path)
        {
            return item;
        }
    }
    return nullptr;
}

// The animator an item's pausing would switch, or the one it plays.
engine::Animator* AnimatorOf(game::Item& item)
{
    if (auto* door = dynamic_cast<game::Door*>(&item))
    {
        return door->animator.get();
    }
    if (auto* treasure = dynamic_cast<game::Treasure*>(&item))
    {
        return treasure->animator.get();
    }
    if (auto* bomb = dynamic_cast<game::Explode*>(&item))
    {
        return bomb->animator.get();
    }
    return item.gameObject().GetComponent<engine::Animator>();
}

struct PauseRow
{
    const char* path;
    bool registered;
    // Animator enabled: before the first tap, playing, paused, resumed (none: no animator).
    std::optional<std::array<bool, 4>> animator;
};

TEST(ItemPausingTest, OnlyRegisteredItemsFollowThePauseAndOnlyThroughTheirOwnAnimator)
{
    const PauseRow rows[] = {
        {"Bricks/Level1/Floor", true, std::nullopt},
        {"Traps/Spike", true, std::nullopt},
        {"Traps/Fire", true, std::array{false, true, false, true}},
        // The bomb's explosion waits for the character; resuming does not set it off.
        {"Traps/Bomb", true, std::array{false, false, false, false}},
        // Not in the list: the door's animation goes on through a pause.
        {"Items/Door", false, std::array{false, true, true, true}},
        {"Items/Treasure", false, std::array{false, false, false, false}},
    };
    AppHarness h;
    PlayScene play(h);
    play.Start(WalledIn());
    std::array<std::map<std::string, bool>, 4> seen;
    auto look = [&](int phase) {
        for (const PauseRow& row : rows)
        {
            if (game::Item* item = ItemAt(h, row.path); item && row.animator)
            {
                seen[static_cast<size_t>(phase)][row.path] = AnimatorOf(*item)->enabled();
            }
        }
    };
    look(0);
    play.Tap();
    h.Step(2);
    ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    look(1);
    play.gm().Pause(true);
    h.Step(5);
    look(2);
    play.gm().Pause(false);
    h.Step();
    look(3);

    const auto& items = play.gm().items;
    for (const PauseRow& row : rows)
    {
        game::Item* item = ItemAt(h, row.path);
        ASSERT_NE(item, nullptr) << row.path;
        bool listed = std::any_of(items.begin(), items.end(), [&](const auto& r) { return r.get() == item; });
        EXPECT_EQ(listed, row.registered) << row.path;
        if (!row.animator)
        {
            EXPECT_EQ(AnimatorOf(*item), nullptr) << row.path;
            continue;
        }
        for (size_t phase = 0; phase < 4; ++phase)
        {
            EXPECT_EQ(seen[phase][row.path], (*row.animator)[phase]) << row.path << " in phase " << phase;
        }
    }
}

TEST(ItemPausingTest, TheDoorKeepsOpeningWhileTheGameIsPaused)
{
    AppHarness h;
    PlayScene play(h);
    play.Start(WalledIn());
    play.Tap();
    h.Step(3);
    play.gm().Pause(true);
    // The door's animation ends while paused and lets the character out.
    EXPECT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120));
}

// ---------------------------------------------------------------- the repeated sound

class RepeatedSoundTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        play.Start(WalledIn());
        treasure = play.treasure();
        ASSERT_NE(treasure, nullptr);
        ASSERT_TRUE(treasure->haveSound);
        play.Tap();
        h.Step();
        ASSERT_EQ(GameManager::GetState(), GameState::PLAYING);
    }
    int Plays()
    {
        return play.audio().Count(Kind::PLAY, treasure->sound.get());
    }
    // Frames of PLAYING until the next play of the sound (counting this one), at most `limit`.
    int PlayingFramesUntilSound(int limit)
    {
        int before = Plays();
        for (int frames = 1; frames <= limit; ++frames)
        {
            h.Step();
            if (Plays() > before)
            {
                return frames;
            }
        }
        return -1;
    }
    AppHarness h;
    PlayScene play{h};
    game::Treasure* treasure = nullptr;
};

TEST_F(RepeatedSoundTest, PlaysOnceMoreThanItsLengthOfPlayingHasPassedThenAgainAndAgain)
{
    const int first = PlayingFramesUntilSound(400);
    // Three seconds of frames accumulated, then the frame that plays.
    EXPECT_GE(first, 180);
    EXPECT_LE(first, 183);
    const int second = PlayingFramesUntilSound(400);
    EXPECT_GE(second, 180);
    EXPECT_LE(second, 183);
}

TEST_F(RepeatedSoundTest, TenSecondsOfPauseDoNotAdvanceTheTimer)
{
    // The same count of playing frames with and without a pause in between.
    h.Step(60);
    play.gm().Pause(true);
    h.Step(600);
    EXPECT_EQ(Plays(), 0);
    play.gm().Pause(false);
    const int rest = PlayingFramesUntilSound(400);
    const int whole = PlayingFramesUntilSound(400);
    EXPECT_NEAR(rest + 60, whole, 1) << "the pause counted for nothing";
}

TEST_F(RepeatedSoundTest, ALengthOfZeroOrLessOrNoSoundNeverPlays)
{
    struct Row
    {
        float length;
        bool haveSound;
    };
    for (Row row : {Row{0.0f, true}, Row{-1.0f, true}, Row{3.0f, false}})
    {
        treasure->customSoundLength = row.length;
        treasure->haveSound = row.haveSound;
        EXPECT_EQ(PlayingFramesUntilSound(600), -1) << row.length << " " << row.haveSound;
    }
}

TEST_F(RepeatedSoundTest, EndsWhenTheTreasureAnimationFinishesTheLevel)
{
    ASSERT_TRUE(h.StepUntil([&] { return play.player().gameObject().activeSelf(); }, 120));
    play.player().transform().SetPosition(treasure->transform().position());
    ASSERT_TRUE(h.StepUntil([&] { return play.hud().levelCompleteDialog.get()->isOpen(); }, 200));
    EXPECT_FALSE(treasure->haveSound);
    // The repeated sound only runs while PLAYING; even back in it, it stays off.
    // (The character is held where it is: running on, it would fall out of the level and replay it.)
    play.gm().SetState(GameState::PLAYING);
    play.player().SetState(game::PlayerController::State::PAUSE);
    EXPECT_EQ(PlayingFramesUntilSound(400), -1);
}

} // namespace

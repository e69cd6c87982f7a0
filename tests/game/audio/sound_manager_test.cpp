// The play scene's music and the one switch that mutes it with every
// registered effect.
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/ui/ui_image.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/treasure.h"
#include "game/state/attributes.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::Attributes;
using game::SoundManager;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;
using Kind = engine::HeadlessAudioBackend::Call::Kind;

// A floor with the door on the left and the treasure on the right. The treasure is needed because
// its sound stands for the registered effects in these tests.
game::LevelData WithTreasure()
{
    FixtureLevel level;
    level.Floor(-2.16f, 2.16f).Door(-1.44f).Treasure(1.44f);
    return level.data;
}

// The parameter is the sound setting stored before the scene starts.
class SoundSwitchTest : public ::testing::TestWithParam<bool>
{
  protected:
    // Looked up afresh on each call, as a reload builds a new scene and a kept reference would
    // point at the old source.
    engine::AudioSource& music()
    {
        return *SoundManager::instance->bgm.get();
    }
    engine::AudioSource& treasureSound()
    {
        return *play.treasure()->sound.get();
    }
    // Everything the switch governs is muted exactly when sound is off.
    void ExpectFollows(bool on)
    {
        EXPECT_EQ(music().mute(), !on);
        EXPECT_EQ(treasureSound().mute(), !on);
        EXPECT_EQ(play.hud().buttonSFX->mute(), !on);
        // The button's picture must change along with the sources, or the player would see the
        // wrong state.
        EXPECT_EQ(play.hud().sound->sprite, on ? play.hud().soundOn : play.hud().soundOff);
    }
    // Must stand before `play`, which is built from it: members are initialised in the order they
    // are declared.
    AppHarness h;
    PlayScene play{h};
};

TEST_P(SoundSwitchTest, TheSceneStartsWithTheStoredSettingAndTheSwitchTurnsEverythingOver)
{
    const bool on = GetParam();
    // Stored before `Start`, since the scene takes the setting over while it starts.
    Attributes::soundOn(on);
    play.Start(WithTreasure());
    EXPECT_TRUE(music().isPlaying()) << "the music plays, muted or not";
    EXPECT_EQ(play.audio().OwnClip(music()), "sound/music_play");
    ExpectFollows(on);

    play.hud().ToggleSound();
    // The HUD's switch also stores the new value; the reload below depends on that.
    EXPECT_EQ(Attributes::soundOn(), !on);
    ExpectFollows(!on);

    // The setting holds in the next scene.
    game::Scenes::Reload();
    h.Step(2);
    ExpectFollows(!on);
}

INSTANTIATE_TEST_SUITE_P(StoredSound, SoundSwitchTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST(SoundManagerTest, WithoutMusicNothingPlaysAndTheSwitchStillGovernsTheEffects)
{
    AppHarness h;
    PlayScene play(h);
    Attributes::soundOn(false);
    // The steps of a start are done by hand here, because the clips must be removed after the
    // scene is loaded and before its first frame, when the music would begin.
    game::LevelManager::data = WithTreasure();
    h.LoadScene("GamePlay");
    SoundManager::instance->bgmClips.clear();
    h.Step();
    engine::AudioSource& music = *SoundManager::instance->bgm.get();
    engine::AudioSource& effect = *play.treasure()->sound.get();
    EXPECT_EQ(play.audio().Count(Kind::PLAY, &music), 0);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.mute()) << "muted with sound off, clip or none";

    // The argument is the wanted state, true for sound on, and not a request to flip. The stored
    // setting is not consulted here.
    SoundManager::instance->ToggleSound(true);
    EXPECT_FALSE(effect.mute());
    EXPECT_FALSE(music.mute());
    SoundManager::instance->ToggleSound(false);
    EXPECT_TRUE(effect.mute());
    EXPECT_TRUE(music.mute());
}

TEST(SoundManagerTest, ASourceRegisteredAfterASwitchKeepsItsStateUntilTheNextSwitch)
{
    AppHarness h;
    PlayScene play(h);
    play.Start(WithTreasure());
    SoundManager::instance->ToggleSound(false);
    auto& late = h.runtime().CreateObject("Late").AddComponent<engine::AudioSource>();
    SoundManager::instance->AddSource(&late);
    // Registering does not apply the current state, so the source still sounds although the switch
    // is off.
    EXPECT_FALSE(late.mute());
    // The same value again is no empty call: it goes over the registered sources once more and so
    // reaches the late one.
    SoundManager::instance->ToggleSound(false);
    EXPECT_TRUE(late.mute());
}

TEST(SoundManagerTest, WithSoundOffTheLevelEndDialogsAreMuted)
{
    AppHarness h;
    PlayScene play(h);
    Attributes::soundOn(false);
    play.Start(WithTreasure());
    game::GameManager::instance->FinishLevel(true);
    // No switch is touched after the start, so the dialog's source must have taken its mute from
    // the stored setting.
    auto* dialogSound = play.hud().levelCompleteDialog->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(dialogSound, nullptr);
    EXPECT_TRUE(dialogSound->mute());
}

} // namespace

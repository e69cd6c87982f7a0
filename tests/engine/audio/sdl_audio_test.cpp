// The SDL2_mixer backend: without a sound device the game runs silent after
// one log line; on SDL's dummy driver the mixer itself runs, so its channel
// volumes show mute and volume as a listener would hear them.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/runtime.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "tests/engine/audio/test_wav.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriverEnv
{
  public:
    explicit AudioDriverEnv(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
        {
            // Copied into a string, because the setenv below may invalidate the pointer that
            // getenv returned.
            old_ = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverEnv()
    {
        if (old_)
        {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        }
        else
        {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    // Empty means the variable was not set at all, which the destructor restores by unsetting it
    // rather than by setting an empty value.
    std::optional<std::string> old_;
};

class SdlAudioTest : public ::testing::Test
{
  protected:
    SdlAudioTest()
    {
        // 88200 frames at 44100 Hz are 2 s; jump.wav below has 4410 frames, 0.1 s.
        audio_test::WriteFile(dir.path() / "sound" / "music.wav", audio_test::WavBytes(44100, 44100 * 2, 2));
        audio_test::WriteFile(dir.path() / "sound" / "jump.wav", audio_test::WavBytes(44100, 4410));
        engine::SetAssetDir(dir.path());
    }
    ~SdlAudioTest() override
    {
        engine::SetAssetDir({});
    }
    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilentAfterOneLine)
{
    struct Case
    {
        const char* driver;
        const char* logged;
    };
    // A driver name SDL does not know gives no device; the dummy driver is no sound either.
    for (const Case& c : {Case{"no-such-driver", "no audio driver"}, Case{"dummy", "only the dummy audio driver"}})
    {
        // The capture belongs to the fixture and spans both cases, so the first case's line must
        // go before the second is counted.
        log.Clear();
        // Must come before OpenSdlAudio, since SDL picks its driver from this variable when audio
        // is opened. Being declared before `rt`, it also restores the old value only after the
        // runtime is gone.
        AudioDriverEnv env(c.driver);
        engine::Runtime rt;
        auto& audio = engine::AudioSystem::Install(rt, engine::OpenSdlAudio());
        // The fallback is the headless backend, so clips still load and sources still keep their
        // playing state.
        EXPECT_STREQ(audio.backend()->name(), "headless") << c.driver;

        auto& source = rt.CreateObject("Music").AddComponent<engine::AudioSource>();
        source.SetClip("sound/music");
        source.loop = true;
        source.Play();
        source.PlayOneShot("sound/jump");
        source.SetMute(true);
        for (int i = 0; i < 10; ++i)
        {
            rt.RunFrame();
        }
        EXPECT_TRUE(source.isPlaying());

        // The one line comes from opening audio; loading, playing, muting and ten frames must add
        // none.
        ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.lines()[0].level, engine::Log::Level::INFO);
        EXPECT_NE(log.lines()[0].text.find(c.logged), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("without sound"), std::string::npos);
    }
}

// The base class has written the files and set the asset directory before these members are built.
// `env` has to stay ahead of `audio`, or SDL would open with whatever driver the machine has set.
class SdlMixerTest : public SdlAudioTest
{
  protected:
    AudioDriverEnv env{"dummy"};
    engine::Runtime rt;
    // Without this option the dummy driver is turned down and the headless backend is used, as the
    // test above shows.
    engine::AudioSystem& audio = engine::AudioSystem::Install(rt, engine::OpenSdlAudio({.allowDummyDriver = true}));
    // Null if opening fell back to another backend, so the tests assert it first and print the
    // log, which says why.
    engine::SdlMixerBackend* mixer = dynamic_cast<engine::SdlMixerBackend*>(audio.backend());
    engine::AudioSource& source = rt.CreateObject("Music").AddComponent<engine::AudioSource>();
};

TEST_F(SdlMixerTest, MuteIsAZeroChannelVolumeAtOnceAndAcrossPlay)
{
    ASSERT_NE(mixer, nullptr) << log.Dump();
    source.SetClip("sound/music");
    ASSERT_NE(source.clip, nullptr) << log.Dump();
    EXPECT_NEAR(source.clip->length(), 2.0, 1e-3);
    source.loop = true;

    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // SDL_mixer channel volumes run from 0 to 128, so a source volume of 1 gives 128 and 0.5 gives
    // 64 further down.
    EXPECT_EQ(mixer->OwnChannelVolume(source), 128);
    source.SetMute(true);
    EXPECT_EQ(mixer->OwnChannelVolume(source), 0);
    source.Play();
    // Play may start on a fresh channel, so the mute has to be applied to it at the start and not
    // just when SetMute is called.
    EXPECT_EQ(mixer->OwnChannelVolume(source), 0);
    rt.RunFrame();
    EXPECT_EQ(mixer->OwnChannelVolume(source), 0);
    EXPECT_TRUE(source.isPlaying());

    source.SetMute(false);
    EXPECT_EQ(mixer->OwnChannelVolume(source), 128);
    source.SetVolume(0.5f);
    EXPECT_EQ(mixer->OwnChannelVolume(source), 64);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // -1 means the source has no channel of its own, which is different from 0, a channel that
    // plays silently.
    EXPECT_EQ(mixer->OwnChannelVolume(source), -1);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

TEST_F(SdlMixerTest, OneShotsTakeTheirOwnChannelsAndMoreAreAddedWhenFull)
{
    ASSERT_NE(mixer, nullptr) << log.Dump();
    const int before = mixer->channelCount();
    // Asks for five more voices than there are channels: with 8 at the start, 13. A backend that
    // refused sounds or replaced old ones when full would count fewer.
    for (int i = 0; i < before + 5; ++i)
    {
        source.PlayOneShot("sound/jump");
    }
    EXPECT_EQ(audio.backend()->VoiceCount(source), before + 5);
    EXPECT_GT(mixer->channelCount(), before);
    // Stop ends the one-shots as well, although this source never played a clip of its own.
    source.Stop();
    EXPECT_EQ(audio.backend()->VoiceCount(source), 0);
}

TEST_F(SdlMixerTest, AFileTheMixerCannotReadIsLoggedOnce)
{
    ASSERT_NE(mixer, nullptr) << log.Dump();
    // RIFF and WAVE stand where a real header has them, so the file looks like a WAV at first and
    // fails on what follows.
    audio_test::WriteFile(dir.path() / "sound" / "broken.wav", "RIFF....WAVEjunk");
    source.SetClip("sound/broken");
    // The second request for the same broken file must not log again.
    source.SetClip("sound/broken");
    source.Play();
    EXPECT_EQ(source.clip, nullptr);
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("Cannot read sound"), std::string::npos);
}

} // namespace

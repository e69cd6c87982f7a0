// Audio sources on the headless backend: the calls recorded in order, mute
// that holds across Play, clip time kept by frames, missing clips.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "tests/engine/audio/test_wav.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Call = engine::HeadlessAudioBackend::Call;
using Kind = Call::Kind;

// Members are built in the order they are declared, before the constructor body: `rt` first, then
// the object and source that live in it, then the backend. Keep that order, since the later ones
// refer into `rt`. On the way out `rt` goes before `log` and `dir`.
class AudioSourceTest : public ::testing::Test
{
  protected:
    AudioSourceTest()
    {
        // 0.5 s and 1 s at 8 kHz: 30 and 60 frames of game time.
        audio_test::WriteFile(dir.path() / "sound" / "jump.wav", audio_test::WavBytes(8000, 4000));
        // 8000 frames at 8000 Hz last 1 s; the second channel makes the file bigger, not longer.
        audio_test::WriteFile(dir.path() / "sound" / "music.wav", audio_test::WavBytes(8000, 8000, 2));
        engine::SetAssetDir(dir.path());
    }
    ~AudioSourceTest() override
    {
        // The asset directory is set through a free function and outlives the fixture, so it is
        // cleared before `dir` goes and the next test does not inherit it.
        engine::SetAssetDir({});
    }

    // One frame moves clip time on by 1/60 s, so Run(30) covers the 0.5 s of jump.wav.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            rt.RunFrame();
        }
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::GameObject& object = rt.CreateObject("Speaker");
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    // Calls a static function because the fixture is still under construction here; it touches
    // nothing but the runtime it is given.
    engine::HeadlessAudioBackend& backend = InstallHeadless(rt);

    static engine::HeadlessAudioBackend& InstallHeadless(engine::Runtime& runtime)
    {
        engine::AudioSystem::Install(runtime, std::make_unique<engine::HeadlessAudioBackend>());
        // The unique_ptr has been moved into the system by now, so the backend is looked up again
        // through the runtime.
        return *engine::HeadlessAudioBackend::Of(runtime);
    }
};

std::string Describe(const std::vector<Call>& calls)
{
    // The kind's numeric value is the index into this table, so the names must keep the order of
    // the enumerators in Kind.
    static const char* names[] = {"play", "one-shot", "stop", "mute", "unmute", "volume"};
    std::string out;
    for (const Call& c : calls)
    {
        // The first entry gets no separator. A play of sound/music followed by a stop without a
        // clip gives "play sound/music, stop".
        out += (out.empty() ? "" : ", ") + std::string(names[static_cast<int>(c.kind)]);
        if (!c.clip.empty())
        {
            out += " " + c.clip;
        }
    }
    return out;
}

TEST_F(AudioSourceTest, RecordsPlayStopMuteAndOneShotInOrder)
{
    source.SetClip("sound/music");
    source.Play();
    source.PlayOneShot("sound/jump", 0.5f);
    source.SetMute(true);
    // A Play while muted must still reach the backend as a call of its own; mute holds back the
    // sound, not the request.
    source.Play();
    source.SetMute(false);
    source.SetVolume(0.25f);
    source.Stop();

    EXPECT_EQ(Describe(backend.calls()),
              "play sound/music, one-shot sound/jump, mute, play sound/music, unmute, volume, stop");
    for (const Call& c : backend.calls())
    {
        EXPECT_EQ(c.source, &source);
        EXPECT_EQ(c.object, "Speaker");
    }
    // Indexes follow the sequence above, from 0: 1 is the one-shot with its own volume, 5 is the
    // volume change. A call added in between shifts them.
    EXPECT_FLOAT_EQ(backend.calls()[1].value, 0.5f);
    EXPECT_FLOAT_EQ(backend.calls()[5].value, 0.25f);
    // The one-shot has its own kind, so just the two Play calls count here.
    EXPECT_EQ(backend.Count(Kind::PLAY, &source), 2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

TEST_F(AudioSourceTest, MuteSilencesAtOnceAndHoldsAcrossPlayUntilUnmuted)
{
    source.SetClip("sound/music");
    source.loop = true;
    source.Play();
    EXPECT_TRUE(backend.IsAudible(source));

    source.SetMute(true);
    EXPECT_FALSE(backend.IsAudible(source)); // no frame needed
    EXPECT_TRUE(source.isPlaying());         // it plays on, silently

    source.Play();
    source.PlayOneShot("sound/jump");
    Run(10);
    EXPECT_TRUE(source.mute());
    EXPECT_FALSE(backend.IsAudible(source));
    // The second Play restarted the source's own voice and the one-shot added another. After 10 of
    // its 30 frames the one-shot is still running, and both voices are silenced by the one mute.
    EXPECT_EQ(backend.VoiceCount(source), 2);

    source.SetMute(false);
    EXPECT_TRUE(backend.IsAudible(source));
}

TEST_F(AudioSourceTest, MutedBeforeAnyPlayStaysSilent)
{
    // No clip and no voice exist yet, so the mute has to be remembered and applied when Play
    // starts one.
    source.SetMute(true);
    source.SetClip("sound/music");
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(backend.IsAudible(source));
}

TEST_F(AudioSourceTest, PlayingTimeRunsByFrames)
{
    source.SetClip("sound/jump"); // 0.5 s
    source.Play();
    // The clip lasts 30 frames. After 29 it stands at 29/60 s, just short of 0.5 s; the next frame
    // reaches the end, and reaching it is enough to finish the voice.
    Run(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0 / 60.0, 1e-6);
    Run(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(backend.VoiceCount(source), 0);
}

TEST_F(AudioSourceTest, PlayStartsOverFromTheBeginningAndOneShotsOverlap)
{
    source.SetClip("sound/music"); // 1 s
    source.Play();
    Run(20);
    source.PlayOneShot("sound/jump");
    source.PlayOneShot("sound/jump");
    // One voice of the source's own plus two one-shots of the same clip, which neither replace
    // each other nor the clip already playing.
    EXPECT_EQ(backend.VoiceCount(source), 3);
    source.Play();
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    EXPECT_EQ(backend.VoiceCount(source), 3); // the own voice restarted, not added
    Run(30);                                  // the one-shots (0.5 s) are over
    // The restarted clip is 30 frames into its 60, so it alone is left.
    EXPECT_EQ(backend.VoiceCount(source), 1);
    EXPECT_EQ(backend.OwnClip(source), "sound/music");
    source.Stop();
    EXPECT_EQ(backend.VoiceCount(source), 0);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWraps)
{
    source.SetClip("sound/jump");
    source.loop = true;
    source.Play();
    Run(75);
    EXPECT_TRUE(source.isPlaying());
    // 75 frames are 1.25 s: two full rounds of 0.5 s and 0.25 s into the third, which is 15/60.
    EXPECT_NEAR(source.time(), 15.0 / 60.0, 1e-4);
}

TEST_F(AudioSourceTest, AnInactiveSourcePlaysNothingAndDeactivatingStopsIt)
{
    source.SetClip("sound/music");
    source.Play();
    source.PlayOneShot("sound/jump");
    object.SetActive(false);
    EXPECT_EQ(backend.VoiceCount(source), 0);
    // Deactivating ends the clip and the one-shot alike, and the last thing the backend hears is a
    // stop.
    EXPECT_EQ(backend.calls().back().kind, Kind::STOP);

    // Emptied so that the check below sees nothing but calls made while the object is inactive.
    backend.ClearCalls();
    source.Play();
    source.PlayOneShot("sound/jump");
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_FALSE(source.isPlaying());

    // Muting an inactive source still counts: it is silent when it comes back.
    source.SetMute(true);
    // The mute was set while there was no voice to silence, so this checks that the state survives
    // until the object is active again.
    object.SetActive(true);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(backend.IsAudible(source));
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsVoices)
{
    auto& other = rt.CreateObject("Trap");
    auto& trap = other.AddComponent<engine::AudioSource>();
    trap.SetClip("sound/music");
    trap.loop = true;
    trap.Play();
    trap.PlayOneShot("sound/jump");
    // Drops the records of the play and the one-shot, so what remains comes from the destruction.
    backend.ClearCalls();
    rt.Destroy(&other);
    // The calls are looked at after a full frame, so the test holds whether Destroy acts at once
    // or at the frame's end. Neither `other` nor `trap` may be used from here on.
    rt.RunFrame();
    // A single stop covers both voices, the looping clip and the one-shot. It is recognised by the
    // recorded object name, which stays readable after the object is gone.
    ASSERT_EQ(backend.calls().size(), 1u);
    EXPECT_EQ(backend.calls()[0].kind, Kind::STOP);
    EXPECT_EQ(backend.calls()[0].object, "Trap");
    // The source that stays is untouched.
    source.SetClip("sound/music");
    source.Play();
    EXPECT_EQ(backend.VoiceCount(source), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive)
{
    auto& other = rt.CreateObject("Music");
    // Switched off before the source is added, so playOnAwake and the clip are both in place when
    // the object first becomes active with it.
    other.SetActive(false);
    auto& music = other.AddComponent<engine::AudioSource>();
    music.playOnAwake = true;
    music.SetClip("sound/music");
    EXPECT_FALSE(music.isPlaying());
    other.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
}

// Two loads of the same path must give the same object. The path with its extension is just
// required to load; whether it shares that object is not checked.
TEST_F(AudioSourceTest, ClipsAreLoadedOnceAndShared)
{
    auto a = engine::AudioClip::Load("sound/jump");
    auto b = engine::AudioClip::Load("sound/jump");
    auto c = engine::AudioClip::Load("sound/jump.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(a->length(), 0.5);
    EXPECT_EQ(a->path(), "sound/jump");
    EXPECT_DOUBLE_EQ(engine::AudioClip::Load("sound/music")->length(), 1.0);
}

// Volume is kept within 0 to 1: 2 becomes 1 and -1 becomes 0. At zero the voice still runs, so
// raising the volume makes it audible without another Play.
TEST_F(AudioSourceTest, VolumeIsClampedAndZeroIsSilent)
{
    source.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    source.SetClip("sound/music");
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(backend.IsAudible(source));
    source.SetVolume(0.5f);
    EXPECT_TRUE(backend.IsAudible(source));
}

// A clip that cannot be had: one log line for its path, however often it is
// asked for, and nothing plays.
struct BadClip
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* path;
    const char* bytes; // written to <assets>/<path>.wav; null: no file
    // A part of the expected message, not the whole line.
    const char* logged;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadClip& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadClipTest : public AudioSourceTest, public ::testing::WithParamInterface<BadClip>
{
};

TEST_P(BadClipTest, LogsOnceAndPlaysNothing)
{
    const BadClip& c = GetParam();
    if (c.bytes)
    {
        audio_test::WriteFile(dir.path() / (std::string(c.path) + ".wav"), c.bytes);
    }
    source.SetClip(c.path);
    EXPECT_EQ(source.clip, nullptr);
    source.Play();
    source.PlayOneShot(c.path);
    // Asks for the path again after SetClip and PlayOneShot have failed on it, and Load follows.
    // The failure has to be remembered by path for the log to stay at one line.
    source.SetClip(c.path);
    EXPECT_EQ(engine::AudioClip::Load(c.path), nullptr);
    Run(2);

    ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines()[0].level, engine::Log::Level::WARNING);
    EXPECT_NE(log.lines()[0].text.find(c.logged), std::string::npos) << log.lines()[0].text;
    // With no clip to play, neither Play nor PlayOneShot gets as far as the backend.
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_FALSE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    ::testing::Values(BadClip{"Missing", "sound/nothing", nullptr, "Missing sound 'sound/nothing'"},
                      BadClip{"NotAWav", "sound/text", "hello, this is text", "not a RIFF WAVE"},
                      BadClip{"OutsideTheAssets", "../escape", nullptr, "Not a sound resource path"},
                      BadClip{"Empty", "", nullptr, "Not a sound resource path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, InstallingAnotherBackendLoadsClipsAgainThere)
{
    source.SetClip("sound/music");
    source.Play();
    // Loaded under the first backend and held across the change, to show that a clip already in
    // hand can be played on the new one too.
    const auto kept = engine::AudioClip::Load("sound/jump");

    auto next = std::make_unique<engine::HeadlessAudioBackend>();
    // Taken before the move, after which `next` is null. The fixture's `backend` means the one
    // being replaced, so the rest of the test asks `now`.
    engine::HeadlessAudioBackend& now = *next;
    engine::AudioSystem& audio = engine::AudioSystem::Install(rt, std::move(next));
    EXPECT_EQ(&audio, rt.GetSystem<engine::AudioSystem>());
    EXPECT_EQ(audio.backend(), &now);
    EXPECT_FALSE(source.isPlaying()); // what played before is gone with its backend

    source.Play();
    source.PlayOneShot(kept);
    EXPECT_EQ(now.OwnClip(source), "sound/music");
    EXPECT_EQ(now.VoiceCount(source), 2);
    // The source still held a clip loaded for the old backend; playing it must have loaded its
    // data again for the new one.
    EXPECT_EQ(source.clip->data()->owner, &now);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

// A plain TEST without the fixture, so no Runtime is alive for Load to work with.
TEST(AudioClipOutsideARunTest, IsNullWithALogLine)
{
    testing_support::LogCapture log;
    EXPECT_EQ(engine::AudioClip::Load("sound/jump"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioSourceTest, ARunWithoutABackendPlaysNothingAndKeepsItsClips)
{
    // A second runtime next to the fixture's, with no backend installed in it.
    engine::Runtime bare;
    testing_support::LogCapture quiet;
    auto& silent = bare.CreateObject("s").AddComponent<engine::AudioSource>();
    // Reading a source's state does not add the audio system.
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(bare.GetSystem<engine::AudioSystem>(), nullptr);
    // Load takes no runtime and two are alive here, so the clip is fetched through the system of
    // `rt` by name.
    silent.clip = source.clip = engine::AudioSystem::Of(rt).LoadClip("sound/jump");
    ASSERT_NE(silent.clip, nullptr);
    silent.SetMute(true);
    silent.Play();
    silent.PlayOneShot("sound/jump");
    bare.RunFrame();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(silent.clip, source.clip); // not dropped for want of a device
    // Of returns a reference, so by now there is a system, unlike at the check above, but it has
    // no backend.
    EXPECT_EQ(engine::AudioSystem::Of(bare).backend(), nullptr);
    EXPECT_EQ(quiet.lines().size(), 0u) << quiet.Dump();
}

} // namespace

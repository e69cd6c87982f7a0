/*
 * Simulates playback by bookkeeping alone. Play and PlayOneShot add voices to a per-source entry,
 * Advance moves their clocks and removes those that have ended, and the queries read what is left.
 * An entry exists only while its source has voices, so a missing entry means silence. The call
 * record is separate: it notes requests even when they start no voice.
 */
#include "engine/platform/headless/headless_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_info.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// A long headless run (every level replayed) must not grow the record without end.
constexpr size_t MAX_CALLS = 1u << 16;

// Carries no samples; it exists so that a loaded clip has data whose owner can be checked when it
// is played.
struct HeadlessClipData : AudioClipData
{
};
} // namespace

HeadlessAudioBackend* HeadlessAudioBackend::Of(Runtime& runtime)
{
    // The cast also yields null when Find returns null, so one result covers both cases.
    return dynamic_cast<HeadlessAudioBackend*>(runtime.services().Find<AudioBackend>());
}

int HeadlessAudioBackend::Count(Call::Kind kind, const AudioSource* source) const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.kind == kind && (source == nullptr || c.source == source);
    }));
}

void HeadlessAudioBackend::Record(const AudioSource& source, Call::Kind kind, std::string clip, float value)
{
    if (!record_)
    {
        return;
    }
    // At 65536 calls the oldest 32768 go at once, so the costly shift of the vector is rare.
    // Counts taken after that miss the dropped calls.
    if (calls_.size() >= MAX_CALLS)
    {
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(MAX_CALLS / 2));
    }
    calls_.push_back({&source, source.gameObject().name(), kind, std::move(clip), value});
}

std::unique_ptr<AudioClipData> HeadlessAudioBackend::LoadClip(const std::filesystem::path& file, double& length,
                                                              std::string& error)
{
    // Only the WAV's information is read. On failure length is left untouched and the reader has
    // the error string to fill.
    auto info = ReadWavInfo(file, error);
    if (!info)
    {
        return nullptr;
    }
    length = info->seconds();
    return std::make_unique<HeadlessClipData>();
}

// Finds or creates the source's entry and refreshes mute and volume from the source. That matters
// because SetMute and SetVolume skip a source without an entry.
HeadlessAudioBackend::Voices& HeadlessAudioBackend::Start(const AudioSource& source)
{
    Voices& v = sources_[&source];
    v.mute = source.mute();
    v.volume = source.volume();
    return v;
}

const HeadlessAudioBackend::Voices* HeadlessAudioBackend::Find(const AudioSource& source) const
{
    auto it = sources_.find(&source);
    return it == sources_.end() ? nullptr : &it->second;
}

void HeadlessAudioBackend::Play(const AudioSource& source, const AudioClip& clip)
{
    Record(source, Call::Kind::PLAY, clip.path());
    // A clip without data, or loaded by another backend, starts nothing and leaves the source's
    // current voices running.
    if (!clip.data() || clip.data()->owner != this)
    {
        return;
    }
    Voices& v = Start(source);
    // A source has at most one own voice, so a new Play replaces it, while one-shots play on.
    std::erase_if(v.voices, [](const Voice& voice) { return voice.own; });
    v.voices.push_back({clip.path(), clip.length(), 0.0, source.loop, true, 1.0f});
}

void HeadlessAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale)
{
    Record(source, Call::Kind::PLAY_ONE_SHOT, clip.path(), volumeScale);
    if (!clip.data() || clip.data()->owner != this)
    {
        return;
    }
    // Not an own voice: it counts in VoiceCount and IsAudible but not in IsPlaying or PlayTime.
    Start(source).voices.push_back({clip.path(), clip.length(), 0.0, false, false, volumeScale});
}

void HeadlessAudioBackend::Stop(const AudioSource& source)
{
    Record(source, Call::Kind::STOP);
    // Ends one-shots as well as the own voice.
    sources_.erase(&source);
}

void HeadlessAudioBackend::SetMute(const AudioSource& source, bool mute)
{
    Record(source, mute ? Call::Kind::MUTE : Call::Kind::UNMUTE);
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        it->second.mute = mute;
    }
}

void HeadlessAudioBackend::SetVolume(const AudioSource& source, float volume)
{
    Record(source, Call::Kind::VOLUME, {}, volume);
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        it->second.volume = volume;
    }
}

bool HeadlessAudioBackend::IsPlaying(const AudioSource& source) const
{
    const Voices* v = Find(source);
    return v && std::any_of(v->voices.begin(), v->voices.end(), [](const Voice& voice) { return voice.own; });
}

double HeadlessAudioBackend::PlayTime(const AudioSource& source) const
{
    if (const Voices* v = Find(source))
    {
        for (const Voice& voice : v->voices)
        {
            if (voice.own)
            {
                // A looping voice's clock keeps growing, so it is wrapped here: 5 seconds into a
                // 2-second clip gives 1. The length check avoids fmod by zero, which would give
                // NaN.
                return voice.loop && voice.length > 0.0 ? std::fmod(voice.time, voice.length) : voice.time;
            }
        }
    }
    return 0.0;
}

int HeadlessAudioBackend::VoiceCount(const AudioSource& source) const
{
    const Voices* v = Find(source);
    return v ? static_cast<int>(v->voices.size()) : 0;
}

bool HeadlessAudioBackend::IsAudible(const AudioSource& source) const
{
    const Voices* v = Find(source);
    if (!v || v->mute || v->volume <= 0.0f)
    {
        return false;
    }
    return std::any_of(v->voices.begin(), v->voices.end(), [](const Voice& voice) { return voice.scale > 0.0f; });
}

std::string HeadlessAudioBackend::OwnClip(const AudioSource& source) const
{
    if (const Voices* v = Find(source))
    {
        for (const Voice& voice : v->voices)
        {
            if (voice.own)
            {
                return voice.clip;
            }
        }
    }
    return {};
}

// Like Stop, but unrecorded. Entries are keyed by address, so a leftover one could be taken for
// that of a later source at the same place.
void HeadlessAudioBackend::Release(const AudioSource& source)
{
    sources_.erase(&source);
}

void HeadlessAudioBackend::Advance(double seconds)
{
    for (auto it = sources_.begin(); it != sources_.end();)
    {
        auto& voices = it->second.voices;
        for (Voice& voice : voices)
        {
            voice.time += seconds;
        }
        // A 1-second clip advanced by 0.5 goes on the second call, as reaching the length is
        // enough. Looping voices stay until they are replaced, stopped or released.
        std::erase_if(voices, [](const Voice& voice) { return !voice.loop && voice.time >= voice.length; });
        // Erasing returns the next iterator, so the loop goes on safely after an emptied entry is
        // removed.
        it = voices.empty() ? sources_.erase(it) : std::next(it);
    }
}

} // namespace engine

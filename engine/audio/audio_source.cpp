/*
 * Turns calls on a source into calls on the run's audio backend, which owns the voices; the source
 * itself keeps only its clip, flags and volume. Playing first checks that the source is active and
 * enabled, then makes sure the clip was decoded by the current backend. Queries and teardown use
 * ExistingBackend, so that they don't add an audio system to a run that has none.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine
{

AudioBackend* AudioSource::Backend() const
{
    return AudioSystem::Of(gameObject().runtime()).backend();
}

AudioBackend* AudioSource::ExistingBackend() const
{
    AudioSystem* system = gameObject().runtime().GetSystem<AudioSystem>();
    return system ? system->backend() : nullptr;
}

void AudioSource::SetClip(std::string_view path)
{
    clip = AudioSystem::Of(gameObject().runtime()).LoadClip(path);
}

void AudioSource::Play()
{
    AudioBackend* backend = clip && isActiveAndEnabled() ? Backend() : nullptr;
    if (!backend)
    {
        return;
    }
    // The member is replaced, so after a backend change only the first Play has to fetch the clip
    // again. If that fetch fails, the source is left without a clip.
    clip = AudioSystem::Of(gameObject().runtime()).Playable(clip);
    if (clip)
    {
        backend->Play(*this, *clip);
    }
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale)
{
    if (!oneShot || !isActiveAndEnabled())
    {
        return;
    }
    AudioSystem& audio = AudioSystem::Of(gameObject().runtime());
    AudioBackend* backend = audio.backend();
    if (!backend)
    {
        return;
    }
    const AudioClip* playable = oneShot;
    // Owns the fetched clip until the backend call below returns, since playable is only a raw
    // pointer.
    std::shared_ptr<const AudioClip> reloaded;
    if (!oneShot->data() || oneShot->data()->owner != backend)
    {
        reloaded = audio.LoadClip(oneShot->path());
        playable = reloaded.get();
    }
    if (playable)
    {
        // Negative and non-finite scales become 0, but there is no upper limit here: 1.5 is passed
        // on as 1.5.
        backend->PlayOneShot(*this, *playable, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f);
    }
}

void AudioSource::PlayOneShot(std::string_view path, float volumeScale)
{
    if (isActiveAndEnabled())
    {
        // The temporary shared pointer lives until the end of this full expression, so the raw
        // pointer stays valid throughout the inner call.
        PlayOneShot(AudioSystem::Of(gameObject().runtime()).LoadClip(path).get(), volumeScale);
    }
}

void AudioSource::Stop()
{
    if (AudioBackend* backend = Backend())
    {
        backend->Stop(*this);
    }
}

void AudioSource::SetMute(bool mute)
{
    // Stored even without a backend, because a voice started later takes its mute state from the
    // source.
    mute_ = mute;
    if (AudioBackend* backend = Backend())
    {
        backend->SetMute(*this, mute);
    }
}

void AudioSource::SetVolume(float volume)
{
    // The finite check comes first because clamp would let NaN through. So 1.7 becomes 1, while
    // infinity becomes 0.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (AudioBackend* backend = Backend())
    {
        backend->SetVolume(*this, volume_);
    }
}

bool AudioSource::isPlaying() const
{
    AudioBackend* backend = ExistingBackend();
    return backend && backend->IsPlaying(*this);
}

double AudioSource::time() const
{
    AudioBackend* backend = ExistingBackend();
    return backend ? backend->PlayTime(*this) : 0.0;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    AudioBackend* backend = ExistingBackend();
    // A source with no voices sends no Stop when it is disabled.
    if (backend && backend->VoiceCount(*this) > 0)
    {
        backend->Stop(*this);
    }
}

void AudioSource::OnDestroy()
{
    // The backend identifies voices by their source, so it must forget this one before the object
    // is gone.
    if (AudioBackend* backend = ExistingBackend())
    {
        backend->Release(*this);
    }
}

} // namespace engine

#pragma once
// A sound source on a scene object: its own clip (played from the start by
// Play, looped or once), one-shot clips over it, stop, mute and volume.
// Mute silences what plays at once and keeps the source silent across later
// Play calls until it is unmuted; a muted source still "plays" (its time
// runs), so unmuting lets the rest of the sound be heard. A source that is
// not active and enabled plays nothing; disabling it stops it.
#include "engine/core/component.h"

#include <memory>
#include <string_view>
#include <utility>

namespace engine
{

class AudioBackend;
class AudioClip;

class AudioSource : public Component
{
  public:
    // Configured by the scene or template.
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // Play `clip` each time the source becomes active and enabled.
    bool playOnAwake = false;

    // The own clip, by resource path ("sound/door"); a missing one leaves none.
    void SetClip(std::string_view path);
    void SetClip(std::shared_ptr<const AudioClip> newClip)
    {
        clip = std::move(newClip);
    }

    // The own clip from its start; nothing without a clip.
    void Play();
    // `oneShot` once, over whatever plays; the source's volume times `volumeScale`.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f)
    {
        PlayOneShot(oneShot.get(), volumeScale);
    }
    // By resource path, through the run's clip cache.
    void PlayOneShot(std::string_view path, float volumeScale = 1.0f);
    // The own clip and the one-shots.
    void Stop();

    bool mute() const
    {
        return mute_;
    }
    void SetMute(bool mute);
    // 0 to 1.
    float volume() const
    {
        return volume_;
    }
    void SetVolume(float volume);

    // The own clip is playing (muted or not).
    bool isPlaying() const;
    // Seconds into the own clip.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The run's backend (the first asks for the run's audio system, adding it); null when the run has none,
    // and then nothing plays.
    AudioBackend* Backend() const;
    AudioBackend* ExistingBackend() const;

    bool mute_ = false;
    float volume_ = 1.0f;
};

} // namespace engine

#pragma once
// Where audio sources' calls go: SDL2_mixer on a device (platform/sdl), or
// a silent backend that keeps the time and records the calls
// (platform/headless). A source has its own voice, which Play restarts, and
// any number of one-shot voices; mute and volume act on all of them at once.
// A voice starts with the source's mute() and volume() as they are then; a
// backend keeps a source only while it has voices, so a source that never
// played leaves nothing behind. No call may wait on the device: a frame
// never blocks on audio.
#include <filesystem>
#include <memory>
#include <string>

namespace engine
{

class AudioClip;
class AudioClipData;
class AudioSource;

class AudioBackend
{
  public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    // Decodes a clip file: its data and its length in seconds, or null with
    // `error` saying why.
    virtual std::unique_ptr<AudioClipData> LoadClip(const std::filesystem::path& file, double& length,
                                                    std::string& error) = 0;

    // The source's own voice plays `clip` from its start, looped when the
    // source loops; whatever that voice played stops. A muted source plays
    // silently (time runs) until it is unmuted.
    virtual void Play(const AudioSource& source, const AudioClip& clip) = 0;
    // One more voice of the source plays `clip` once, over what plays.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    // Every voice of the source stops.
    virtual void Stop(const AudioSource& source) = 0;
    // Take effect on the voices already playing, at once.
    virtual void SetMute(const AudioSource& source, bool mute) = 0;
    virtual void SetVolume(const AudioSource& source, float volume) = 0;

    // Whether the source's own voice is playing, and how far it is, in seconds.
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual double PlayTime(const AudioSource& source) const = 0;
    // Voices of the source playing now (its own and its one-shots).
    virtual int VoiceCount(const AudioSource& source) const = 0;

    // The source is going away: its voices stop and it is forgotten.
    virtual void Release(const AudioSource& source) = 0;
    // Once a frame: `seconds` of game time have passed.
    virtual void Advance(double seconds) = 0;
};

} // namespace engine

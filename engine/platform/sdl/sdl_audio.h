#pragma once
// Audio on the machine's sound device through SDL2_mixer: every voice of a
// source is a mixer channel; mute and volume are the channel's volume, set
// before the channel starts so a muted source never makes a sound.
#include "engine/audio/audio_backend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

struct SdlAudioOptions
{
    int frequency = 44100;
    int chunkSize = 1024;
    // SDL's "dummy" driver plays to nowhere; the game then runs silent as
    // without a device. Tests turn this on to run the mixer without sound.
    bool allowDummyDriver = false;
};

// The mixer on the default device; with no device (or only the dummy
// driver) a silent backend, after one log line. Never fails.
std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options = {});

class SdlMixerBackend : public AudioBackend
{
  public:
    // Takes an opened mixer (Mix_OpenAudio done); closes it when destroyed.
    SdlMixerBackend();
    ~SdlMixerBackend() override;

    // The mixer volume (0..128) of the source's own voice, -1 with none.
    int OwnChannelVolume(const AudioSource& source) const;
    int channelCount() const
    {
        return static_cast<int>(channelUsed_.size());
    }

    const char* name() const override
    {
        return "SDL2_mixer";
    }
    std::unique_ptr<AudioClipData> LoadClip(const std::filesystem::path& file, double& length,
                                            std::string& error) override;
    void Play(const AudioSource& source, const AudioClip& clip) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void Stop(const AudioSource& source) override;
    void SetMute(const AudioSource& source, bool mute) override;
    void SetVolume(const AudioSource& source, float volume) override;
    bool IsPlaying(const AudioSource& source) const override;
    double PlayTime(const AudioSource& source) const override;
    int VoiceCount(const AudioSource& source) const override;
    void Release(const AudioSource& source) override;
    void Advance(double seconds) override;

  private:
    struct Voice
    {
        int channel = -1;
        bool own = false;
        float scale = 1.0f;
        double time = 0.0;
        double length = 0.0;
        bool loop = false;
    };
    struct Voices
    {
        bool mute = false;
        float volume = 1.0f;
        std::vector<Voice> voices;
    };

    int FreeChannel();
    void StartVoice(const AudioSource& source, const AudioClip& clip, Voice voice);
    void HaltVoice(const Voice& voice);
    static int MixVolume(const Voices& v, const Voice& voice);

    std::unordered_map<const AudioSource*, Voices> sources_;
    std::vector<bool> channelUsed_;
    bool fullLogged_ = false;
};

} // namespace engine

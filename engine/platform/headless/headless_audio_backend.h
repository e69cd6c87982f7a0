#pragma once
// The audio backend without a device: silent, but it keeps each voice's
// time by game frames (so isPlaying ends when a clip would have ended) and
// records the calls sources make, in order, for tests.
#include "engine/audio/audio_backend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

class Runtime;

class HeadlessAudioBackend : public AudioBackend
{
  public:
    struct Call
    {
        enum class Kind
        {
            PLAY,
            PLAY_ONE_SHOT,
            STOP,
            MUTE,
            UNMUTE,
            VOLUME
        };
        const AudioSource* source = nullptr; // identity only; may be gone since
        std::string object;                  // its object's name then
        Kind kind = Kind::PLAY;
        std::string clip;   // PLAY, PLAY_ONE_SHOT
        float value = 0.0f; // VOLUME: the volume; PLAY_ONE_SHOT: the volume scale
    };

    explicit HeadlessAudioBackend(bool record = true) : record_(record)
    {
    }

    // The run's backend when it is this one; null when the run plays on a
    // device or has no audio.
    static HeadlessAudioBackend* Of(Runtime& runtime);

    const std::vector<Call>& calls() const
    {
        return calls_;
    }
    void ClearCalls()
    {
        calls_.clear();
    }
    int Count(Call::Kind kind, const AudioSource* source = nullptr) const;
    void SetRecording(bool on)
    {
        record_ = on;
    }

    // What a listener would hear of the source now: some voice of it plays
    // unmuted at a volume above 0.
    bool IsAudible(const AudioSource& source) const;
    // The clip of the source's own voice ("" when it plays nothing).
    std::string OwnClip(const AudioSource& source) const;

    const char* name() const override
    {
        return "headless";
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
        std::string clip;
        double length = 0.0;
        double time = 0.0;
        bool loop = false;
        bool own = false;
        float scale = 1.0f;
    };
    struct Voices
    {
        bool mute = false;
        float volume = 1.0f;
        std::vector<Voice> voices;
    };

    void Record(const AudioSource& source, Call::Kind kind, std::string clip = {}, float value = 0.0f);
    Voices& Start(const AudioSource& source);
    const Voices* Find(const AudioSource& source) const;

    bool record_ = true;
    std::vector<Call> calls_;
    std::unordered_map<const AudioSource*, Voices> sources_;
};

} // namespace engine

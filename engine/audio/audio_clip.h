#pragma once
// A sound loaded by resource path: "sound/jump" is <assets>/sound/jump.wav.
// Clips are decoded once per run by the run's audio backend and shared by
// every source that plays them.
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class AudioBackend;

// The samples of a clip as one backend keeps them.
class AudioClipData
{
  public:
    virtual ~AudioClipData() = default;
    // The backend that decoded it; another backend plays nothing of it.
    const AudioBackend* owner = nullptr;
};

class AudioClip
{
  public:
    AudioClip(std::string path, double length, std::unique_ptr<AudioClipData> data);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip of a resource path in the run in progress, from its cache.
    // Null when there is no such readable clip; that is logged once per path.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);

    const std::string& path() const
    {
        return path_;
    }
    // Seconds.
    double length() const
    {
        return length_;
    }
    const AudioClipData* data() const
    {
        return data_.get();
    }

  private:
    std::string path_;
    double length_ = 0.0;
    std::unique_ptr<AudioClipData> data_;
};

} // namespace engine

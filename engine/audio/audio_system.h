#pragma once
// The audio of one application run: its clip cache over the run's backend,
// the AudioBackend service the platform provides (SDL2_mixer on a desktop, a
// silent recording one headless). A run without a backend (an engine test
// that sets none) plays nothing.
#include "engine/core/system.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class AudioBackend;
class AudioClip;
class Runtime;

class AudioSystem : public System
{
  public:
    AudioSystem() = default;
    ~AudioSystem() override;

    // The run's audio system, added when it has none yet.
    static AudioSystem& Of(Runtime& runtime);
    // Puts the run's audio on `backend`, which becomes the run's AudioBackend
    // service. What played on the previous one stops, and clips are decoded
    // again by the new backend when they are next played.
    static AudioSystem& Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend);

    // The run's backend; null when it has none.
    AudioBackend* backend() const;

    // The clip of a resource path ("sound/jump"), decoded on first use and
    // kept for the run. Null when missing or unreadable; logged once per path.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    // `clip` itself when this run's backend decoded it, else the same path
    // from this run's cache (a clip kept from before Install).
    std::shared_ptr<const AudioClip> Playable(const std::shared_ptr<const AudioClip>& clip);

    // Game time for the voices, once a frame.
    void Animate(float dt) override;

  private:
    // The backend the cached clips were decoded by.
    AudioBackend* clipsBackend_ = nullptr;
    // A null entry is a path that failed and has been reported.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

} // namespace engine

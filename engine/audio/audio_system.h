#pragma once
// The audio of one application run: its backend and its clip cache. The
// desktop host installs it with the SDL2_mixer backend (OpenSdlAudio); a run
// without one (tests, the headless tools) gets a silent, recording backend
// the first time a source or clip needs it.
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
    // Null: the silent, recording headless backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // The run's audio system, added (headless) when it has none yet.
    static AudioSystem& Of(Runtime& runtime);
    // Puts the run's audio on `backend` (the desktop host does, with
    // OpenSdlAudio, before the first scene). When the run already had one,
    // what played there stops and clips are decoded again by the new
    // backend when they are next played.
    static AudioSystem& Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend()
    {
        return *backend_;
    }

    // The clip of a resource path ("sound/jump"), decoded on first use and
    // kept for the run. Null when missing or unreadable; logged once per path.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    // `clip` itself when this run's backend decoded it, else the same path
    // from this run's cache (a clip kept from before Install).
    std::shared_ptr<const AudioClip> Playable(const std::shared_ptr<const AudioClip>& clip);

    // Game time for the voices, once a frame.
    void Animate(float dt) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    // A null entry is a path that failed and has been reported.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

} // namespace engine

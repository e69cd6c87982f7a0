/*
 * Caches decoded clips for one run and connects sources to the backend registered among the
 * runtime's services. LoadClip resolves a path, lets the backend decode the file and remembers the
 * outcome, including failure. Decoded data is usable only by the backend that made it, so each
 * clip's data carries its owner and the cache is dropped when the backend differs from the one
 * that filled it.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/audio/audio_source.h"

#include <utility>

namespace engine
{

// The backend outlives the system: the registry that owns it goes after the runtime.
AudioSystem::~AudioSystem() = default;

AudioBackend* AudioSystem::backend() const
{
    return runtime().services().Find<AudioBackend>();
}

AudioSystem& AudioSystem::Of(Runtime& runtime)
{
    return runtime.GetOrAddSystem<AudioSystem>();
}

AudioSystem& AudioSystem::Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
{
    AudioSystem& system = Of(runtime);
    if (!backend)
    {
        return system;
    }
    // Sources are released from the old backend before the service is replaced, while backend()
    // still returns it. A null argument has already returned above and leaves the current backend
    // in place.
    if (AudioBackend* old = system.backend())
    {
        for (AudioSource* source : runtime.FindAll<AudioSource>())
        {
            old->Release(*source);
        }
    }
    runtime.services().Own<AudioBackend>(std::move(backend));
    return system;
}

std::shared_ptr<const AudioClip> AudioSystem::Playable(const std::shared_ptr<const AudioClip>& clip)
{
    // A null clip is returned as it is. A clip without data has no owner to compare and is loaded
    // by its path.
    if (!clip || (clip->data() && clip->data()->owner == backend()))
    {
        return clip;
    }
    return LoadClip(clip->path());
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view path)
{
    AudioBackend* device = backend();
    // This returns before the cache is touched, so a path asked for without a backend is not
    // remembered as failed.
    if (!device)
    {
        return nullptr;
    }
    // The cache is emptied here, on the first load after a change, rather than in Install. Paths
    // that failed under the previous backend are therefore tried again.
    if (device != clipsBackend_)
    {
        clips_.clear();
        clipsBackend_ = device;
    }
    if (auto it = clips_.find(path); it != clips_.end())
    {
        return it->second;
    }
    std::shared_ptr<const AudioClip> clip;
    const bool hasExtension = path.size() > 4 && path.substr(path.size() - 4) == ".wav";
    if (auto file = AssetFile(path, hasExtension ? "" : ".wav"))
    {
        // With an error code the check does not throw; a file that cannot be examined is reported
        // as missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec))
        {
            Log::Warning("Missing sound '" + std::string(path) + "' (" + file->string() + ")");
        }
        else
        {
            double length = 0.0;
            std::string error;
            if (auto data = device->LoadClip(*file, length, error))
            {
                data->owner = device;
                clip = std::make_shared<const AudioClip>(std::string(path), length, std::move(data));
            }
            else
            {
                Log::Warning("Cannot read sound " + file->string() + ": " + error);
            }
        }
    }
    else
    {
        Log::Warning("Not a sound resource path: '" + std::string(path) + "'");
    }
    // Reached on failure as well: the null clip stored here is what keeps a bad path from being
    // warned about at every play.
    clips_.emplace(std::string(path), clip);
    return clip;
}

void AudioSystem::Animate(float dt)
{
    if (AudioBackend* device = backend())
    {
        device->Advance(dt);
    }
}

} // namespace engine

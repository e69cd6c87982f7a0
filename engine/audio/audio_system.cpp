#include "engine/audio/audio_system.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_audio_backend.h"

#include <utility>

namespace engine
{

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend))
{
    if (!backend_)
    {
        backend_ = std::make_unique<HeadlessAudioBackend>();
    }
}

AudioSystem::~AudioSystem()
{
    // Clips first: their samples belong to the backend's device.
    clips_.clear();
    backend_.reset();
}

AudioSystem& AudioSystem::Of(Runtime& runtime)
{
    return runtime.GetOrAddSystem<AudioSystem>();
}

AudioSystem& AudioSystem::Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
{
    AudioSystem* system = runtime.GetSystem<AudioSystem>();
    if (!system)
    {
        return runtime.AddSystem<AudioSystem>(std::move(backend));
    }
    if (backend)
    {
        system->clips_.clear();
        system->backend_ = std::move(backend);
    }
    return *system;
}

std::shared_ptr<const AudioClip> AudioSystem::Playable(const std::shared_ptr<const AudioClip>& clip)
{
    if (!clip || (clip->data() && clip->data()->owner == backend_.get()))
    {
        return clip;
    }
    return LoadClip(clip->path());
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view path)
{
    if (auto it = clips_.find(path); it != clips_.end())
    {
        return it->second;
    }
    std::shared_ptr<const AudioClip> clip;
    const bool hasExtension = path.size() > 4 && path.substr(path.size() - 4) == ".wav";
    if (auto file = AssetFile(path, hasExtension ? "" : ".wav"))
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec))
        {
            Log::Warning("Missing sound '" + std::string(path) + "' (" + file->string() + ")");
        }
        else
        {
            double length = 0.0;
            std::string error;
            if (auto data = backend_->LoadClip(*file, length, error))
            {
                data->owner = backend_.get();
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
    clips_.emplace(std::string(path), clip);
    return clip;
}

void AudioSystem::Animate(float dt)
{
    backend_->Advance(dt);
}

} // namespace engine

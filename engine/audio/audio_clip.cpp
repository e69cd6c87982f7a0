/*
 * Holds a decoded sound with its path and length, and routes static loading to the audio system of
 * the current run, where the cache lives. With no current runtime there is no cache to use, so
 * Load logs an error and returns null.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <utility>

namespace engine
{

AudioClip::AudioClip(std::string path, double length, std::unique_ptr<AudioClipData> data)
    : path_(std::move(path)), length_(length), data_(std::move(data))
{
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path)
{
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime)
    {
        Log::Error("Sound " + std::string(path) + " asked for outside a running game");
        return nullptr;
    }
    return AudioSystem::Of(*runtime).LoadClip(path);
}

} // namespace engine

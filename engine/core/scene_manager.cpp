/*
 * Keeps scene builders by name in registration order and changes the running scene in two stages.
 * Load and Reload only record a name; ApplyPending later has the runtime unload the old scene and
 * run the builder found under that name.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine
{

void SceneManager::Register(std::string name, Builder builder)
{
    for (auto& [n, b] : scenes_)
    {
        if (n == name)
        {
            // Overwriting in place keeps the scene's index and leaves each name in the list once.
            b = std::move(builder);
            return;
        }
    }
    scenes_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::Has(std::string_view name) const
{
    for (const auto& [n, b] : scenes_)
    {
        if (n == name)
        {
            return true;
        }
    }
    return false;
}

void SceneManager::Load(std::string_view name)
{
    if (!Has(name))
    {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    pending_ = std::string(name);
}

void SceneManager::Reload()
{
    if (active_.empty())
    {
        Log::Error("No scene to reload");
        return;
    }
    pending_ = active_;
}

int SceneManager::activeSceneIndex() const
{
    for (size_t i = 0; i < scenes_.size(); ++i)
    {
        if (scenes_[i].first == active_)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::ApplyPending()
{
    if (!pending_)
    {
        return;
    }
    std::string name = std::move(*pending_);
    // Cleared before the builder runs, so a Load made while the scene is being built stays pending
    // for the next call.
    pending_.reset();
    const Builder* builder = nullptr;
    for (const auto& [n, b] : scenes_)
    {
        if (n == name)
        {
            builder = &b;
        }
    }
    if (!builder)
    {
        return;
    }
    runtime_.UnloadScene();
    active_ = name;
    ++loadCount_;
    runtime_.BuildScene(*builder);
}

} // namespace engine

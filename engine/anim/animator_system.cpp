/*
 * Runs the frame's animator pass and supplies the controllers animators play. Registered animators
 * sit in one vector of weak-style entries that Animate walks, steps and compacts in a single pass.
 * Controllers are parsed on first request against the sprite catalog, which is itself loaded on
 * first need, and both stay cached. Because a parsed controller depends on the catalog, replacing
 * the catalog empties the controller cache.
 */
#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_catalog.h"
#include "engine/core/assets.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace engine
{
namespace
{
constexpr std::uintmax_t MAX_CONTROLLER_BYTES = 1u << 20;

std::shared_ptr<const AnimatorController> LoadControllerFile(std::string_view path, const SpriteCatalog& catalog)
{
    // The size must exceed 5, so a bare ".json" does not count as having an extension.
    // "anim/player" and "anim/player.json" lead to the same file, but Controller caches them as
    // two entries.
    const bool hasExtension = path.size() > 5 && path.substr(path.size() - 5) == ".json";
    const auto file = AssetFile(path, hasExtension ? "" : ".json");
    if (!file)
    {
        Log::Error("Animator controller '" + std::string(path) + "': not a resource path");
        return nullptr;
    }
    const std::string where = "Animator controller " + file->string() + ": ";
    FileRead read = ReadRegularFile(*file, MAX_CONTROLLER_BYTES);
    if (!read.ok())
    {
        Log::Error(where + (read.missing ? std::string("file not found") : "the file " + read.error));
        return nullptr;
    }
    std::vector<std::string> faults;
    auto controller = AnimatorController::Parse(read.text, catalog, faults);
    for (const std::string& fault : faults)
    {
        Log::Error(where + fault);
    }
    return controller;
}
} // namespace

AnimatorSystem::AnimatorSystem() = default;
AnimatorSystem::~AnimatorSystem() = default;

void AnimatorSystem::Animate(float dt)
{
    // Indexed up to the count at the start: events may create animators (appended). Animators that are gone
    // (freed at the end of an earlier frame) are dropped as the pass goes.
    const size_t count = animators_.size();
    // Entries before kept are the live ones. With 5 entries of which 1 and 3 are gone, kept ends
    // at 3, slots 3 and 4 are erased, and an animator appended at 5 moves to 3.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // A plain pointer is taken because an append during Step may reallocate the vector and
        // invalidate references into it.
        Animator* animator = animators_[i].get();
        if (!animator)
        {
            continue;
        }
        if (animator->isActiveAndEnabled())
        {
            Runtime::Guard("Animator", [&] { animator->Step(dt); });
        }
        if (kept != i)
        {
            animators_[kept] = std::move(animators_[i]);
        }
        ++kept;
    }
    animators_.erase(animators_.begin() + static_cast<std::ptrdiff_t>(kept),
                     animators_.begin() + static_cast<std::ptrdiff_t>(count));
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Controller(std::string_view path)
{
    // A null entry counts as a hit too, so a faulty file is not read or reported again until the
    // catalog changes.
    if (auto it = controllers_.find(path); it != controllers_.end())
    {
        return it->second;
    }
    auto controller = LoadControllerFile(path, spriteCatalog());
    controllers_.emplace(std::string(path), controller);
    return controller;
}

void AnimatorSystem::SetSpriteCatalog(std::shared_ptr<const SpriteCatalog> catalog)
{
    // Passing null makes the next spriteCatalog call load the default manifest.
    catalog_ = std::move(catalog);
    controllers_.clear();
}

const SpriteCatalog& AnimatorSystem::spriteCatalog()
{
    if (!catalog_)
    {
        catalog_ = ManifestSpriteCatalog::LoadDefault();
    }
    return *catalog_;
}

void AnimatorSystem::Register(Animator& animator)
{
    animators_.emplace_back(&animator);
}

} // namespace engine

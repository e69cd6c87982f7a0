/*
 * Answers frame questions from an in-memory copy of the sprite manifest. Load copies each entry's
 * frame count and names into a map keyed by sprite path, and the result is handed out as const, so
 * look-ups do no file access.
 */
#include "engine/anim/sprite_catalog.h"

#include "engine/core/assets.h"
#include "engine/core/sprite_manifest.h"

namespace engine
{

std::shared_ptr<const ManifestSpriteCatalog> ManifestSpriteCatalog::Load(const std::filesystem::path& manifestFile)
{
    auto catalog = std::make_shared<ManifestSpriteCatalog>();
    for (auto& [path, entry] : SpriteManifest::Read(manifestFile))
    {
        // The names are moved out of the map Read returned, which lives only until this loop ends.
        catalog->sprites_.emplace(path, Sheet{entry.info.frameCount, std::move(entry.info.frameNames)});
    }
    return catalog;
}

std::shared_ptr<const ManifestSpriteCatalog> ManifestSpriteCatalog::LoadDefault()
{
    return Load(AssetDir() / "sprites" / "manifest.json");
}

std::optional<int> ManifestSpriteCatalog::FrameCount(std::string_view sprite) const
{
    auto it = sprites_.find(sprite);
    if (it == sprites_.end())
    {
        return std::nullopt;
    }
    return it->second.frameCount;
}

std::optional<int> ManifestSpriteCatalog::FrameIndex(std::string_view sprite, std::string_view frameName) const
{
    auto it = sprites_.find(sprite);
    if (it == sprites_.end())
    {
        return std::nullopt;
    }
    const auto& names = it->second.frameNames;
    // Both limits apply: with 6 names and a frameCount of 4, a name at index 4 is not found. If a
    // name occurs twice, the lower index is returned.
    for (size_t i = 0; i < names.size() && static_cast<int>(i) < it->second.frameCount; ++i)
    {
        if (names[i] == frameName)
        {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine

#pragma once
// Which sprites and sprite sheets exist and how their frames are cut. The
// animator's loader checks every clip against a catalog, so that a controller
// naming a missing sprite or frame fails when it loads, not when it draws.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class SpriteCatalog
{
  public:
    virtual ~SpriteCatalog() = default;
    // Frames of a sprite or sheet by resource path ("Traps/Walker/walk"); nothing when there is no such sprite.
    virtual std::optional<int> FrameCount(std::string_view sprite) const = 0;
    // Index of a named frame within a sheet; nothing when no frame of it has that name.
    virtual std::optional<int> FrameIndex(std::string_view sprite, std::string_view frameName) const = 0;
};

// The catalog the art build writes: sprites/manifest.json under the asset
// root, { "sprites": { PATH: { "frameCount": N, "frames": [NAME...] } } }.
class ManifestSpriteCatalog : public SpriteCatalog
{
  public:
    // Reads a manifest. A missing or broken file gives an error line naming it
    // and an empty catalog (every sprite then counts as missing).
    static std::shared_ptr<const ManifestSpriteCatalog> Load(const std::filesystem::path& manifestFile);
    // The manifest under the current asset root.
    static std::shared_ptr<const ManifestSpriteCatalog> LoadDefault();

    std::optional<int> FrameCount(std::string_view sprite) const override;
    std::optional<int> FrameIndex(std::string_view sprite, std::string_view frameName) const override;
    size_t size() const
    {
        return sprites_.size();
    }

  private:
    struct Sheet
    {
        int frameCount = 1;
        std::vector<std::string> frameNames;
    };
    std::map<std::string, Sheet, std::less<>> sprites_;
};

} // namespace engine

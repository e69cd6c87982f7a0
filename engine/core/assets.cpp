/*
 * Maps resource paths to files under one asset root and reads text assets from there. The root is
 * worked out anew at each call: the directory given to SetAssetDir, then a non-empty environment
 * variable, then the built-in default. ReadTextAsset goes through AssetFile, so both apply the
 * same path rules.
 */
#include "engine/core/assets.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"

#include <cstdlib>

namespace engine
{
namespace
{
std::filesystem::path& Override()
{
    // A function-local static is built on first use, so it is ready even when called while other
    // globals are being initialised.
    static std::filesystem::path dir;
    return dir;
}
constexpr std::size_t MAX_TEXT_ASSET = 16u << 20;
} // namespace

std::filesystem::path AssetDir()
{
    if (!Override().empty())
    {
        return Override();
    }
    if (const char* env = std::getenv("QUARRAPIN_ASSET_DIR"); env && *env)
    {
        return env;
    }
    return QUARRAPIN_DEFAULT_ASSET_DIR;
}

void SetAssetDir(const std::filesystem::path& dir)
{
    // An empty path removes the override and brings back the environment variable or default.
    Override() = dir;
}

std::optional<std::filesystem::path> AssetFile(std::string_view resourcePath, std::string_view extension)
{
    std::filesystem::path rel{std::string(resourcePath) + std::string(extension)};
    // The resource path is tested for emptiness by itself, since with an extension added the
    // joined path would not be empty.
    if (resourcePath.empty() || rel.is_absolute())
    {
        return std::nullopt;
    }
    for (const auto& part : rel)
    {
        // Whole components are compared: "a..b" is accepted, while "x/../y" is refused although it
        // would stay inside the root.
        if (part == "..")
        {
            return std::nullopt;
        }
    }
    return AssetDir() / rel;
}

std::optional<std::string> ReadTextAsset(std::string_view resourcePath, std::string_view extension)
{
    auto file = AssetFile(resourcePath, extension);
    if (!file)
    {
        Log::Error("Not a resource path: '" + std::string(resourcePath) + "'");
        return std::nullopt;
    }
    FileRead read = ReadRegularFile(*file, MAX_TEXT_ASSET);
    if (!read.ok())
    {
        Log::Error(read.missing ? "Missing resource " + file->string()
                                : "Cannot read resource " + file->string() + ": it " + read.error);
        return std::nullopt;
    }
    // The text is a member of a local, which a plain return would copy.
    return std::move(read.text);
}

} // namespace engine

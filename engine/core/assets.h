#pragma once
// Built-in resources by resource path. Every asset lives under one root:
// QUARRAPIN_ASSET_DIR when set, else the build's asset folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

std::filesystem::path AssetDir();
void SetAssetDir(const std::filesystem::path& dir);

// The file of a resource path: AssetDir() / path + extension. Refuses paths
// that would leave the asset root (absolute, or with "..").
std::optional<std::filesystem::path> AssetFile(std::string_view resourcePath, std::string_view extension);

// The text of a resource, or nothing with a log line naming the file.
std::optional<std::string> ReadTextAsset(std::string_view resourcePath, std::string_view extension);

} // namespace engine

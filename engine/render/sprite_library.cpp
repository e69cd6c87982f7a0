#include "engine/render/sprite_library.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/sprite_manifest.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine
{
namespace
{
struct Entry
{
    SpriteInfo info;
    bool fromManifest = false;
    bool loadTried = false;
    std::unique_ptr<Sprite> sprite; // set once decoded (or added)
    std::filesystem::path file;
};

struct State
{
    std::filesystem::path manifestDir; // the asset dir the manifest was read from
    bool manifestRead = false;
    std::map<std::string, Entry, std::less<>> entries;
    std::set<std::string, std::less<>> reportedMissing;
    unsigned nextVersion = 1;
};

State& S()
{
    static State state;
    return state;
}

std::filesystem::path SpriteDir()
{
    return AssetDir() / "sprites";
}

// Reads sprites/manifest.json once per asset dir. A broken manifest is
// reported and ignored; PNGs still load with defaults.
void ReadManifest()
{
    State& s = S();
    std::filesystem::path dir = AssetDir();
    if (s.manifestRead && s.manifestDir == dir)
    {
        return;
    }
    if (s.manifestRead)
    {
        // The asset dir changed: forget what came from the old one.
        std::erase_if(s.entries, [](const auto& kv) { return kv.second.fromManifest; });
    }
    s.manifestRead = true;
    s.manifestDir = dir;
    std::filesystem::path file = SpriteDir() / "manifest.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
    {
        return;
    }
    for (auto& [path, m] : SpriteManifest::Read(file))
    {
        Entry entry;
        entry.info = std::move(m.info);
        entry.fromManifest = true;
        entry.file = std::move(m.file);
        s.entries.insert_or_assign(path, std::move(entry));
    }
}

// Fills in what the image itself says and what was left unset.
void Complete(SpriteInfo& info, const Image& image)
{
    info.width = image.width;
    info.height = image.height;
    info.frameCount = std::clamp(info.frameCount, 1, SpriteManifest::MAX_FRAMES);
    if (info.frameWidth <= 0 || static_cast<long long>(info.frameWidth) * info.frameCount > image.width)
    {
        info.frameWidth = image.width / info.frameCount;
    }
    if (info.frameHeight <= 0 || info.frameHeight > image.height)
    {
        info.frameHeight = image.height;
    }
    if (!(info.pixelsPerUnit > 0.0f))
    {
        info.pixelsPerUnit = 100.0f;
    }
}

void ReportMissing(std::string_view path, const std::string& why)
{
    State& s = S();
    if (s.reportedMissing.insert(std::string(path)).second)
    {
        Log::Error("Missing sprite '" + std::string(path) + "'" + why);
    }
}

Entry* Lookup(std::string_view path, bool decode)
{
    ReadManifest();
    State& s = S();
    auto it = s.entries.find(path);
    if (it == s.entries.end())
    {
        if (!decode)
        {
            return nullptr;
        }
        // Not in the manifest: a PNG under the sprite folder still counts.
        auto file = AssetFile("sprites/" + std::string(path), ".png");
        if (!file)
        {
            ReportMissing(path, " (not a resource path)");
            return nullptr;
        }
        Entry entry;
        entry.file = *file;
        it = s.entries.emplace(std::string(path), std::move(entry)).first;
    }
    Entry& entry = it->second;
    if (decode && !entry.sprite && !entry.loadTried)
    {
        entry.loadTried = true;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(entry.file, ec))
        {
            // The file looked for, so a sprite folder out of step with the
            // art (a stale or partly copied build) is plain from the line.
            ReportMissing(path, " (no file " + entry.file.string() + ")");
            return nullptr;
        }
        std::optional<Image> image = LoadImage(entry.file);
        if (!image)
        {
            ReportMissing(path, " (cannot decode " + entry.file.string() + ")");
            return nullptr;
        }
        auto sprite = std::make_unique<Sprite>();
        sprite->path = std::string(path);
        sprite->info = entry.info;
        Complete(sprite->info, *image);
        sprite->image = std::move(*image);
        sprite->version = s.nextVersion++;
        entry.info = sprite->info;
        entry.sprite = std::move(sprite);
    }
    if (decode && !entry.sprite)
    {
        return nullptr;
    }
    return &entry;
}
} // namespace

PixelRect Sprite::FrameRect(int index) const
{
    int count = std::max(info.frameCount, 1);
    int i = std::clamp(index, 0, count - 1);
    return {i * info.frameWidth, 0, info.frameWidth, info.frameHeight};
}

const Sprite* SpriteLibrary::Find(std::string_view path)
{
    if (path.empty())
    {
        return nullptr;
    }
    Entry* e = Lookup(path, true);
    return e ? e->sprite.get() : nullptr;
}

const SpriteInfo* SpriteLibrary::Info(std::string_view path)
{
    Entry* e = Lookup(path, false);
    return e ? &e->info : nullptr;
}

bool SpriteLibrary::IsLoaded(std::string_view path)
{
    Entry* e = Lookup(path, false);
    return e && e->sprite;
}

int SpriteLibrary::FrameIndex(std::string_view path, std::string_view frameName)
{
    const SpriteInfo* info = Info(path);
    if (!info)
    {
        return -1;
    }
    auto it = std::find(info->frameNames.begin(), info->frameNames.end(), frameName);
    return it == info->frameNames.end() ? -1 : static_cast<int>(it - info->frameNames.begin());
}

std::vector<std::string> SpriteLibrary::Paths()
{
    ReadManifest();
    std::vector<std::string> out;
    for (const auto& [path, entry] : S().entries)
    {
        if (entry.fromManifest)
        {
            out.push_back(path);
        }
    }
    return out;
}

void SpriteLibrary::Add(std::string path, Image image, SpriteInfo info)
{
    ReadManifest();
    State& s = S();
    auto sprite = std::make_unique<Sprite>();
    sprite->path = path;
    sprite->info = std::move(info);
    Complete(sprite->info, image);
    sprite->image = std::move(image);
    sprite->version = s.nextVersion++;
    Entry entry;
    entry.info = sprite->info;
    entry.loadTried = true;
    entry.sprite = std::move(sprite);
    s.reportedMissing.erase(path);
    s.entries.insert_or_assign(std::move(path), std::move(entry));
}

void SpriteLibrary::Remove(std::string_view path)
{
    State& s = S();
    if (auto it = s.entries.find(path); it != s.entries.end())
    {
        s.entries.erase(it);
    }
}

void SpriteLibrary::Reset()
{
    State& s = S();
    unsigned next = s.nextVersion;
    s = State{};
    s.nextVersion = next;
}

} // namespace engine

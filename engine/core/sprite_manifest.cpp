/*
 * Turns a sprite manifest's JSON into checked entries. Read loads the text, parses it unless it
 * matches the last one, and passes each member of "sprites" to ReadEntry, which fills an entry or
 * gives a reason to leave it out. The small helpers check single numbers and file names. One bad
 * entry costs only itself: its reason becomes an error line and the others are kept.
 */
#include "engine/core/sprite_manifest.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
namespace
{

using Json = nlohmann::json;

// A whole number member within [min, max]; `fallback` when absent. Nothing (with the reason) when it is there
// but not such a number.
std::optional<int> Whole(const Json& entry, const char* name, int fallback, int min, int max, std::string& why)
{
    auto it = entry.find(name);
    if (it == entry.end())
    {
        return fallback;
    }
    // The range is tested in 64 bits before narrowing to int, so a huge value cannot wrap into
    // range. 3.0 is refused too, since the parser stores it as a floating-point number. The
    // fallback is returned unchecked, so callers must pass one they can use.
    if (!it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max)
    {
        why = std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) + " to " +
              std::to_string(max) + ", found " + it->dump();
        return std::nullopt;
    }
    return static_cast<int>(it->get<std::int64_t>());
}

std::optional<float> Finite(const Json& value)
{
    if (!value.is_number())
    {
        return std::nullopt;
    }
    double v = value.get<double>();
    // Larger magnitudes than a million are refused along with infinities, so the narrowing to
    // float cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) > 1.0e6)
    {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

// The file of an entry relative to the sprite folder; false when it would leave it.
bool InsideFolder(const std::string& name)
{
    std::filesystem::path rel(name);
    // Joining a folder with an absolute path drops the folder, so such names are refused. The root
    // name test also catches a Windows name like "C:x.png", which has a drive yet is not absolute.
    if (name.empty() || rel.is_absolute() || rel.has_root_name())
    {
        return false;
    }
    for (const auto& part : rel)
    {
        // Whole path parts are compared: "a..b.png" passes, while "x/../y.png" is refused even
        // though it would end up inside.
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

// One entry, checked; nothing (with the reason) when a value cannot be used.
std::optional<SpriteManifestEntry> ReadEntry(const std::string& path, const Json& j, const std::filesystem::path& dir,
                                             std::string& why)
{
    if (!j.is_object())
    {
        why = "not an object";
        return std::nullopt;
    }
    constexpr int SIDE = SpriteManifest::MAX_SIDE;
    SpriteManifestEntry entry;
    SpriteInfo& e = entry.info;
    std::optional<int> width = Whole(j, "width", 0, 0, SIDE, why);
    // Each read runs only if the one before it succeeded, so the reason reported is that of the
    // first bad member.
    std::optional<int> height = width ? Whole(j, "height", 0, 0, SIDE, why) : std::nullopt;
    std::optional<int> count = height ? Whole(j, "frameCount", 1, 1, SpriteManifest::MAX_FRAMES, why) : std::nullopt;
    if (!count)
    {
        return std::nullopt;
    }
    e.width = *width;
    e.height = *height;
    e.frameCount = *count;
    // Without a frame width the image is shared out evenly, rounding down: 100 pixels in 3 frames
    // gives 33 each. An unknown width of 0 gives 0.
    std::optional<int> frameWidth = Whole(j, "frameWidth", e.width / e.frameCount, 0, SIDE, why);
    std::optional<int> frameHeight = frameWidth ? Whole(j, "frameHeight", e.height, 0, SIDE, why) : std::nullopt;
    if (!frameHeight)
    {
        return std::nullopt;
    }
    e.frameWidth = *frameWidth;
    e.frameHeight = *frameHeight;
    // In 64 bits: the frames side by side must fit the image the manifest describes.
    if (e.width > 0 && static_cast<std::int64_t>(e.frameWidth) * e.frameCount > e.width)
    {
        why = std::to_string(e.frameCount) + " frames of " + std::to_string(e.frameWidth) + " pixels do not fit " +
              std::to_string(e.width) + " pixels";
        return std::nullopt;
    }
    if (e.height > 0 && e.frameHeight > e.height)
    {
        why = "frames of " + std::to_string(e.frameHeight) + " pixels do not fit " + std::to_string(e.height);
        return std::nullopt;
    }
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end())
    {
        std::optional<float> value = Finite(*ppu);
        // Tested after the conversion to float, so a number as small as 1e-60, which becomes 0, is
        // refused as well; worldWidth and worldHeight divide by it.
        if (!value || !(*value > 0.0f))
        {
            why = "\"pixelsPerUnit\" must be a positive number";
            return std::nullopt;
        }
        e.pixelsPerUnit = *value;
    }
    // A pivot that is not a pair is ignored and the centre stays; a pair holding an unusable
    // number drops the whole entry.
    if (auto pivot = j.find("pivot"); pivot != j.end() && pivot->is_array() && pivot->size() == 2)
    {
        std::optional<float> x = Finite((*pivot)[0]), y = Finite((*pivot)[1]);
        if (!x || !y)
        {
            why = "\"pivot\" must be two finite numbers";
            return std::nullopt;
        }
        e.pivotX = *x;
        e.pivotY = *y;
    }
    if (auto border = j.find("border"); border != j.end() && border->is_array() && border->size() == 4)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            const Json& b = (*border)[i];
            // Borders are corrected, not refused: -3 becomes 0, 20000 becomes 16384, and anything
            // but a whole number becomes 0.
            e.border[i] =
                b.is_number_integer() ? static_cast<int>(std::clamp<std::int64_t>(b.get<std::int64_t>(), 0, SIDE)) : 0;
        }
    }
    if (auto names = j.find("frames"); names != j.end() && names->is_array())
    {
        if (names->size() > static_cast<std::size_t>(e.frameCount))
        {
            why = std::to_string(names->size()) + " frame names for " + std::to_string(e.frameCount) + " frames";
            return std::nullopt;
        }
        for (const auto& n : *names)
        {
            // A name that is not a string still takes its place as an empty one, so the names
            // after it stay on their own frames.
            e.frameNames.push_back(n.is_string() ? n.get<std::string>() : std::string());
        }
    }
    std::string fileName = path + ".png";
    if (auto file = j.find("file"); file != j.end())
    {
        if (!file->is_string() || !InsideFolder(file->get<std::string>()))
        {
            why = "\"file\" must name a file inside the sprite folder, found " + file->dump();
            return std::nullopt;
        }
        fileName = file->get<std::string>();
    }
    // Needed for the default name as well: it comes from the entry's key, which could itself
    // contain "..".
    if (!InsideFolder(fileName))
    {
        why = "its path leaves the sprite folder";
        return std::nullopt;
    }
    entry.file = dir / fileName;
    // Smaller rasters of a single picture: each one inside the folder and smaller both ways than the one above.
    if (auto smaller = j.find("smaller"); smaller != j.end())
    {
        // Relies on the size, frame count and border read above, so this block has to come after
        // them.
        if (!smaller->is_array() || e.frameCount != 1 || e.sliced() || e.width <= 0 || e.height <= 0)
        {
            why = "\"smaller\" must list rasters of a single picture of known size";
            return std::nullopt;
        }
        int aboveWidth = e.width, aboveHeight = e.height;
        for (const Json& r : *smaller)
        {
            bool sized = r.is_object() && r.contains("width") && r.contains("height");
            // The limits shrink with each raster. Under a 512 by 256 picture the first may be at
            // most 511 by 255; if it is 256 by 128, the next may be at most 255 by 127. A value_or
            // of 0 marks failure, since 0 is below the allowed minimum.
            int w = sized ? Whole(r, "width", 0, 1, aboveWidth - 1, why).value_or(0) : 0;
            int h = w > 0 ? Whole(r, "height", 0, 1, aboveHeight - 1, why).value_or(0) : 0;
            auto file = r.is_object() ? r.find("file") : r.end();
            if (h <= 0 || file == r.end() || !file->is_string() || !InsideFolder(file->get<std::string>()))
            {
                why = "a \"smaller\" raster needs a file inside the sprite folder and a width and height below the "
                      "picture's" +
                      (why.empty() ? std::string() : " (" + why + ")");
                return std::nullopt;
            }
            entry.smaller.push_back({dir / file->get<std::string>(), w, h});
            aboveWidth = w;
            aboveHeight = h;
        }
    }
    return entry;
}

} // namespace

SpriteManifest::Entries SpriteManifest::Read(const std::filesystem::path& manifestFile)
{
    const std::string where = "Sprite manifest " + manifestFile.string() + ": ";
    FileRead read = ReadRegularFile(manifestFile, MAX_FILE_BYTES);
    if (!read.ok())
    {
        Log::Error(where + (read.missing ? std::string("file not found") : "the file " + read.error));
        return {};
    }
    // The last manifest read, by its text: as a scene starts, the sprite library and the animators' catalog both
    // read the same one, and parsing it costs more than reading it. Its lines are written again each time.
    struct Parsed
    {
        std::filesystem::path file;
        std::string text;
        Entries entries;
        std::vector<std::string> errors;
    };
    // Shared by all calls and changed without a lock, so calls must not overlap.
    static Parsed last;
    // The path counts as well as the text, because the entries hold full file paths and the error
    // lines name the manifest: the same text in another folder needs its own result.
    if (last.file != manifestFile || last.text != read.text)
    {
        last = Parsed{manifestFile, std::move(read.text), {}, {}};
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // test turns into an error line.
        Json root = Json::parse(last.text, nullptr, false);
        if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_object())
        {
            last.errors.push_back(where + "not a sprite manifest (no \"sprites\" object)");
        }
        else
        {
            const std::filesystem::path dir = manifestFile.parent_path();
            for (const auto& [path, j] : root["sprites"].items())
            {
                std::string why;
                if (std::optional<SpriteManifestEntry> entry = ReadEntry(path, j, dir, why))
                {
                    last.entries.emplace(path, std::move(*entry));
                }
                else
                {
                    last.errors.push_back(where + "sprite '" + path + "' left out: " + why);
                }
            }
        }
    }
    for (const std::string& line : last.errors)
    {
        Log::Error(line);
    }
    // Returns a copy, so a caller may change its entries without touching the remembered ones.
    return last.entries;
}

} // namespace engine

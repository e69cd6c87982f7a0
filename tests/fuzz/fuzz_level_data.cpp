// Feeds arbitrary bytes to the level parser. A text it rejects must have
// produced exactly one error line; a text it accepts no line, but for one
// warning when it left a broken proof out; a record it accepts must write a
// valid JSON text that reads back to the same record, bit for bit, and
// writes again to the same bytes. Any broken promise aborts so the fuzzer
// keeps the input.
#include "engine/core/log.h"
#include "game/levels/level_data.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

int errorLines = 0;
int otherLines = 0;

bool SameBits(const engine::Vec3& a, const engine::Vec3& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

bool SameBits(const game::LevelData& a, const game::LevelData& b)
{
    if (a.backgroundId != b.backgroundId || a.background != b.background || a.objects.size() != b.objects.size() ||
        a.proof != b.proof)
    {
        return false;
    }
    for (std::size_t i = 0; i < a.objects.size(); ++i)
    {
        const game::LevelObjectData& x = a.objects[i];
        const game::LevelObjectData& y = b.objects[i];
        if (x.path != y.path || !SameBits(x.pos, y.pos) || !SameBits(x.rot, y.rot) || !SameBits(x.scale, y.scale) ||
            !SameBits(x.target, y.target) || x.movingMode != y.movingMode)
        {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Broken(const char* what, std::string_view text)
{
    std::fprintf(stderr, "fuzz_level_data: %s\n%.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool sinkInstalled = [] {
        engine::Log::SetSink([](engine::Log::Level level, std::string_view) {
            (level == engine::Log::Level::ERROR ? errorLines : otherLines) += 1;
        });
        return true;
    }();
    (void)sinkInstalled;
    errorLines = 0;
    otherLines = 0;

    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::optional<game::LevelData> first = game::LevelData::Create(source);
    if (!first)
    {
        if (errorLines != 1 || otherLines != 0)
        {
            Broken("a rejected text did not give exactly one error line", source);
        }
        return 0;
    }
    if (errorLines != 0 || otherLines > (first->proof ? 0 : 1))
    {
        Broken("an accepted text wrote log lines", source);
    }
    otherLines = 0;

    const std::string written = first->ToJsonString();
    if (otherLines != 0 || !nlohmann::json::accept(written))
    {
        Broken("writing a parsed record gave a warning or text that is not JSON", written);
    }
    std::optional<game::LevelData> second = game::LevelData::Create(written);
    if (!second)
    {
        Broken("the written text does not read back", written);
    }
    if (!SameBits(*first, *second))
    {
        Broken("the written text reads back to a different record", written);
    }
    if (second->ToJsonString() != written)
    {
        Broken("writing the record again gives other bytes", written);
    }
    return 0;
}

// Feeds arbitrary bytes along the whole way a level file takes into the game:
// the parser, the play scene built from the record, and 120 frames of play
// with a tap that starts the level and taps that jump. Whatever the bytes,
// nothing may abort (Box2D's asserts included) and the sanitizers must stay
// quiet; a text the parser refuses ends the input there.
#include "app/replay_runner.h"
#include "engine/core/log.h"
#include "game/levels/level_data.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Skipped objects and the like are logged by the thousand; only what breaks matters here.
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    // The tools' own temporary data dir holds the store of each play.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::optional<game::LevelData> record = game::LevelData::Create(source, nullptr);
    if (!record)
    {
        return 0;
    }
    Replay replay;
    replay.taps = {{1, 3}, {40, 44}, {80, 84}};
    ReplayOptions options;
    options.maxFrames = 120;
    ReplayOutcome outcome = PlayLevelRecord(*record, replay, options);
    if (outcome.result == ReplayOutcome::Result::NO_DATA_DIR)
    {
        // Not the level's doing: the fuzzer cannot go on without a place to play.
        std::abort();
    }
    return 0;
}

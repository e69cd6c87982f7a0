#pragma once
// A replay: the frames, counted from the play scene's first frame, at which
// finger 0 goes down and up. Stored as {"taps": [[down, up], ...]}: the
// shipped levels' replays, the tools' tap files, and the proof a level file
// carries that it can be won.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

struct Replay
{
    // Longest tap file read; a replay of an hour of tapping every second is about 30 KB.
    static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;
    // No tap goes down or up after an hour of play.
    static constexpr long MAX_FRAME = 60L * 60 * 60;

    struct Tap
    {
        long down = 0;
        long up = 0;
        bool operator==(const Tap&) const = default;
    };
    std::vector<Tap> taps;

    // Nothing, with the fault in `error`, for text that is not a replay. A
    // level text with a proof reads as the proof's taps.
    static std::optional<Replay> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToJsonString() const;
    // Why the taps are no replay (a negative or too late frame, a finger lifted
    // before it went down, taps out of order), or "" when they are one.
    std::string Fault() const;

    bool operator==(const Replay&) const = default;
};

} // namespace game

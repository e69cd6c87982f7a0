#pragma once
// A replay: the frames, counted from the play scene's first frame, at which
// finger 0 goes down and up. Stored as {"taps": [[down, up], ...]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Replay
{
    struct Tap
    {
        long down = 0;
        long up = 0;
    };
    std::vector<Tap> taps;

    // Nothing, with the fault in `error`, for text that is not a replay.
    static std::optional<Replay> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToJsonString() const;
};

/*
 * Turns the text of a tap list into a Replay and back. Parse refuses the whole text at the first
 * fault, so a Replay it returns has its taps in order and without overlap.
 */
#include "app/replay.h"

#include <nlohmann/json.hpp>

namespace
{
constexpr long MAX_FRAME = 60L * 60 * 60; // an hour of play
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<Replay> {
        if (error)
        {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
    {
        return fail("not a JSON object");
    }
    auto it = j.find("taps");
    if (it == j.end() || !it->is_array())
    {
        return fail("\"taps\" must be an array of [down, up] frame pairs");
    }
    Replay replay;
    // Starts below zero so that a first tap at frame 0 passes. After that each tap must go down
    // later than the last one came up: [5, 8] then [8, 10] is refused, [5, 8] then [9, 9] is
    // accepted.
    long last = -1;
    for (size_t i = 0; i < it->size(); ++i)
    {
        const auto& pair = (*it)[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
        {
            return fail("taps[" + std::to_string(i) + "] must be [down, up] whole frame numbers");
        }
        long down = pair[0].get<long>();
        long up = pair[1].get<long>();
        if (down <= last || up < down || down < 0 || up > MAX_FRAME)
        {
            return fail("taps[" + std::to_string(i) + "] must be in order, with up not before down");
        }
        replay.taps.push_back({down, up});
        last = up;
    }
    return replay;
}

std::string Replay::ToJsonString() const
{
    nlohmann::json taps = nlohmann::json::array();
    for (const Tap& t : this->taps)
    {
        taps.push_back({t.down, t.up});
    }
    // The JSON library reads a braced pair led by a string as a key and value, so this makes an
    // object, while the number pairs above stay arrays.
    return nlohmann::json{{"taps", taps}}.dump();
}

/*
 * Turns tap text into a checked Replay and a Replay back into text. Parse goes from the size limit
 * through JSON syntax and shape to the single numbers, then leaves the order of the taps to Fault,
 * so a Replay it returns has passed Fault. Every refusal leaves through one helper, and a fault in
 * a tap names it by its index, counted from 0. ToJsonString writes the form Parse reads but checks
 * nothing.
 */
#include "game/levels/replay.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace game
{
namespace
{
constexpr long MAX_FRAME = Replay::MAX_FRAME;

// A frame number, or nothing with the reason in `why`.
std::optional<long> Frame(const nlohmann::json& value, std::string& why)
{
    // The limit is tested in 64 bits before the cast, because long has only 32 bits on some
    // platforms and a huge frame could wrap into a valid one.
    if (value.is_number_unsigned())
    {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(MAX_FRAME))
        {
            why = "is past the limit of " + std::to_string(MAX_FRAME) + " frames (an hour of play)";
            return std::nullopt;
        }
        return static_cast<long>(value.get<std::uint64_t>());
    }
    // The parser stores numbers without a minus sign as unsigned, so zero is the only parsed value
    // that passes here.
    if (std::int64_t signedValue = value.get<std::int64_t>(); signedValue >= 0)
    {
        return static_cast<long>(signedValue); // "-0"
    }
    why = "has a negative frame number";
    return std::nullopt;
}
} // namespace

std::optional<Replay> Replay::Parse(std::string_view text, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<Replay> {
        if (error)
        {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (text.size() > MAX_TEXT_BYTES)
    {
        return fail("the text is larger than the limit of " + std::to_string(MAX_TEXT_BYTES) + " bytes");
    }
    // The last argument turns exceptions off: bad text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
    {
        return fail(text.empty() ? "the text is empty" : "not valid JSON");
    }
    if (!j.is_object())
    {
        return fail("not a JSON object");
    }
    // A top-level "taps" wins even when it is malformed; the proof is tried only when that member
    // is absent.
    const nlohmann::json* taps = j.contains("taps") ? &j["taps"] : nullptr;
    // A level file that carries its proof is a tap file too.
    if (!taps && j.contains("proof") && j["proof"].is_object() && j["proof"].contains("taps"))
    {
        taps = &j["proof"]["taps"];
    }
    if (!taps || !taps->is_array())
    {
        return fail("\"taps\" must be an array of [down, up] frame pairs");
    }
    Replay replay;
    for (size_t i = 0; i < taps->size(); ++i)
    {
        const auto& pair = (*taps)[i];
        const std::string name = "taps[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
        {
            return fail(name + " must be [down, up] whole frame numbers");
        }
        std::string why;
        // The second frame is read only after a good first one, so `why` keeps the reason of the
        // first failure.
        std::optional<long> down = Frame(pair[0], why);
        std::optional<long> up = down ? Frame(pair[1], why) : std::nullopt;
        if (!down || !up)
        {
            return fail(name + " " + why);
        }
        replay.taps.push_back({*down, *up});
    }
    if (std::string fault = replay.Fault(); !fault.empty())
    {
        return fail(fault);
    }
    return replay;
}

std::string Replay::Fault() const
{
    // Starting at -1 lets the first tap go down at frame 0.
    long last = -1;
    for (size_t i = 0; i < taps.size(); ++i)
    {
        const Tap& t = taps[i];
        const std::string name = "taps[" + std::to_string(i) + "]";
        if (t.down < 0 || t.up < 0)
        {
            return name + " has a negative frame number";
        }
        if (t.down > MAX_FRAME || t.up > MAX_FRAME)
        {
            return name + " is past the limit of " + std::to_string(MAX_FRAME) + " frames (an hour of play)";
        }
        if (t.up < t.down)
        {
            return name + " lifts the finger at frame " + std::to_string(t.up) + ", before it goes down at frame " +
                   std::to_string(t.down);
        }
        // Each tap must start after the last one ended: [5, 9] then [9, 12] is refused, [5, 9]
        // then [10, 10] is accepted.
        if (t.down <= last)
        {
            return name + " goes down at frame " + std::to_string(t.down) +
                   ", not after the tap before it ends at frame " + std::to_string(last);
        }
        last = t.up;
    }
    return {};
}

std::string Replay::ToJsonString() const
{
    nlohmann::json taps = nlohmann::json::array();
    for (const Tap& t : this->taps)
    {
        taps.push_back({t.down, t.up});
    }
    return nlohmann::json{{"taps", taps}}.dump();
}

} // namespace game

#pragma once
// The banner service's reply: a status text, an error code (0 is success),
// the link the banner opens when tapped and the address of its picture.
#include <optional>
#include <string>
#include <string_view>

namespace game
{

struct JsonBanner
{
    static constexpr int ERROR_SUCCESS = 0;

    std::string result;
    int error = ERROR_SUCCESS;
    std::string url_store;
    std::string content;

    // The reply's text read as a record, as a serialiser of plain records
    // reads it: members it lacks keep their defaults, others are ignored.
    // Nothing for text that is not one JSON object, or whose members have
    // other types (error a whole number, the rest texts).
    static std::optional<JsonBanner> Read(std::string_view text);
};

} // namespace game

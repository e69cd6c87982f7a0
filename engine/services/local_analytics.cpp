/*
 * Turns each screen view or event into a JSON object stamped with the frame count, then passes its
 * text to Append, the one place that touches the disk. Append opens the file anew for each report,
 * so no handle stays open between reports and the file can be renamed.
 */
#include "engine/services/local_analytics.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine
{
void LocalAnalytics::LogScreen(const std::string& name)
{
    nlohmann::json j = {{"kind", "screen"}, {"name", name}, {"frame", Time::frameCount()}};
    // The replace handler writes U+FFFD for invalid UTF-8 in a name, where the default one would
    // make dump throw.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::LogEvent(const std::string& category, const std::string& action,
                              const std::optional<std::string>& label)
{
    nlohmann::json j = {{"kind", "event"}, {"category", category}, {"action", action}, {"frame", Time::frameCount()}};
    if (label)
    {
        j["label"] = *label;
    }
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::Append(const std::string& line)
{
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // The 1 counts the newline. For a missing file file_size sets ec, so nothing is moved and the
    // open below creates it.
    if (!ec && size + line.size() + 1 > maxBytes_)
    {
        std::filesystem::path previous = file_;
        previous += ".1";
        std::filesystem::rename(file_, previous, ec);
        if (ec)
        {
            // Never let it grow on: start it again instead.
            std::filesystem::remove(file_, ec);
        }
    }
    std::ofstream out(file_, std::ios::app);
    out << line << '\n';
    if (!out && !reportedFailure_)
    {
        // Reports are for us, not the player: note the failure once and go on.
        reportedFailure_ = true;
        Log::Warning("Cannot write analytics to " + file_.string());
    }
}

} // namespace engine

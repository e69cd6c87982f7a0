#include "engine/services/local_analytics.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine
{
namespace
{
AnalyticsService*& CurrentSlot()
{
    static AnalyticsService* current = nullptr;
    return current;
}
} // namespace

AnalyticsService* AnalyticsService::Current()
{
    return CurrentSlot();
}

void AnalyticsService::SetCurrent(AnalyticsService* service)
{
    CurrentSlot() = service;
}

void LocalAnalytics::LogScreen(const std::string& name)
{
    nlohmann::json j = {{"kind", "screen"}, {"name", name}, {"frame", Time::frameCount()}};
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

#pragma once
// The analytics client: screen views by name, and events with a category,
// an action and an optional label. It is a service of the run
// (Runtime::services()); none means every report is skipped.
#include <optional>
#include <string>

namespace engine
{

class AnalyticsService
{
  public:
    virtual ~AnalyticsService() = default;
    virtual void LogScreen(const std::string& name) = 0;
    virtual void LogEvent(const std::string& category, const std::string& action,
                          const std::optional<std::string>& label) = 0;
};

} // namespace engine

#pragma once
// Analytics kept on this machine: each report is appended as one JSON line
// to a file in the data dir, for the team to read.
#include "engine/services/analytics.h"

#include <filesystem>

namespace engine
{

class LocalAnalytics : public AnalyticsService
{
  public:
    explicit LocalAnalytics(std::filesystem::path file) : file_(std::move(file))
    {
    }
    void LogScreen(const std::string& name) override;
    void LogEvent(const std::string& category, const std::string& action,
                  const std::optional<std::string>& label) override;

  private:
    void Append(const std::string& line);
    std::filesystem::path file_;
    bool reportedFailure_ = false;
};

} // namespace engine

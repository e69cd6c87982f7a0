#pragma once
// Analytics kept on this machine: each report is appended as one JSON line
// to a file in the data dir, for the team to read. The file is kept under
// a bound: a report that would take it past maxBytes first moves it to
// "<file>.1" (replacing the one there), so the two hold the latest reports
// and never more than twice the bound.
#include "engine/services/analytics.h"

#include <cstdint>
#include <filesystem>

namespace engine
{

class LocalAnalytics : public AnalyticsService
{
  public:
    // About 5,000 reports (a report is some 100 bytes).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 512u * 1024u;

    explicit LocalAnalytics(std::filesystem::path file, std::uintmax_t maxBytes = MAX_FILE_BYTES)
        : file_(std::move(file)), maxBytes_(maxBytes)
    {
    }
    void LogScreen(const std::string& name) override;
    void LogEvent(const std::string& category, const std::string& action,
                  const std::optional<std::string>& label) override;

  private:
    void Append(const std::string& line);
    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    bool reportedFailure_ = false;
};

} // namespace engine

#pragma once
// Advertising and analytics services that record every call, for tests.
#include "engine/services/advertising.h"
#include "engine/services/analytics.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support
{

class RecordingAdvertising : public engine::AdvertisingService
{
  public:
    struct Banner
    {
        std::string unitId;
        Size size;
        Position position;
        int loads = 0;
        bool visible = false;
    };
    struct Interstitial
    {
        std::string unitId;
        std::function<void()> onClosed;
        int loads = 0;
        bool loaded = false;
        bool showing = false;
    };

    // Whether load requests succeed (an interstitial then reports loaded).
    bool loadsSucceed = true;
    std::vector<std::string> calls; // "Initialize appId", "ShowInterstitial 0", ...
    std::vector<Banner> banners;
    std::vector<Interstitial> interstitials;
    int interstitialsShown = 0;

    void Initialize(const std::string& appId) override;
    Handle CreateBanner(const std::string& unitId, Size size, Position position) override;
    void LoadBanner(Handle banner) override;
    void ShowBanner(Handle banner) override;
    void HideBanner(Handle banner) override;
    Handle CreateInterstitial(const std::string& unitId, std::function<void()> onClosed) override;
    void LoadInterstitial(Handle interstitial) override;
    bool IsInterstitialLoaded(Handle interstitial) const override;
    void ShowInterstitial(Handle interstitial) override;

    // The player closes the interstitial on screen.
    void CloseShowingInterstitial();
    int Count(const std::string& call) const;
};

class RecordingAnalytics : public engine::AnalyticsService
{
  public:
    struct Report
    {
        std::string kind; // "screen" or "event"
        std::string nameOrCategory;
        std::string action;
        std::optional<std::string> label;
    };
    std::vector<Report> reports;

    void LogScreen(const std::string& name) override
    {
        reports.push_back({"screen", name, "", std::nullopt});
    }
    void LogEvent(const std::string& category, const std::string& action,
                  const std::optional<std::string>& label) override
    {
        reports.push_back({"event", category, action, label});
    }
};

} // namespace testing_support

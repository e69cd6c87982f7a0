#pragma once
// Test doubles of the run's services: advertising and analytics that record every call, and an HTTP client
// that answers from the test.
#include "engine/net/http_client.h"
#include "engine/services/advertising.h"
#include "engine/services/analytics.h"

#include <functional>
#include <map>
#include <memory>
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

// Answers requests from the test, never from the network. A request for a URL in `replies` is answered at the
// next Poll (the run's network step, once a frame); any other waits until the test calls Respond.
class FakeHttpClient : public engine::HttpClient
{
  public:
    std::map<std::string, engine::HttpResponse> replies;

    engine::HttpRequest Get(const std::string& url, Handler handler) override;
    void Poll() override;

    // Every waiting request for `url` gets `response` at the next Poll.
    void Respond(const std::string& url, const engine::HttpResponse& response);
    // Every URL asked for, in order.
    const std::vector<std::string>& requested() const
    {
        return requested_;
    }
    // Requests neither answered nor cancelled.
    int waiting() const;

  private:
    struct Waiting
    {
        std::string url;
        Handler handler;
        std::shared_ptr<engine::HttpRequest::State> state;
        std::optional<engine::HttpResponse> reply;
    };
    std::vector<Waiting> waiting_;
    std::vector<std::string> requested_;
};

} // namespace testing_support

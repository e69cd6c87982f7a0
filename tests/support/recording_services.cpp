/*
 * Stands in for the advertising and HTTP services with in-memory state that a test can read and
 * steer. An ad handle is the index of its banner or interstitial, so entries are added and never
 * removed, and a handle never given out makes vector::at throw. For HTTP, Get queues a request, a
 * canned reply or Respond attaches the answer, and only Poll runs the handlers.
 */
#include "tests/support/recording_services.h"

#include <algorithm>

namespace testing_support
{

void RecordingAdvertising::Initialize(const std::string& appId)
{
    calls.push_back("Initialize " + appId);
}

engine::AdvertisingService::Handle RecordingAdvertising::CreateBanner(const std::string& unitId, Size size,
                                                                      Position position)
{
    banners.push_back({unitId, size, position, 0, false});
    calls.push_back("CreateBanner " + unitId);
    return static_cast<Handle>(banners.size() - 1);
}

void RecordingAdvertising::LoadBanner(Handle banner)
{
    calls.push_back("LoadBanner " + std::to_string(banner));
    Banner& b = banners.at(static_cast<size_t>(banner));
    ++b.loads;
    // A successful load shows the banner without ShowBanner; a failed one leaves a visible banner
    // as it was.
    b.visible = b.visible || loadsSucceed;
}

void RecordingAdvertising::ShowBanner(Handle banner)
{
    calls.push_back("ShowBanner " + std::to_string(banner));
    banners.at(static_cast<size_t>(banner)).visible = true;
}

void RecordingAdvertising::HideBanner(Handle banner)
{
    calls.push_back("HideBanner " + std::to_string(banner));
    banners.at(static_cast<size_t>(banner)).visible = false;
}

engine::AdvertisingService::Handle RecordingAdvertising::CreateInterstitial(const std::string& unitId,
                                                                            std::function<void()> onClosed)
{
    interstitials.push_back({unitId, std::move(onClosed), 0, false, false});
    calls.push_back("CreateInterstitial " + unitId);
    return static_cast<Handle>(interstitials.size() - 1);
}

void RecordingAdvertising::LoadInterstitial(Handle interstitial)
{
    calls.push_back("LoadInterstitial " + std::to_string(interstitial));
    Interstitial& i = interstitials.at(static_cast<size_t>(interstitial));
    ++i.loads;
    // Unlike a banner, a failed reload takes away an earlier success.
    i.loaded = loadsSucceed;
}

bool RecordingAdvertising::IsInterstitialLoaded(Handle interstitial) const
{
    const Interstitial& i = interstitials.at(static_cast<size_t>(interstitial));
    return i.loaded && !i.showing;
}

void RecordingAdvertising::ShowInterstitial(Handle interstitial)
{
    calls.push_back("ShowInterstitial " + std::to_string(interstitial));
    Interstitial& i = interstitials.at(static_cast<size_t>(interstitial));
    // The call is logged above even when nothing can be shown; interstitialsShown counts only the
    // ones that really opened.
    if (i.loaded && !i.showing)
    {
        i.showing = true;
        ++interstitialsShown;
    }
}

void RecordingAdvertising::CloseShowingInterstitial()
{
    for (auto& i : interstitials)
    {
        if (i.showing)
        {
            i.showing = false;
            i.loaded = false;
            // Copied, because the callback may create another interstitial and so move the
            // vector's storage. The flags are cleared first, so the callback can load this one
            // again, and the loop is left straight after.
            auto closed = i.onClosed;
            if (closed)
            {
                closed();
            }
            return;
        }
    }
}

// Compares whole entries, so the argument is part of the match: "ShowInterstitial 0", not
// "ShowInterstitial".
int RecordingAdvertising::Count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

engine::HttpRequest FakeHttpClient::Get(const std::string& url, Handler handler)
{
    requested_.push_back(url);
    auto state = std::make_shared<engine::HttpRequest::State>();
    Waiting w{url, std::move(handler), state, std::nullopt};
    if (auto it = replies.find(url); it != replies.end())
    {
        w.reply = it->second;
    }
    waiting_.push_back(std::move(w));
    return engine::HttpRequest(state);
}

void FakeHttpClient::Respond(const std::string& url, const engine::HttpResponse& response)
{
    for (Waiting& w : waiting_)
    {
        // The first reply stays; a second Respond before the next Poll does not replace it.
        if (w.url == url && !w.reply)
        {
            w.reply = response;
        }
    }
}

void FakeHttpClient::Poll()
{
    // Taken out first: a handler may start new requests (they wait for the next Poll).
    std::vector<Waiting> answered;
    for (Waiting& w : waiting_)
    {
        if (w.reply && !w.state->cancelled)
        {
            answered.push_back(std::move(w));
            // Marks the entry as taken, so the erase below drops it together with the cancelled
            // ones.
            w.state = nullptr;
        }
    }
    std::erase_if(waiting_, [](const Waiting& w) { return !w.state || w.state->cancelled; });
    for (Waiting& w : answered)
    {
        // Checked again, since an earlier handler of this batch may have cancelled this request.
        if (!w.state->cancelled)
        {
            w.state->finished = true;
            w.handler(*w.reply);
        }
    }
}

int FakeHttpClient::waiting() const
{
    return static_cast<int>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return !w.state->cancelled; }));
}

} // namespace testing_support

#pragma once
// The advertising service the game shows adverts through: banner views
// (standard or screen-wide, top or bottom) and interstitials with a closed
// notification. There is no advertising network here: the local service
// keeps placeholder adverts that the game draws, and tests install a
// recording one. It is a service of the run (Runtime::services()); none means no adverts.
#include <functional>
#include <string>

namespace engine
{

class AdvertisingService
{
  public:
    enum class Size
    {
        STANDARD,
        SCREEN_WIDE
    };
    enum class Position
    {
        TOP,
        BOTTOM
    };
    using Handle = int;

    virtual ~AdvertisingService() = default;

    virtual void Initialize(const std::string& appId) = 0;

    virtual Handle CreateBanner(const std::string& unitId, Size size, Position position) = 0;
    // Loads an empty request (no targeting) into the banner; a loaded banner is on screen unless hidden.
    virtual void LoadBanner(Handle banner) = 0;
    virtual void ShowBanner(Handle banner) = 0;
    virtual void HideBanner(Handle banner) = 0;

    virtual Handle CreateInterstitial(const std::string& unitId, std::function<void()> onClosed) = 0;
    virtual void LoadInterstitial(Handle interstitial) = 0;
    virtual bool IsInterstitialLoaded(Handle interstitial) const = 0;
    virtual void ShowInterstitial(Handle interstitial) = 0;
};

} // namespace engine

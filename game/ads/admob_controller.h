#pragma once
// The one place that talks to the advertising service: a standard banner
// at the top that stays up (but for the level editor, whose tools it would
// cover), a screen-wide banner at the bottom shown only on
// request and hidden on every scene change, and an interstitial shown at a
// game over and replaced by a fresh one each time the player closes it.
// Created once per run by whichever scene controller needs it first; it
// survives scene changes.
#include "engine/core/behaviour.h"
#include "engine/services/advertising.h"

#include <string>

namespace game
{

class AdmobController : public engine::Behaviour
{
  public:
    static inline AdmobController* instance = nullptr;

    // Advertising account values, fixed at build time.
    std::string appId;
    static const std::string NATIVE_BANNER_ID;
    static const std::string INTER_ID;
    std::string TOP_BANNER_ID;

    // Makes the controller (on a new object "Admob") unless it exists.
    static void CreateInstance();

    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    // The standard banner at the top (once it exists).
    void ShowTopBanner(bool isShow);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RequestNativeBanner();
    void RequestInterstitial();
    void RequestBanner();
    void Interstitial_OnAdClosed();

    using Handle = engine::AdvertisingService::Handle;
    static constexpr Handle NONE = -1;
    Handle interstitial = NONE;
    Handle NativeBannerView = NONE;
    Handle bannerView = NONE;
};

} // namespace game

/*
 * Requests two banners and an interstitial from the advertising service and shows or hides them
 * through the handles it got back. CreateInstance makes the shared object; OnCreate fills in the
 * ids and requests the bottom banner and the interstitial, and Start initializes the service and
 * requests the top banner. Without a service the handles stay NONE and the calls do nothing.
 */
#include "game/ads/admob_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace game
{
namespace
{
using Ads = engine::AdvertisingService;

Ads* AdsOf(const AdmobController& controller)
{
    return engine::ServiceOf<Ads>(controller);
}
} // namespace

const std::string AdmobController::NATIVE_BANNER_ID = QUARRAPIN_AD_BOTTOM_BANNER_ID;
const std::string AdmobController::INTER_ID = QUARRAPIN_AD_INTERSTITIAL_ID;

void AdmobController::CreateInstance()
{
    if (instance)
    {
        return;
    }
    engine::GameObject& o = engine::Runtime::Current().CreateObject("Admob");
    instance = &o.AddComponent<AdmobController>();
}

void AdmobController::OnCreate()
{
    appId = QUARRAPIN_AD_APP_ID;
    TOP_BANNER_ID = QUARRAPIN_AD_TOP_BANNER_ID;
    gameObject().runtime().KeepAcrossScenes(gameObject());
    RequestNativeBanner();
    RequestInterstitial();
}

void AdmobController::Start()
{
    if (Ads* ads = AdsOf(*this))
    {
        ads->Initialize(appId);
    }
    RequestBanner();
}

void AdmobController::OnDestroy()
{
    if (instance == this)
    {
        // Cleared only by the component it points to, so destroying another one leaves the shared
        // pointer alone. Once cleared, CreateInstance can make a new controller.
        instance = nullptr;
    }
}

void AdmobController::RequestNativeBanner()
{
    if (Ads* ads = AdsOf(*this))
    {
        NativeBannerView = ads->CreateBanner(NATIVE_BANNER_ID, Ads::Size::SCREEN_WIDE, Ads::Position::BOTTOM);
        ads->LoadBanner(NativeBannerView);
        // Requested early but kept hidden, so ShowBanner later only has to reveal it.
        ads->HideBanner(NativeBannerView);
    }
}

void AdmobController::RequestInterstitial()
{
    if (Ads* ads = AdsOf(*this))
    {
        interstitial = ads->CreateInterstitial(INTER_ID, [this] { Interstitial_OnAdClosed(); });
        ads->LoadInterstitial(interstitial);
    }
}

void AdmobController::RequestBanner()
{
    if (Ads* ads = AdsOf(*this))
    {
        bannerView = ads->CreateBanner(TOP_BANNER_ID, Ads::Size::STANDARD, Ads::Position::TOP);
        ads->LoadBanner(bannerView);
    }
}

void AdmobController::Interstitial_OnAdClosed()
{
    // Replaces the handle of the closed advert with that of a new one, which starts loading for
    // the next ShowInterstitial.
    RequestInterstitial();
}

void AdmobController::ShowInterstitial()
{
    Ads* ads = AdsOf(*this);
    // An advert that has not finished loading is skipped, not shown later; the caller is not told.
    if (ads && interstitial != NONE && ads->IsInterstitialLoaded(interstitial))
    {
        ads->ShowInterstitial(interstitial);
    }
}

void AdmobController::ShowBanner()
{
    if (Ads* ads = AdsOf(*this); ads && NativeBannerView != NONE)
    {
        ads->ShowBanner(NativeBannerView);
    }
}

void AdmobController::ShowTopBanner(bool isShow)
{
    Ads* ads = AdsOf(*this);
    if (!ads || bannerView == NONE)
    {
        return;
    }
    if (isShow)
    {
        ads->ShowBanner(bannerView);
    }
    else
    {
        ads->HideBanner(bannerView);
    }
}

void AdmobController::HideBanner()
{
    if (Ads* ads = AdsOf(*this); ads && NativeBannerView != NONE)
    {
        ads->HideBanner(NativeBannerView);
    }
}

} // namespace game

#pragma once
// Placeholder adverts kept on this machine: banners load at once and show
// a labelled panel, an interstitial loads at once, covers the screen when
// shown and raises its closed event when the player closes it. The UI
// draws what VisibleBanners and showingInterstitial report.
#include "engine/services/advertising.h"

#include <string>
#include <vector>

namespace engine
{

class LocalAdvertising : public AdvertisingService
{
  public:
    struct Banner
    {
        std::string unitId;
        Size size = Size::STANDARD;
        Position position = Position::TOP;
        bool loaded = false;
        bool hidden = false;
    };
    struct Interstitial
    {
        std::string unitId;
        std::function<void()> onClosed;
        bool loaded = false;
        bool showing = false;
    };

    void Initialize(const std::string& appId) override;
    Handle CreateBanner(const std::string& unitId, Size size, Position position) override;
    void LoadBanner(Handle banner) override;
    void ShowBanner(Handle banner) override;
    void HideBanner(Handle banner) override;
    Handle CreateInterstitial(const std::string& unitId, std::function<void()> onClosed) override;
    void LoadInterstitial(Handle interstitial) override;
    bool IsInterstitialLoaded(Handle interstitial) const override;
    void ShowInterstitial(Handle interstitial) override;

    // Banners on screen now: loaded and not hidden.
    std::vector<const Banner*> VisibleBanners() const;
    // The interstitial on screen, or nullptr.
    const Interstitial* showingInterstitial() const;
    // The player closed the interstitial on screen (its close button).
    void CloseInterstitial();
    const std::string& appId() const
    {
        return appId_;
    }

  private:
    Banner* FindBanner(Handle h);
    Interstitial* FindInterstitial(Handle h);

    std::string appId_;
    std::vector<Banner> banners_;
    std::vector<Interstitial> interstitials_;
};

} // namespace engine

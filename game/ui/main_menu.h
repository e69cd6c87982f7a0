#pragma once
// The controller of the main menu, the first screen: the player's progress
// and gems, the gem machine (a free gem an hour, up to five), the short
// tutorial of a first visit (take the free gems, then open the shop), Play
// (the highest level reached), the map, the shop, the sound switch and the
// bottom banner advert; on some visits it fetches a promotional banner
// from the banner service and shows it.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/store/clock.h"
#include "game/ui/gem_machine.h"
#include "game/ui/json_banner.h"

#include <string>

namespace engine
{
class AudioSource;
class GameObject;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class BannerDialog;
class Dialog;
class GUIAnimationEvent;
class Tab;
class Toast;

class MainMenu : public engine::Behaviour
{
  public:
    using JsonBanner = game::JsonBanner;

    // The menu of the loaded main-menu scene; the shop reaches it through this.
    static inline MainMenu* instance = nullptr;
    // The menu tutorial is running; set from the stored flag whenever a menu is created.
    static inline bool isShowTutorial = false;

    // The banner service: its base address (scheme and host, a build
    // setting; empty: no banner is ever asked for) and the share of visits,
    // in percent, that ask for a banner.
    static const std::string BANNER_BASE_URL;
    static constexpr int BANNER_CHANCE = 30;
    static std::string bannerBaseUrl;
    static inline int bannerChance = BANNER_CHANCE;
    // Limits on what the banner service hands over: the reply's text, and
    // each side of the picture it names.
    static constexpr size_t MAX_REPLY_BYTES = 2 * 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = 2048;
    // The resource path the downloaded picture is shown under.
    static constexpr const char* BANNER_SPRITE = "Banner/Picture";

    // Scene configuration.
    engine::Ref<engine::UiText> level;           // "Level {0}"
    engine::Ref<engine::UiText> gemMachineText;  // the machine's offer or countdown
    engine::Ref<engine::UiText> gemText;         // the gem count
    engine::Ref<engine::GameObject> gemImage;    // says the gems are ready
    engine::Ref<GUIAnimationEvent> takeGemEvent; // the animated reminder to take the gems
    engine::Ref<engine::GameObject> openShopReminder;
    // Says a level reached is not built yet.
    engine::Ref<Toast> toast;
    engine::Ref<BannerDialog> banner;
    engine::Ref<engine::AudioSource> sfx;
    engine::Ref<engine::AudioSource> bgm;
    std::string purchaseSFX;
    engine::Ref<Dialog> shopDialog;
    engine::Ref<Tab> gemTab;
    // Further configuration: the gems taken from the machine ring out; the
    // shop shows the gem count too; the sound switch shows its state.
    std::string gemSFX;
    engine::Ref<engine::UiText> shopGemText;
    engine::Ref<engine::UiImage> soundIcon;
    std::string soundOnSprite;
    std::string soundOffSprite;

    static constexpr int maxGems = GemMachine::MAX_GEMS;

    // Bound to the menu's controls.
    void StartGame();
    void MapSelect();
    void TakeGem();
    void OpenShop();
    void ToggleSound();
    void ShowAdmobBanner(bool isShow);
    // The click of every control, from the menu's own sound source.
    void PlayButtonSFX();

    // Also called by the shop.
    void OpenGemTab();
    void UpdateGemText();
    void PlayPurchasedSFX();

    // The machine as the menu last read it.
    bool IsGemReady() const
    {
        return gemReady;
    }
    int GemCount() const
    {
        return gemCount;
    }
    const GemMachine::Reading& machine() const
    {
        return reading;
    }
    engine::LocalDateTime TargetTime() const
    {
        return targetTime;
    }
    // The banner routine has not ended yet.
    bool IsBannerLoading() const
    {
        return bannerLoading;
    }
    // The banner service's address: the base followed by its path and query.
    static std::string BannerUrl();

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowBanner();
    engine::Routine LoadBannerFromUrl();
    std::string GetGemText();
    void TakeGemRemind();
    void ApplySound();

    engine::LocalDateTime targetTime;
    bool gemReady = false;
    bool remindGem = true;
    int gemCount = 0;
    GemMachine::Reading reading;
    bool bannerLoading = false;
};

} // namespace game

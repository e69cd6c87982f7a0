#pragma once
// Names of every key the game keeps in the key-value store, and the encoding of stored on/off flags.
// Per-level and per-character keys are the prefix followed by the number in plain decimal
// ("star_at_level_12", "PurchasedPlayer2").

namespace game
{

class Strings
{
  public:
    static constexpr const char* DIAMONDS = "Diamonds";
    static constexpr const char* LIVES = "Lives";
    static constexpr const char* CURRENT_LEVEL = "canPlayLevel";
    static constexpr const char* STARS_LEVEL = "star_at_level_";
    static constexpr const char* TARGET_TIME = "TargetTime";
    static constexpr const char* SELECTED_PLAYER = "SelectedPlayer";
    static constexpr const char* PURCHASED_PLAYER = "PurchasedPlayer";
    static constexpr const char* SETTING_SHOW_INFO = "SettingShowInfo";
    static constexpr const char* SETTING_SOUNDS = "SettingSound";
    static constexpr const char* SHOW_GAME_TUTORIAL = "GameplayTutorial";
    static constexpr const char* SHOW_MENU_TUTORIAL = "MenuTutorial";
    static constexpr const char* MAP_POSITION = "MapPosition";

    // The banner service: the success value of a reply's "result" (not tested), and the path and query
    // that follow its configured base address.
    static constexpr const char* BANNER_SUCCESS = "SUCCESS";
    static constexpr const char* BANNER_PATH = "orvelservices?method=getAdsApp&device=google_play&name_app=quarrapin";

    // Stored flags: 0 is on (shown, owned, still to show), 1 is off, so a missing flag reads as on.
    static constexpr int ON = 0;
    static constexpr int OFF = 1;
};

} // namespace game

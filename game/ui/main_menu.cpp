/*
 * Drives the first screen from stored progress and a per-frame reading of the gem machine.
 * OnCreate registers the menu and settles whether the tutorial runs; Start then loads the target
 * time, on which later readings depend. Update calls GetGemText, which refreshes the readiness and
 * count that TakeGem, StartGame and MapSelect rely on, and the reading the shop's gem tab shows.
 * isShowTutorial is static, while remindGem belongs to one menu and is shared by its Play and map
 * buttons.
 */
#include "game/ui/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/admob_controller.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/dialog.h"
#include "game/ui/gui_animation_event.h"
#include "game/ui/tab.h"
#include "game/ui/toast.h"

namespace game
{
namespace
{
// Readings and new targets both take the time from here, so they agree; the system clock serves
// when no Clock service is found.
engine::LocalDateTime Now(const MainMenu& menu)
{
    const engine::Clock* clock = engine::ServiceOf<engine::Clock>(menu);
    return clock ? clock->Now() : engine::SystemClock().Now();
}

void SetShown(engine::GameObject* object, bool shown)
{
    if (object)
    {
        object->SetActive(shown);
    }
}
} // namespace

void MainMenu::OnCreate()
{
    instance = this;
    // The tutorial runs on the first visit of the menu after installation only.
    engine::KeyValueStore* store = engine::ServiceOf<engine::KeyValueStore>(*this);
    // Read before the write below: a missing flag counts as 0 and starts the tutorial, and storing
    // 1 at once ends it for later visits even if the player leaves midway.
    isShowTutorial = (store ? store->GetInt(Strings::SHOW_MENU_TUTORIAL, 0) : 0) == 0;
    if (store)
    {
        store->SetInt(Strings::SHOW_MENU_TUTORIAL, 1);
    }
    ShowBanner();
    AdmobController::CreateInstance();
}

void MainMenu::OnDestroy()
{
    // Another menu may have registered itself since; its pointer must stay.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void MainMenu::Start()
{
    if (auto* t = level.get())
    {
        t->text = "Level " + LevelManager::LevelToString(Attributes::highest_level());
    }
    targetTime = Attributes::diamonMachineTime();
    // A first value, true only once the target has passed; Update replaces it with the machine's
    // rule. The image is hidden here when not ready, because GetGemText only ever shows it.
    gemReady = targetTime.SecondsSince(Now(*this)) < 0;
    SetShown(gemImage.get(), gemReady);
    UpdateGemText();
    if (Attributes::soundOn())
    {
        if (auto* music = bgm.get())
        {
            music->Play();
        }
    }
    if (isShowTutorial)
    {
        TakeGemRemind();
    }
    ApplySound();
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
    {
        analytics->LogScreen(Scenes::MAIN_MENU);
    }
}

void MainMenu::Update()
{
    // Called even without a text to fill, since it also refreshes reading, gemReady and gemCount.
    std::string text = GetGemText();
    if (auto* t = gemMachineText.get())
    {
        t->text = std::move(text);
    }
}

std::string MainMenu::GetGemText()
{
    reading = GemMachine::Read(targetTime, Now(*this));
    gemReady = reading.ready;
    gemCount = reading.count;
    if (gemReady)
    {
        SetShown(gemImage.get(), true);
    }
    return reading.Text();
}

void MainMenu::TakeGem()
{
    // The offer as it stands now, not as the last frame read it.
    GetGemText();
    if (!gemReady)
    {
        return;
    }
    // With 2:30:00 left the count is 5 - 2 - 1 = 2, so the stored target moves two hours on and
    // 4:30:00 remains, no longer ready.
    engine::LocalDateTime next = GemMachine::NextTarget(gemCount, Attributes::diamonMachineTime(), Now(*this));
    int taken = gemCount;
    // The gems and the machine's new target are kept together or not at all
    // (a store that cannot keep them says so on screen; the offer stays).
    if (!Attributes::Atomically([&] {
            Attributes::diamonMachineTime(next);
            Attributes::gems(Attributes::gems() + taken);
        }))
    {
        return;
    }
    gemReady = false;
    SetShown(gemImage.get(), false);
    // GetGemText reads this member, not the stored time; left old, the next frame would offer the
    // same gems again.
    targetTime = next;
    UpdateGemText();
    if (Attributes::soundOn() && !gemSFX.empty())
    {
        if (auto* s = sfx.get())
        {
            s->PlayOneShot(gemSFX);
        }
    }
    if (isShowTutorial)
    {
        if (auto* remind = takeGemEvent.get())
        {
            remind->gameObject().SetActive(false);
        }
        SetShown(openShopReminder.get(), true);
    }
}

void MainMenu::TakeGemRemind()
{
    GUIAnimationEvent* remind = takeGemEvent.get();
    if (!remind)
    {
        return;
    }
    // During the tutorial TakeGem hides the reminder instead. The captured pointer is the very
    // object that holds the action.
    if (!isShowTutorial)
    {
        // Outside the tutorial the reminder goes away when its animation ends.
        remind->onCloseEvt = [remind] { remind->gameObject().SetActive(false); };
    }
    remind->gameObject().SetActive(true);
}

void MainMenu::StartGame()
{
    engine::Log::Info(std::string("Show tuts") + (isShowTutorial ? "True" : "False"));
    if (gemReady && remindGem)
    {
        // Once a visit: the first press only points at the free gems.
        remindGem = false;
        TakeGemRemind();
        return;
    }
    // Without a gem the shop opens at its gem tab. OpenShop must run before isShowTutorial is
    // cleared below, as it uses the flag to hide the shop reminder.
    if (Attributes::gems() < 1)
    {
        OpenShop();
        OpenGemTab();
    }
    else if (!LevelList::Text(Attributes::highest_level()))
    {
        // Reached, but not built yet (levels are still being made): say so, as the map's chests do.
        if (Toast* t = toast.get())
        {
            t->Show("Level " + LevelManager::LevelToString(Attributes::highest_level()) + " is coming soon!");
        }
    }
    else
    {
        LevelManager::PlayLevel(Attributes::highest_level());
    }
    isShowTutorial = false;
}

void MainMenu::MapSelect()
{
    // remindGem is shared with StartGame, so one reminder from either button lets later presses of
    // both through.
    if (gemReady && remindGem)
    {
        remindGem = false;
        TakeGemRemind();
        return;
    }
    isShowTutorial = false;
    Scenes::Load(Scenes::MAP_SCENE);
}

void MainMenu::OpenShop()
{
    if (auto* shop = shopDialog.get())
    {
        shop->Open();
    }
    // Opening the shop ends the tutorial, so the reminder TakeGem showed goes away.
    if (isShowTutorial)
    {
        OpenGemTab();
        SetShown(openShopReminder.get(), false);
        isShowTutorial = false;
    }
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
    {
        analytics->LogEvent(Scenes::MAIN_MENU, "OpenShop", "Open Shop");
    }
}

void MainMenu::OpenGemTab()
{
    if (auto* tab = gemTab.get())
    {
        tab->Active();
    }
}

void MainMenu::UpdateGemText()
{
    std::string gems = std::to_string(Attributes::gems());
    if (auto* t = gemText.get())
    {
        t->text = gems;
    }
    if (auto* t = shopGemText.get())
    {
        t->text = gems;
    }
}

void MainMenu::PlayPurchasedSFX()
{
    if (!Attributes::soundOn())
    {
        return;
    }
    if (auto* s = sfx.get())
    {
        s->PlayOneShot(purchaseSFX);
    }
}

void MainMenu::PlayButtonSFX()
{
    if (!Attributes::soundOn())
    {
        return;
    }
    if (auto* click = gameObject().GetComponent<engine::AudioSource>())
    {
        click->Play();
    }
}

void MainMenu::ShowAdmobBanner(bool isShow)
{
    if (AdmobController* ads = AdmobController::instance)
    {
        if (isShow)
        {
            ads->ShowBanner();
        }
        else
        {
            ads->HideBanner();
        }
    }
}

void MainMenu::ToggleSound()
{
    Attributes::soundOn(!Attributes::soundOn());
    // ApplySound mutes rather than stops, so music is started only if not already playing, as when
    // Start skipped it with sound off.
    if (auto* music = bgm.get(); music && Attributes::soundOn() && !music->isPlaying())
    {
        music->Play();
    }
    ApplySound();
}

void MainMenu::ApplySound()
{
    bool on = Attributes::soundOn();
    // The last is the menu's own click source, which PlayButtonSFX plays; each may be missing.
    for (engine::AudioSource* source : {bgm.get(), sfx.get(), gameObject().GetComponent<engine::AudioSource>()})
    {
        if (source)
        {
            source->SetMute(!on);
        }
    }
    if (auto* icon = soundIcon.get())
    {
        icon->sprite = on ? soundOnSprite : soundOffSprite;
    }
}

} // namespace game

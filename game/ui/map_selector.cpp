/*
 * Runs the map screen's sound, its exit and the sequence that unlocks a door. Doors reach it
 * through the static instance, which OnCreate sets and the doors read in their own Start.
 * UnlockLevel raises isUnlocking and hands the door's unlock step to the scroll controller, and
 * EndUnlocking lowers the flag when the sequence ends on the map.
 */
#include "game/ui/map_selector.h"

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/services/analytics.h"
#include "engine/ui/ui_image.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/ui/pyramid_door.h"
#include "game/ui/scroll_controller.h"
#include "game/ui/toast.h"

namespace game
{

void MapSelector::OnCreate()
{
    instance = this;
}

void MapSelector::OnDestroy()
{
    // Clears the pointer only while it still names this object, so a map registered later keeps
    // its place.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void MapSelector::Start()
{
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(*this))
    {
        analytics->LogScreen("MapSelector");
    }
    ShowSoundState();
}

void MapSelector::ShowSoundState()
{
    const bool on = Attributes::soundOn();
    if (engine::AudioSource* s = sfx.get())
    {
        s->SetMute(!on);
    }
    if (engine::AudioSource* m = music.get())
    {
        m->SetMute(!on);
    }
    if (engine::UiImage* icon = soundIcon.get())
    {
        icon->sprite = on ? soundOnSprite : soundOffSprite;
    }
}

void MapSelector::UnlockLevel(PyramidDoor& door, int level)
{
    // Levels below 2 return before isUnlocking is set, so they leave the doors and the back
    // control usable.
    if (level < 2)
    {
        return;
    }
    isUnlocking = true;
    ScrollController* scroll = scrollController.get();
    // The step may run many frames later, when the glide ends, so it holds a Ref and checks it
    // instead of keeping a bare pointer to the door.
    engine::Ref<PyramidDoor> unlocked(&door);
    auto unlock = [unlocked] {
        if (PyramidDoor* d = unlocked.get())
        {
            d->Unlock();
        }
    };
    if (scroll)
    {
        scroll->ScrollTo(unlock);
    }
    else
    {
        unlock();
    }
}

void MapSelector::EndUnlocking()
{
    isUnlocking = false;
}

void MapSelector::PlayDoorSFX()
{
    engine::AudioSource* s = sfx.get();
    if (s && Attributes::soundOn())
    {
        s->Play();
    }
}

void MapSelector::StopDoorSFX()
{
    if (engine::AudioSource* s = sfx.get())
    {
        s->Stop();
    }
}

void MapSelector::BackToMainMenu()
{
    if (isUnlocking)
    {
        return;
    }
    Scenes::Load(Scenes::MAIN_MENU);
}

void MapSelector::ToggleSound()
{
    Attributes::soundOn(!Attributes::soundOn());
    ShowSoundState();
}

void MapSelector::ShowToast(const std::string& message)
{
    if (Toast* t = toast.get())
    {
        t->Show(message);
    }
}

} // namespace game

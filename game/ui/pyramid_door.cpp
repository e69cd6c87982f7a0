/*
 * Decides at scene start whether a map door is open, shut or about to be unlocked, and carries it
 * from there to its room or its first level. An unlock starts in Start, passes through
 * MapSelector::UnlockLevel and the scroll glide to Unlock, and finishes in StartFirstLevel when
 * the animation's event fires. Taps take the separate path through Open to OpenRoom. Both paths
 * depend on isActive and on the map's isUnlocking flag.
 */
#include "game/ui/pyramid_door.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/ui/map_selector.h"
#include "game/ui/room_controller.h"

#include <string>

namespace game
{

PyramidDoor::PyramidDoor()
{
    // The unlock animation's events reach these methods by the published names, so a renamed
    // string must be changed in the animation too.
    Publish("StartFirstLevel", [this] { StartFirstLevel(); });
    Publish("PlaySFX", [this] { PlaySFX(); });
    Publish("StopSFX", [this] { StopSFX(); });
}

bool PyramidDoor::IsEnding() const
{
    return activeValue > LevelManager::maxLevel;
}

bool PyramidDoor::IsReached() const
{
    // The highest level reads capped at the last level, so the ending's door
    // asks whether the last level has been completed.
    if (IsEnding())
    {
        return Attributes::storedHighestLevel() > LevelManager::maxLevel;
    }
    return activeValue <= Attributes::highest_level();
}

void PyramidDoor::ShowClosed(bool closed)
{
    if (engine::GameObject* d = door.get())
    {
        d->SetActive(closed);
    }
    if (engine::GameObject* b = border.get())
    {
        b->SetActive(closed);
    }
}

void PyramidDoor::Start()
{
    // With the highest level at 31, door 1 opens and door 61 stays shut. Door 31 opens as well,
    // unless unlockLevel is 31: then it stays shut and inactive until its animation has played.
    const bool toUnlock = activeValue == LevelManager::unlockLevel;
    if (!IsReached())
    {
        isActive = false;
    }
    else
    {
        isActive = !toUnlock;
        if (isActive)
        {
            ShowClosed(false);
        }
    }
    if (toUnlock && MapSelector::instance)
    {
        // Resetting the request before handing it over makes it count once, so a later visit to
        // the map does not replay the unlock.
        LevelManager::unlockLevel = -1;
        MapSelector::instance->UnlockLevel(*this, activeValue);
    }
}

void PyramidDoor::Open()
{
    MapSelector* map = MapSelector::instance;
    if ((map && map->isUnlocking) || !isActive)
    {
        return;
    }
    OpenRoom();
}

void PyramidDoor::OpenRoom()
{
    // The made room is kept in roomController, so later taps skip this block. A template without a
    // RoomController is destroyed again and leaves the reference null, so the next tap tries once
    // more.
    if (roomTemplate && !roomController)
    {
        engine::GameObject* room = engine::Instantiate(roomTemplate.path);
        roomController = room ? room->GetComponent<RoomController>() : nullptr;
        if (room && !roomController)
        {
            engine::Log::Error("Room template '" + roomTemplate.path + "' has no room");
            engine::Destroy(room);
        }
    }
    if (RoomController* room = roomController.get())
    {
        room->Open();
    }
}

void PyramidDoor::StartFirstLevel()
{
    MapSelector* map = MapSelector::instance;
    const bool unlocking = map && map->isUnlocking;
    // A door being unlocked is still inactive, so the map's flag is what lets its event through.
    // With neither set, the event is ignored.
    if (!isActive && !unlocking)
    {
        return;
    }
    ShowClosed(false);
    if (IsEnding())
    {
        // Every level is done: the door opens on the ending, never on a level.
        isActive = true;
        if (map)
        {
            map->EndUnlocking();
        }
        OpenRoom();
        return;
    }
    if (!LevelList::Text(activeValue))
    {
        // The group is not built yet: the door stands open and the map is usable again.
        engine::Log::Info("Level " + std::to_string(activeValue) + " is not in the level list yet");
        isActive = true;
        if (map)
        {
            map->EndUnlocking();
            map->ShowToast("More levels are coming soon!");
        }
        return;
    }
    // This path does not call EndUnlocking, unlike the two above, because the player is leaving
    // the map for the level.
    LevelManager::PlayLevel(activeValue);
}

void PyramidDoor::PlaySFX()
{
    if (MapSelector::instance)
    {
        MapSelector::instance->PlayDoorSFX();
    }
}

void PyramidDoor::StopSFX()
{
    if (MapSelector::instance)
    {
        MapSelector::instance->StopDoorSFX();
    }
}

void PyramidDoor::Unlock()
{
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
    {
        animator->SetEnabled(true);
    }
}

} // namespace game

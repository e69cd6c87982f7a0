#pragma once
// A pyramid on the map that stands for the group of levels starting at
// activeValue. A reached door stands open and, tapped, slides out its room
// of chests; a door beyond the highest level stays shut; the door whose
// level the map is asked to unlock stays shut until its unlock animation
// (its animator, disabled in the scene, enabled by Unlock) has played, and
// then starts its first level.
//
// The door past the last level (91) stands for the end of the game: it
// opens once every level is done, and its room is the ending. Nothing ever
// starts a level past the last one.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"

namespace engine
{
class GameObject;
}

namespace game
{

class RoomController;

class PyramidDoor : public engine::Behaviour
{
  public:
    PyramidDoor();
    // Open and tappable; decided when the scene starts.
    bool isActive = false;

    // Scene configuration.
    int activeValue = 0;
    engine::Ref<engine::GameObject> door;   // the closed slab
    engine::Ref<engine::GameObject> border; // the frame shown while it is closed
    engine::TemplateRef roomTemplate;       // may be absent
    // Set in the scene, or made from roomTemplate on the first tap.
    engine::Ref<RoomController> roomController;

    // Bound to tapping the door.
    void Open();
    // Called by the unlock animation's events.
    void StartFirstLevel();
    void PlaySFX();
    void StopSFX();
    // Plays the unlock animation; the map calls it at the end of its glide.
    void Unlock();

    // The door of the group after the last level: the ending.
    bool IsEnding() const;

    void Start() override;

  private:
    bool IsReached() const;
    void ShowClosed(bool closed);
    void OpenRoom();
};

} // namespace game

#pragma once
// One tab of a tab group: its head (a backing image and an icon) and the
// page it shows while it is the group's active tab.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class GameObject;
class UiImage;
} // namespace engine

namespace game
{

class TabGroup;

class Tab : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<TabGroup> group;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::UiImage> tabImage;
    engine::Ref<engine::UiImage> tabIcon;
    std::string enableSprite;
    std::string disableSprite;

    // Makes this tab the active one of its group (bound to the tab's control).
    void Active();
    // Show or hide the page and the active look; called by the group.
    void Enable();
    void Disable();
};

} // namespace game

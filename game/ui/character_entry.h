#pragma once
// One character of the shop: not owned (its price and the scene's caption),
// owned ("Select", no price) or selected (its button off). Its button buys
// the character with gems or selects it; both are stored at once.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class Button;
class GameObject;
class UiText;
} // namespace engine

namespace game
{

class CharacterGroup;

class CharacterEntry : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::UiText> buttonText;
    // 0: the play scene's own character; N >= 1: its N-th extra character.
    int id = 0;
    engine::Ref<engine::Button> buyButton;
    int cost = 0;
    engine::Ref<engine::UiText> costText; // its object hides once the character is owned
    engine::Ref<CharacterGroup> group;
    // Shown exactly while the entry is selected; none is fine.
    engine::Ref<engine::GameObject> selectedMark;

    // Bound to buyButton.
    void Buy();
    // Called by the group.
    void Select(bool select);

    void Start() override;

  private:
    void CheckState();
};

} // namespace game

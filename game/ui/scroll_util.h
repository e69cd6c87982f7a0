#pragma once
// A back and a next button for a horizontal scroll view: they jump to its
// start and end, and each shows only while it can move the view.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine
{
class GameObject;
class ScrollView;
} // namespace engine

namespace game
{

class ScrollUtil : public engine::Behaviour
{
  public:
    // Scene configuration.
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::ScrollView> scroll;

    // Bound to the two buttons.
    void Back();
    void Next();
    // Bound to the view's position changes.
    void SetNavButtonState();
};

} // namespace game

#pragma once
// Shows the tutorial page of the step its animator is in: each page is a
// child named after an animator state; the others hide. The page's
// pointing hand bobs to show where to tap.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class RectTransform;
} // namespace engine

namespace game
{

class TutorialSteps : public engine::Behaviour
{
  public:
    struct Page
    {
        std::string state;
        engine::Ref<engine::GameObject> page;
        // Moves up and down; none is fine.
        engine::Ref<engine::RectTransform> hand;
    };
    // Template configuration.
    engine::Ref<engine::Animator> anim;
    std::vector<Page> pages;
    float bobHeight = 18.0f;

    // The page shown now ("" when none).
    std::string shownState() const;

    void Update() override;

  private:
    std::string shown;
    float time = 0.0f;
    std::vector<float> handBaseY;
};

} // namespace game

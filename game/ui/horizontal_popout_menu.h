#pragma once
// A button that opens and closes a horizontal panel: each tap flips it, the
// panel's width eases towards its full width (open) or its height (closed,
// a square behind the button), the button's picture swaps and its icon
// shifts. Drags that start on the button stay with it (they only write
// "Drag" to the log), so the views behind it never see them.
//
// A menu set open in the scene closes with its animation when the scene starts.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/ui/pointer_event.h"

#include <string>

namespace engine
{
class RectTransform;
class UiImage;
} // namespace engine

namespace game
{

class HorizontalPopoutMenu : public engine::Behaviour, public engine::PointerClickHandler, public engine::DragHandler
{
  public:
    // Scene configuration.
    std::string enableSprite;  // the button while open
    std::string disableSprite; // and closed
    engine::Ref<engine::UiImage> targetGraphic;
    engine::Ref<engine::UiImage> iconGraphic;
    bool isOn = false;
    engine::Ref<engine::RectTransform> content;
    // The panel's full width, recorded when the scene starts.
    float width = 0.0f;
    bool isToggling = false;
    float speed = 10.0f;
    // The icon's resting place, recorded when the scene starts, and its shift while closed.
    engine::Vec3 iconPosition;
    engine::Vec3 iconOffset{0.0f, 0.5f, 0.0f};

    void Toggle();

    void Start() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
};

} // namespace game

#pragma once
// The UI's pointer router, stepped when a frame begins, right after the
// input system. For every pointer (each finger of a touch screen, and the
// mouse) it finds what a press lands on, in this order:
//   1. a UiElement that covers the canvases (a screen-wide blocker);
//   2. the canvases, topmost first: the top widget whose graphic catches rays;
//   3. the world-space UiElements (the plain HUD; they click through the
//      primary pointer only, but block every finger);
//   4. otherwise the scene: the collider under the primary pointer.
// Widgets get press, release, click, begin-drag, drag and end-drag through
// the handler interfaces of engine/ui/pointer_event.h; scene objects get
// Behaviour::OnPointerDown, then OnPointerDrag every frame while the button
// is held, then OnPointerUp. A press that lands on the UI belongs to the UI
// until it is released: it never reaches a collider, and the pointer counts
// as over the UI wherever it goes meanwhile, so the game (which asks
// IsPointerOverUi before it acts on a tap) does not see it either.
//
// It also keeps the selected widget (an input field takes the keyboard
// focus that way, and loses it with a press anywhere else), hands the
// focused field the frame's typing, and puts the selectables' looks on.
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/vec.h"

#include <vector>

namespace engine
{

class GameObject;
class InputSystem;
class Runtime;
class Selectable;
class UiElement;

class EventSystem : public System
{
  public:
    // The run's event system, or nullptr when the scene has no UI.
    static EventSystem* current();
    // Adds one to the run (with the input system before it) unless it has one.
    static EventSystem& Ensure();
    static EventSystem& Ensure(Runtime& runtime);

    // How far (canvas units at the reference resolution) a pressed pointer
    // moves before a drag begins.
    float dragThreshold = 10.0f;

    // Over the UI: the primary pointer (fingerId < 0: the pointer, or the
    // first finger while only fingers are down) or that finger. A pointer
    // whose press began on the UI stays over it until the frame after its release.
    bool IsPointerOverUi(int fingerId = -1) const;
    // Whether a screen point lies on a canvas widget that catches rays or on an active UiElement.
    bool IsOverUi(Vec2 screen) const;
    // The topmost active element under a screen point, or nullptr.
    UiElement* ElementAt(Vec2 screen) const;
    // The topmost canvas widget under a screen point (what a press there would land on), or nullptr.
    GameObject* RaycastCanvases(Vec2 screen) const;

    Selectable* selected() const
    {
        return selected_.get();
    }
    // Selects (nullptr: deselects); the old one hears OnDeselect, the new one OnSelect.
    void SetSelected(Selectable* selectable);
    // The selectable under the mouse, or nullptr.
    Selectable* hovered() const
    {
        return hovered_.get();
    }

    void FrameBegin() override;

  private:
    struct Pointer
    {
        int id = 0;
        bool held = true;
        Vec2 position;
        Vec2 pressPosition;
        bool overUi = false;
        bool dragging = false;
        bool eligibleForClick = true;
        Ref<GameObject> pressObject;
        Ref<GameObject> clickObject;
        Ref<GameObject> dragObject;
    };

    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    UiElement* CoveringElementAt(Vec2 screen) const;
    // The element a press at the point lands on: a covering one, else one no canvas widget lies over.
    UiElement* ElementUnder(Vec2 screen) const;
    // The canvas widget a press at the point lands on, unless a covering element is above it.
    GameObject* WidgetAt(Vec2 screen) const;
    int PrimaryPointer(const InputSystem& input) const;

    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position, bool canceled);
    void UpdateElements(const InputSystem& input);
    void UpdateWorld(const InputSystem& input);
    void UpdateHover(const InputSystem& input);
    void DeliverTyping(InputSystem& input);

    std::vector<Pointer> pointers_;
    Ref<Selectable> selected_;
    Ref<Selectable> hovered_;
    Ref<GameObject> worldPressed_;
    Ref<UiElement> pressedElement_;
};

} // namespace engine

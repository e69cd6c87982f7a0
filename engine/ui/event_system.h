#pragma once
// The UI's pointer router, stepped when a frame begins, right after the
// input system. For every pointer (each finger of a touch screen, and the
// mouse) it finds what a press lands on: first the canvases, topmost first
// (the top widget whose graphic catches rays; a canvas that covers the
// screen takes every press that misses its widgets, bars included), then
// the scene: the collider under the primary pointer.
// Widgets get press, release, click, begin-drag, drag and end-drag through
// the handler interfaces of engine/ui/pointer_event.h; scene objects get
// Behaviour::OnPointerDown, then OnPointerDrag every frame while the button
// is held, then OnPointerUp. A press that lands on the UI belongs to the UI
// until it is released: it never reaches a collider, and the pointer counts
// as over the UI wherever it goes meanwhile, so the game (which asks
// IsPointerOverUi before it acts on a tap) does not see it either.
//
// The selected widget and the typing for the focused text field are the
// UiFocus's (engine/ui/ui_focus.h); the selectables' looks are put on here.
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/vec.h"
#include "engine/input/touch.h"
#include "engine/ui/ui_focus.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Canvas;
class GameObject;
class InputSystem;
class Runtime;
class Selectable;

class EventSystem : public System
{
  public:
    // The run's event system, added (with the input system before it) when it has none yet.
    static EventSystem& Of(Runtime& runtime);

    // How far (canvas units at the reference resolution) a pressed pointer
    // moves before a drag begins.
    float dragThreshold = 10.0f;

    // Over the UI: the primary pointer (fingerId < 0: the pointer, or the
    // first finger while only fingers are down) or that finger. A pointer
    // whose press began on the UI stays over it until the frame after its
    // release. Answered once a frame per pointer, from the pointers as the
    // frame began: asking again in the same frame gives the same answer.
    bool IsPointerOverUi(int fingerId = -1) const;
    // Whether a screen point lies on a canvas widget that catches rays, or under a canvas that covers the screen.
    bool IsOverUi(Vec2 screen) const;
    // The topmost canvas widget under a screen point (what a press there would land on), or nullptr; `covered`
    // (when given) says whether a canvas that covers the screen lies over the point.
    GameObject* RaycastCanvases(Vec2 screen, bool* covered = nullptr) const;

    Selectable* selected() const
    {
        return focus_.selected();
    }
    // Selects (nullptr: deselects); the old one hears OnDeselect, the new one OnSelect.
    void SetSelected(Selectable* selectable)
    {
        focus_.SetSelected(selectable);
    }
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
    // IsPointerOverUi's answer for a pointer in this frame.
    struct Answer
    {
        int id;
        bool overUi;
    };

    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    int PrimaryPointer(const InputSystem& input) const;

    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position, bool canceled);
    void UpdateWorld(const InputSystem& input);
    void UpdateHover(const InputSystem& input);

    std::vector<Pointer> pointers_;
    UiFocus focus_;
    Ref<Selectable> hovered_;
    Ref<GameObject> worldPressed_;
    // The pointers as the frame began: the primary one, the finger id the mouse acts as (-1: none) and where
    // the mouse is.
    int primary_ = -1;
    int mouseFinger_ = -1;
    Vec2 mousePosition_;
    mutable std::vector<Answer> answers_;
    // This frame's touches as they began it.
    std::vector<Touch> touches_;
    // The live canvases, found again only after a component went live or stopped being live.
    std::vector<Canvas*> canvases_;
    bool canvasesKnown_ = false;
    uint64_t canvasesVersion_ = 0;
};

} // namespace engine

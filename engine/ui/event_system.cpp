/*
 * Turns each frame's input into callbacks on UI widgets and scene objects. FrameBegin feeds the
 * touches and the mouse through Down, Move and Up, which share the records in pointers_: a press
 * fixes its target objects, and the later steps deliver to those rather than to whatever lies
 * underneath by then. The world step runs after them because it reads the overUi flag the press
 * left behind; hover and typing come last. Targets are kept as Refs and checked again before use,
 * since a callback may change the objects.
 */
#include "engine/ui/event_system.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

#include <functional>
#include <limits>

namespace engine
{
namespace
{
constexpr int MOUSE = PointerEvent::MOUSE;

// Drops the depth, as the physics query takes a flat point. Without a main camera the point comes
// back unchanged, but WorldObjectAt returns before it gets that far.
Vec2 ToWorld(Vec2 screen)
{
    Camera* camera = Camera::main();
    if (!camera)
    {
        return screen;
    }
    Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {w.x, w.y};
}

// The first object from `hit` up to its canvas that has a live component of type T.
template <class T> GameObject* FindUp(GameObject* hit)
{
    for (GameObject* o = hit; o; o = o->parent())
    {
        for (const auto& c : o->components())
        {
            if (c->isActiveAndEnabled() && c->template As<T>())
            {
                return o;
            }
        }
        // Tested after the components, so a handler on the canvas object itself is still found,
        // but nothing above the canvas is.
        if (o->GetComponent<Canvas>())
        {
            break;
        }
    }
    return nullptr;
}

// Stops at the nearest object that handles presses or clicks. An object that only handles clicks
// is therefore the press target too, and a press handler further up does not hear the press.
GameObject* FindPressTarget(GameObject* hit)
{
    for (GameObject* o = hit; o; o = o->parent())
    {
        for (const auto& c : o->components())
        {
            if (c->isActiveAndEnabled() && (c->As<PointerPressHandler>() || c->As<PointerClickHandler>()))
            {
                return o;
            }
        }
        if (o->GetComponent<Canvas>())
        {
            break;
        }
    }
    return nullptr;
}

// Calls `fn` on every live handler of type T on the object, each guarded.
template <class T> void Deliver(GameObject* object, const char* what, const std::function<void(T&)>& fn)
{
    if (!object || object->IsDestroyed())
    {
        return;
    }
    // Collected first, because a handler may add or remove components while the list is being
    // walked.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
    {
        if (c->isActiveAndEnabled() && c->template As<T>())
        {
            targets.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& r : targets)
    {
        Component* c = r.get();
        // Checked again: a handler called earlier in this loop may have disabled or destroyed this
        // one.
        if (c && c->isActiveAndEnabled())
        {
            Runtime::Guard(what, [&] { fn(*c->template As<T>()); });
        }
    }
}

void DeliverBehaviours(GameObject* object, const char* what, void (Behaviour::*step)())
{
    Deliver<Behaviour>(object, what, [step](Behaviour& b) { (b.*step)(); });
}

// The collider's object a press at the screen point lands on: nearest to
// the camera first, then the higher sorting order, then the later one.
GameObject* WorldObjectAt(Vec2 screen)
{
    if (!Camera::main())
    {
        return nullptr;
    }
    GameObject* best = nullptr;
    // The starting values lose to the first live collider, whatever its depth or order.
    float bestZ = std::numeric_limits<float>::infinity();
    int bestOrder = std::numeric_limits<int>::min();
    for (Collider* c : Physics::OverlapPoint(ToWorld(screen)))
    {
        if (!c || !c->isActiveAndEnabled())
        {
            continue;
        }
        GameObject& o = c->gameObject();
        const float z = o.transform().position().z;
        const SpriteRenderer* sr = o.GetComponent<SpriteRenderer>();
        const int order = sr ? sr->sortingOrder : 0;
        // Smaller z wins outright; the order matters only at equal z. With orders 2, 5 and 5 at
        // one depth, the second 5 is kept, since >= lets a later tie replace an earlier one.
        if (z < bestZ || (z == bestZ && order >= bestOrder))
        {
            best = &o;
            bestZ = z;
            bestOrder = order;
        }
    }
    return best;
}
} // namespace

EventSystem& EventSystem::Of(Runtime& runtime)
{
    // Must come first: FrameBegin relies on the input system having been added, and so stepped,
    // before this one.
    InputSystem::Of(runtime);
    return runtime.GetOrAddSystem<EventSystem>();
}

GameObject* EventSystem::RaycastCanvases(Vec2 screen, bool* covered) const
{
    if (covered)
    {
        *covered = false;
    }
    for (Canvas* c : Canvas::TopmostFirst(runtime()))
    {
        // A hit returns with `covered` still false, so a caller that asks about the UI as a whole
        // has to test both results, as IsOverUi does.
        if (GameObject* hit = c->Raycast(screen))
        {
            return hit;
        }
        // Asked only once the canvas's own widgets have missed; the canvases behind it are then
        // not tried.
        if (c->coversScreen)
        {
            if (covered)
            {
                *covered = true;
            }
            return nullptr;
        }
    }
    return nullptr;
}

bool EventSystem::IsOverUi(Vec2 screen) const
{
    bool covered = false;
    return RaycastCanvases(screen, &covered) != nullptr || covered;
}

// The result points into the vector, so it may dangle once Down erases or appends a record.
EventSystem::Pointer* EventSystem::Find(int id)
{
    for (Pointer& p : pointers_)
    {
        if (p.id == id)
        {
            return &p;
        }
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int id) const
{
    return const_cast<EventSystem*>(this)->Find(id);
}

// Tried in order: the finger that drives the pointer, the mouse while its button is active, then
// the first real touch. The release frame counts as active, so a question asked in that frame is
// still about the mouse. With none of these it is the mouse, which may be hovering.
int EventSystem::PrimaryPointer(const InputSystem& input) const
{
    if (input.PointerByFinger() && input.pointerFingerId() >= 0)
    {
        return input.pointerFingerId();
    }
    if (input.PointerHeld(0) || input.PointerDown(0) || input.PointerUp(0))
    {
        return MOUSE;
    }
    // A touch screen without the touch translation: its first finger.
    for (const Touch& t : input.touches())
    {
        if (!t.fromMouse)
        {
            return t.fingerId;
        }
    }
    return MOUSE;
}

bool EventSystem::IsPointerOverUi(int fingerId) const
{
    // The mouse acting as a finger is the mouse pointer.
    const int id = fingerId < 0 ? primary_ : (fingerId == mouseFinger_ ? MOUSE : fingerId);
    for (const Answer& a : answers_)
    {
        if (a.id == id)
        {
            return a.overUi;
        }
    }
    const Pointer* p = Find(id);
    // A finger with no press on record stays false; only the mouse can be over something without
    // being pressed.
    bool over = false;
    if (p)
    {
        // A press that began off the UI still counts while its current position is over a widget.
        over = p->overUi || IsOverUi(p->position);
    }
    else if (id == MOUSE)
    {
        // Not pressed: what the mouse hovers over.
        over = IsOverUi(mousePosition_);
    }
    // A false answer is stored too, so widgets that move later in the frame cannot change it.
    // FrameBegin empties the list.
    answers_.push_back({id, over});
    return over;
}

void EventSystem::Down(int id, Vec2 position)
{
    // Leaves one record per id at most; otherwise Find could return the older press.
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id;
    p.position = position;
    p.pressPosition = position;
    bool covered = false;
    if (GameObject* widget = RaycastCanvases(position, &covered))
    {
        p.overUi = true;
        // The three targets can be different objects: a button inside a draggable list may take
        // the press and the click while the list takes the drag.
        p.pressObject = FindPressTarget(widget);
        p.clickObject = FindUp<PointerClickHandler>(widget);
        p.dragObject = FindUp<DragHandler>(widget);
    }
    else
    {
        // Such a press has no targets but still belongs to the UI, which keeps it from the scene
        // in UpdateWorld.
        p.overUi = covered;
    }
    // Stored before the selection and the callbacks, so a handler that calls IsPointerOverUi finds
    // this press. The code below goes on with the local copy.
    pointers_.push_back(p);

    // The press selects what it landed on (an input field takes the focus), or nothing.
    Selectable* pick = nullptr;
    if (GameObject* target = p.pressObject.get())
    {
        Selectable* s = target->GetComponent<Selectable>();
        pick = s && s->IsInteractable() ? s : nullptr;
    }
    // Done before the press is delivered: an input field places its caret in OnPointerPress only
    // if it already has the focus.
    focus_.SetSelected(pick);

    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = position;
    Deliver<PointerPressHandler>(p.pressObject.get(), "Pointer press",
                                 [&](PointerPressHandler& h) { h.OnPointerPress(e); });
}

void EventSystem::Move(int id, Vec2 position)
{
    Pointer* p = Find(id);
    if (!p || !p->held)
    {
        return;
    }
    const Vec2 delta = position - p->position;
    // Updated for presses off the UI as well, since IsPointerOverUi tests the current position.
    p->position = position;
    if (!p->overUi)
    {
        return;
    }
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.delta = delta;
    e.pressPosition = p->pressPosition;
    GameObject* drag = p->dragObject.get();
    if (!p->dragging && drag)
    {
        // Brings the threshold to the screen's scale: 10 units at a scale of 2 give 20, so a
        // pointer 19 away from its press starts nothing, and one exactly 20 away begins the drag.
        // The distance is measured from the press, not added up along the path.
        const float threshold = dragThreshold * Screen::viewport().scale();
        if (Distance(position, p->pressPosition) < threshold)
        {
            return;
        }
        p->dragging = true;
        e.dragging = true;
        // A drag of another widget takes the press over: no click at the release.
        if (GameObject* press = p->pressObject.get(); press != drag)
        {
            // Not reached when one object takes both press and drag: it keeps the press and can
            // still be clicked at the release.
            p->eligibleForClick = false;
            // Cleared so that Up does not deliver a second release to the same widget.
            p->pressObject = nullptr;
            Deliver<PointerPressHandler>(press, "Pointer release",
                                         [&](PointerPressHandler& h) { h.OnPointerRelease(e); });
        }
        Deliver<DragHandler>(drag, "Begin drag", [&](DragHandler& h) { h.OnBeginDrag(e); });
        // The step that begins a drag sends no OnDrag; its movement goes out with OnBeginDrag.
        return;
    }
    // A held button or a resting finger arrives here with no movement, which is not reported.
    if (p->dragging && drag && (delta.x != 0.0f || delta.y != 0.0f))
    {
        e.dragging = true;
        Deliver<DragHandler>(drag, "Drag", [&](DragHandler& h) { h.OnDrag(e); });
    }
}

void EventSystem::Up(int id, Vec2 position, bool canceled)
{
    Pointer* found = Find(id);
    if (!found || !found->held)
    {
        return;
    }
    if (!canceled)
    {
        // Takes in movement that comes with the release. It can still begin a drag and so rule out
        // the click, which is why the record is copied only afterwards.
        Move(id, position);
    }
    // Copied: the handlers below may press or release other pointers' widgets.
    Pointer p = *found;
    // Marked rather than erased: the record lasts until the next FrameBegin, so UpdateWorld and
    // IsPointerOverUi still see whose press it was in the frame of its release.
    found->held = false;
    PointerEvent e;
    e.pointerId = id;
    e.position = canceled ? p.position : position;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.canceled = canceled;
    // Sent on a cancel too, with `canceled` set, so the widget learns that the press is over.
    Deliver<PointerPressHandler>(p.pressObject.get(), "Pointer release",
                                 [&](PointerPressHandler& h) { h.OnPointerRelease(e); });
    if (!canceled && p.eligibleForClick && p.clickObject)
    {
        // Compares the click handlers found, not the widgets hit: a press on a button's label
        // released on its background is still a click. The raycast runs after the release
        // handlers, so it sees what they changed.
        if (FindUp<PointerClickHandler>(RaycastCanvases(e.position)) == p.clickObject.get())
        {
            Deliver<PointerClickHandler>(p.clickObject.get(), "Pointer click",
                                         [&](PointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    // A canceled drag ends here as well, so a widget that heard OnBeginDrag can finish.
    if (p.dragging)
    {
        Deliver<DragHandler>(p.dragObject.get(), "End drag", [&](DragHandler& h) { h.OnEndDrag(e); });
    }
}

void EventSystem::UpdateWorld(const InputSystem& input)
{
    const bool down = input.PointerDown(0);
    const bool held = input.PointerHeld(0);
    const bool up = input.PointerUp(0);
    if (down)
    {
        // The id under which Down recorded this press, needed to learn whether the UI took it.
        const int id = input.PointerByFinger() ? input.pointerFingerId() : MOUSE;
        const Pointer* p = Find(id);
        // Forgets the previous object even when the UI takes the new press, or it would go on
        // receiving drags.
        worldPressed_ = nullptr;
        if (!(p && p->overUi))
        {
            worldPressed_ = WorldObjectAt(input.pointerPosition());
            DeliverBehaviours(worldPressed_.get(), "OnPointerDown", &Behaviour::OnPointerDown);
        }
    }
    else if (held)
    {
        // Goes to the object that was pressed, wherever the pointer is now. The first drag call
        // comes in the frame after the press.
        DeliverBehaviours(worldPressed_.get(), "OnPointerDrag", &Behaviour::OnPointerDrag);
    }
    // Not an else branch: a tap that goes down and up within one frame gets OnPointerDown and then
    // OnPointerUp.
    if (up && worldPressed_)
    {
        GameObject* pressed = worldPressed_.get();
        worldPressed_ = nullptr;
        DeliverBehaviours(pressed, "OnPointerUp", &Behaviour::OnPointerUp);
    }
}

void EventSystem::UpdateHover(const InputSystem& input)
{
    Selectable* now = nullptr;
    // Fingers do not hover. While one drives the pointer `now` stays null, which also ends the
    // mouse's last hover.
    if (input.mouseSeen() && !input.PointerByFinger())
    {
        if (GameObject* over = FindUp<Selectable>(RaycastCanvases(input.pointerPosition())))
        {
            now = over->GetComponent<Selectable>();
        }
    }
    Selectable* old = hovered_.get();
    if (old == now)
    {
        return;
    }
    if (old)
    {
        old->SetHovered(false);
    }
    if (now)
    {
        now->SetHovered(true);
    }
    hovered_ = now;
}

void EventSystem::FrameBegin()
{
    // The input system applies this frame's events first: it was added before us.
    Runtime* rt = &runtime();
    InputSystem* input = rt->GetSystem<InputSystem>();
    if (!input)
    {
        return;
    }
    // Released pointers go only now, one frame after Up marked them.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.held; });
    answers_.clear();
    // The flag forces the first search, when the stored version could happen to equal the live
    // one. The raw pointers are used only while the version stands.
    if (!canvasesKnown_ || canvasesVersion_ != rt->liveVersion())
    {
        rt->FindAll(canvases_);
        canvasesKnown_ = true;
        canvasesVersion_ = rt->liveVersion();
    }
    for (Canvas* c : canvases_)
    {
        c->SyncOverlay();
    }
    focus_.DropIfGone();

    // Fingers of a touch screen; the mouse acting as a finger is the mouse below.
    primary_ = PrimaryPointer(*input);
    mouseFinger_ = -1;
    mousePosition_ = input->pointerPosition();
    // A copy (handlers may change the input), into a buffer kept from frame to frame.
    touches_ = input->touches();
    for (const Touch& t : touches_)
    {
        if (t.fromMouse)
        {
            mouseFinger_ = t.fingerId;
            // Handled as the mouse below; going on here would route the same press twice.
            continue;
        }
        switch (t.phase)
        {
        case Touch::Phase::BEGAN:
            Down(t.fingerId, t.position);
            break;
        case Touch::Phase::MOVED:
        case Touch::Phase::STATIONARY:
            Move(t.fingerId, t.position);
            break;
        case Touch::Phase::ENDED:
            Up(t.fingerId, t.position, false);
            break;
        case Touch::Phase::CANCELED:
            Up(t.fingerId, t.position, true);
            break;
        }
    }
    // The mouse, unless the primary button is a finger's through the touch translation.
    if (!input->PointerByFinger())
    {
        const Vec2 at = input->pointerPosition();
        if (input->PointerDown(0))
        {
            Down(MOUSE, at);
        }
        else if (input->PointerHeld(0))
        {
            Move(MOUSE, at);
        }
        // Tested apart from the press, so a click that starts and ends within one frame runs both
        // Down and Up.
        if (input->PointerUp(0))
        {
            Up(MOUSE, at, false);
        }
    }
    UpdateWorld(*input);
    UpdateHover(*input);
    focus_.DeliverTyping(*input);
}

} // namespace engine

/*
 * Turns a freshly created template object into one the editor can select, drag, delete and record.
 * The Item overload of Load runs first, because it creates the path handle that the record
 * overload then positions and GetObjectData later reads. Pointer events form one gesture: the
 * press stores the grab offset and selects, the first drag event opens the trash, and the release
 * deletes or keeps the object and marks the edit. The editor and control panel are reached through
 * their static instances, checked for null before use.
 */
#include "game/editor/level_object_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "game/editor/editor_pointer.h"
#include "game/editor/grid_object.h"
#include "game/editor/level_editor.h"
#include "game/editor/object_control_panel.h"
#include "game/editor/placed_object.h"
#include "game/editor/target_controller.h"
#include "game/objects/door.h"
#include "game/objects/flying_trap.h"
#include "game/objects/item.h"
#include "game/objects/moving_object.h"
#include "game/objects/moving_trap.h"
#include "game/objects/treasure.h"

#include <typeinfo>

namespace game
{
namespace
{
const engine::Color SELECTED{0.0f, 1.0f, 1.0f, 1.0f};
const engine::Color NOT_SELECTED{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

void LevelObjectController::Load(Item& data)
{
    path = data.path;
    const Item& item = data;
    const std::type_info& type = typeid(item);
    // typeid matches the exact class only, so a class derived from Treasure or Door would stay
    // removable; the MovingObject cast below accepts derived classes too.
    if (type == typeid(Treasure) || type == typeid(Door))
    {
        isRemovable = false;
    }
    isFixedPath = dynamic_cast<const MovingObject*>(&item) != nullptr;
    engine::GameObject& object = gameObject();
    PlacedObject::EnsureBox(object);
    PlacedObject::RemovePhysics(object);
    if (type != typeid(FlyingTrap) && type != typeid(MovingTrap))
    {
        return;
    }
    LevelEditor* editor = LevelEditor::instance;
    engine::GameObject* handle = editor ? engine::Instantiate(editor->targetTemplate.path) : nullptr;
    TargetController* controller = handle ? handle->GetComponent<TargetController>() : nullptr;
    if (!controller)
    {
        engine::Log::Error("Level object '" + path + "' gets no path handle: the handle template is missing");
        if (handle)
        {
            engine::Destroy(handle);
        }
        return;
    }
    target = controller;
    controller->SetOriginTransform(&transform());
    handle->transform().SetParent(&transform(), true);
    if (type == typeid(FlyingTrap))
    {
        controller->isFlying = true;
        isShowFlyingMode = true;
    }
}

// Without a handle, the record's target and moving mode are dropped, and GetObjectData then
// returns the defaults for both.
void LevelObjectController::Load(const LevelObjectData& data)
{
    path = data.path;
    transform().SetPosition(data.pos);
    transform().SetLocalScale(data.scale);
    transform().SetEulerAngles(data.rot);
    if (TargetController* handle = target.get())
    {
        // A flat object has no scale to divide by; its handle then stands at the stored offset.
        const float scaleY = transform().localScale().y;
        // Reads the scale just applied above. With a y scale of 2, a stored target of 4 puts the
        // handle at 2.
        const float divisor = scaleY != 0.0f ? scaleY : 1.0f;
        handle->SetPosition(data.target / divisor);
        handle->movingMode = data.movingMode;
        handle->RememberRecord(data.target);
    }
}

LevelObjectData LevelObjectController::GetObjectData() const
{
    LevelObjectData data;
    data.path = path;
    data.pos = transform().position();
    data.rot = transform().eulerAngles();
    data.scale = transform().localScale();
    if (TargetController* handle = target.get())
    {
        data.target = handle->RecordTarget();
        data.movingMode = handle->movingMode;
    }
    return data;
}

void LevelObjectController::Tint(engine::Color color)
{
    // The path handle is a child of this object, so its sprites take the tint as well.
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
    {
        r->color = color;
    }
}

void LevelObjectController::Select()
{
    Tint(SELECTED);
}

void LevelObjectController::DeSelect()
{
    // The editor's selection is cleared whichever object it holds, so a new selection must be
    // stored after the old one is deselected.
    if (LevelEditor::instance)
    {
        LevelEditor::instance->selectedObject = nullptr;
    }
    Tint(NOT_SELECTED);
}

void LevelObjectController::Start()
{
    PlacedObject::DisableAnimators(gameObject());
}

void LevelObjectController::OnPointerDown()
{
    if (EditorPointer::IsOverUi())
    {
        return;
    }
    // Keeps the grabbed point under the finger: object at x 5, press at 4.5, offset 0.5; dragging
    // to 7 puts the object at 7.5.
    positionOffset = transform().position() - EditorPointer::WorldPosition();
    if (ObjectControlPanel::instance)
    {
        ObjectControlPanel::instance->Select(this);
    }
}

void LevelObjectController::OnPointerDrag()
{
    if (EditorPointer::IsOverUi())
    {
        return;
    }
    // Runs once per gesture. A plain tap never gets here, so its release returns early and marks
    // no edit.
    if (!dragging_)
    {
        dragging_ = true;
        if (LevelEditor::instance)
        {
            LevelEditor::instance->ShowTrash(true);
        }
        if (ObjectControlPanel::instance)
        {
            ObjectControlPanel::instance->SetDragging(true);
        }
    }
    // A grid object is placed by its grid.
    if (auto* grid = gameObject().GetComponent<GridObject>(); grid && grid->Snaps())
    {
        return;
    }
    const engine::Vec3 pointer = EditorPointer::WorldPosition();
    transform().SetPosition({pointer.x + positionOffset.x, pointer.y + positionOffset.y, transform().position().z});
}

void LevelObjectController::OnPointerUp()
{
    if (!dragging_)
    {
        return;
    }
    dragging_ = false;
    LevelEditor* editor = LevelEditor::instance;
    if (!editor)
    {
        return;
    }
    // Must be asked before the trash is hidden, since only a shown trash area counts.
    const bool overTrash = editor->IsOverTrash();
    editor->ShowTrash(false);
    if (ObjectControlPanel::instance)
    {
        ObjectControlPanel::instance->SetDragging(false);
    }
    // A protected object dropped on the trash simply stays where it was released.
    if (overTrash && isRemovable && ObjectControlPanel::instance)
    {
        ObjectControlPanel::instance->Delete(*this);
    }
    else if (isFixedPath)
    {
        editor->ShowStatus(FIXED_PATH_NOTE);
    }
    LevelEditor::MarkEdited();
}

} // namespace game

/*
 * Applies the panel's buttons to the placed object held in activeObject. Select sets that
 * reference, and the button actions return early when it is empty, so a press with nothing
 * selected changes nothing. Those actions report their change through LevelEditor::MarkEdited,
 * whereas Delete and SetMovingMode leave that to their caller. Showing and hiding switches the
 * panel's own game object on and off.
 */
#include "game/editor/object_control_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/target_controller.h"

#include <cstdio>

namespace game
{

void ObjectControlPanel::Show(bool show)
{
    gameObject().SetActive(show);
}

void ObjectControlPanel::SetDragging(bool dragging)
{
    LevelObjectController* active = activeObject.get();
    if (!active)
    {
        return;
    }
    if (!dragging)
    {
        // The object may have crossed to the other half during the drag, so the place is worked
        // out again before the panel shows.
        PlaceAwayFrom(*active);
    }
    Show(!dragging);
}

void ObjectControlPanel::PlaceAwayFrom(const LevelObjectController& obj)
{
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect)
    {
        return;
    }
    // An object at y = -2 gives edge 1 and the panel hangs topMargin below the top; at y = 0 or
    // higher it stands bottomMargin above the bottom. Anchors and pivot share the edge, so the
    // margin is the whole gap.
    const float edge = obj.transform().position().y < 0.0f ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, edge}, {0.5f, edge});
    rect->pivot = {0.5f, edge};
    rect->anchoredPosition = {0.0f, edge > 0.0f ? -topMargin : bottomMargin};
}

bool ObjectControlPanel::isShown() const
{
    return gameObject().activeSelf();
}

void ObjectControlPanel::Select(LevelObjectController* obj)
{
    if (!obj)
    {
        return;
    }
    LevelObjectController* active = activeObject.get();
    if (obj == active)
    {
        // Cleared before DeSelect, so anything that call runs already sees no selection.
        activeObject = nullptr;
        obj->DeSelect();
        Show(false);
        return;
    }
    if (active)
    {
        active->DeSelect();
    }
    activeObject = obj;
    obj->Select();
    PlaceAwayFrom(*obj);
    Show(true);
    if (auto* button = movingMode.get())
    {
        button->SetActive(obj->isShowFlyingMode);
    }
    if (obj->isShowFlyingMode && obj->target)
    {
        // The mode is set to the value it already has, which makes the button's picture match the
        // newly selected object.
        SetMovingMode(obj, obj->target->movingMode);
    }
}

void ObjectControlPanel::Delete(LevelObjectController& obj)
{
    if (activeObject.get() == &obj)
    {
        // The reference is dropped before the object is destroyed, so the buttons can no longer
        // reach it.
        activeObject = nullptr;
        Show(false);
    }
    engine::Destroy(&obj.gameObject());
}

void ObjectControlPanel::Remove()
{
    LevelObjectController* active = activeObject.get();
    // Only this path respects isRemovable; Delete itself makes no such check.
    if (!active || !active->isRemovable)
    {
        return;
    }
    Delete(*active);
    LevelEditor::MarkEdited();
}

void ObjectControlPanel::Reset()
{
    activeObject = nullptr;
    Show(false);
}

void ObjectControlPanel::SetMovingMode(LevelObjectController* obj, MovingMode mode)
{
    if (!obj || !obj->target)
    {
        return;
    }
    obj->target->movingMode = mode;
    if (auto* image = movingButtonState.get())
    {
        // A mode other than CIRCULAR gets the straight picture.
        image->sprite = mode == MovingMode::CIRCULAR ? circle : straight;
    }
}

void ObjectControlPanel::SwitchMovingMode()
{
    LevelObjectController* active = activeObject.get();
    if (!active || !active->target)
    {
        return;
    }
    engine::Log::Info("Switch moving mode");
    const MovingMode mode = active->target->movingMode;
    if (mode == MovingMode::CIRCULAR)
    {
        SetMovingMode(active, MovingMode::STRAIGHT);
    }
    else if (mode == MovingMode::STRAIGHT)
    {
        engine::Log::Info("Switch moving mode STRAIGHT");
        SetMovingMode(active, MovingMode::CIRCULAR);
    }
    LevelEditor::MarkEdited();
}

void ObjectControlPanel::IncreaseScale(float value)
{
    LevelObjectController* active = activeObject.get();
    if (!active)
    {
        return;
    }
    // Only x is read, and the result is written to all three axes, so the scale ends up uniform.
    // With the default limits, 1.95 plus 0.1 is cut to 2.0, and 0.15 minus 0.1 is raised to 0.1.
    float s = active->transform().localScale().x + value;
    if (s > maxScale)
    {
        s = maxScale;
    }
    if (s < minScale)
    {
        s = minScale;
    }
    active->transform().SetLocalScale({s, s, s});
    LevelEditor::MarkEdited();
}

void ObjectControlPanel::Rotate(float angle)
{
    LevelObjectController* active = activeObject.get();
    if (!active)
    {
        return;
    }
    const engine::Vec3 e = active->transform().eulerAngles();
    // The angle is added to the present turn about z, so 30 and then 15 give 45 degrees; x and y
    // keep a flip intact.
    active->transform().SetEulerAngles({e.x, e.y, e.z + angle});
    LevelEditor::MarkEdited();
}

void ObjectControlPanel::Flip()
{
    LevelObjectController* active = activeObject.get();
    if (!active)
    {
        return;
    }
    const engine::Vec3 e = active->transform().eulerAngles();
    // A half turn about the vertical axis shows the picture mirrored, and a second one restores
    // its facing.
    active->transform().SetEulerAngles({e.x, e.y + 180.0f, e.z});
    LevelEditor::MarkEdited();
}

void ObjectControlPanel::Update()
{
    LevelObjectController* active = activeObject.get();
    if (!active || !scale)
    {
        return;
    }
    char text[32];
    // Read from the transform at each update, so a scale changed elsewhere shows too. One decimal
    // is kept: 0.72 reads "0.7x".
    std::snprintf(text, sizeof text, "%.1fx", static_cast<double>(active->transform().localScale().x));
    scale->text = text;
}

void ObjectControlPanel::OnDestroy()
{
    // Another panel may have taken the pointer since; it is cleared only while it still names this
    // one.
    if (instance == this)
    {
        instance = nullptr;
    }
}

} // namespace game

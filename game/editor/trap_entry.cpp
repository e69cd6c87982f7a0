/*
 * Creates a placed trap from the palette entry by filling a level record from the new object and
 * handing it to the controller's Load. The edit is marked last, so a failed instantiation returns
 * null and leaves the level unmarked.
 */
#include "game/editor/trap_entry.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/levels/level_data.h"

namespace game
{

LevelObjectController* TrapEntry::CreateTrap()
{
    engine::GameObject* object = InstantiateAtOrigin();
    if (!object)
    {
        return nullptr;
    }
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    LevelObjectData data;
    data.path = "Traps/" + object->name();
    data.pos = object->transform().position();
    data.scale = {1.0f, 1.0f, 1.0f};
    auto& controller = object->AddComponent<LevelObjectController>();
    controller.Load(data);
    // The length is the box's diagonal: a size of (0.1, 0.1) gives about 0.14 and no box, (0.2,
    // 0.1) about 0.22 and a box.
    if (size.Length() > 0.2f)
    {
        engine::BoxCollider::Def box;
        box.size = size;
        box.isTrigger = true;
        object->AddComponent<engine::BoxCollider>(box);
    }
    LevelEditor::MarkEdited();
    return &controller;
}

} // namespace game

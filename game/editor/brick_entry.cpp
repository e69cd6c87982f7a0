/*
 * Instantiates the template and gives it a controller loaded from a new record, whose path comes
 * from the object's Item or, without one, from the template.
 */
#include "game/editor/brick_entry.h"

#include "engine/core/game_object.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/levels/level_data.h"
#include "game/objects/item.h"

namespace game
{

LevelObjectController* BrickEntry::CreateBrick()
{
    engine::GameObject* object = InstantiateAtOrigin();
    if (!object)
    {
        return nullptr;
    }
    LevelObjectData data;
    const Item* item = object->GetComponent<Item>();
    data.path = item ? item->path : template_.path;
    data.scale = {1.0f, 1.0f, 1.0f};
    data.pos = object->transform().position();
    auto& controller = object->AddComponent<LevelObjectController>();
    controller.Load(data);
    // Marked last, because the editor counts only objects that already carry a controller.
    LevelEditor::MarkEdited();
    return &controller;
}

} // namespace game

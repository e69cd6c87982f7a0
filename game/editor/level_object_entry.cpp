/*
 * Turns a catalogue record into a pressable entry and, on demand, into an object in the level:
 * Load keeps the template, CreateObject instantiates it, and the new object's Item supplies the
 * data for a LevelObjectController that takes its place.
 */
#include "game/editor/level_object_entry.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_image.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/objects/item.h"
#include "game/objects/moving_object.h"

namespace game
{

void LevelObjectEntry::Load(const LevelItemData& data)
{
    template_ = data.templateRef;
    SetImage(data.sprite);
}

void LevelObjectEntry::SetImage(const std::string& sprite)
{
    if (auto* i = image.get())
    {
        i->sprite = sprite;
    }
}

engine::GameObject* LevelObjectEntry::InstantiateAtOrigin() const
{
    engine::GameObject* object = engine::Instantiate(template_.path);
    if (object && !object->GetComponent<MovingObject>())
    {
        object->transform().SetPosition({});
        object->transform().SetEulerAngles({});
    }
    return object;
}

LevelObjectController* LevelObjectEntry::CreateObject()
{
    engine::GameObject* object = InstantiateAtOrigin();
    if (!object)
    {
        return nullptr;
    }
    Item* item = object->GetComponent<Item>();
    if (!item)
    {
        engine::Log::Error("Palette entry '" + template_.path + "' makes no placed object: its template has no item");
        // The controller can only be loaded from an item, so an object without one is destroyed
        // instead of staying in the scene half made.
        engine::Destroy(object);
        return nullptr;
    }
    auto& controller = object->AddComponent<LevelObjectController>();
    controller.Load(*item);
    // The item may go only after Load, which is handed a reference to it.
    engine::Destroy(item);
    LevelEditor::MarkEdited();
    return &controller;
}

} // namespace game

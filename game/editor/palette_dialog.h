#pragma once
// What the palettes share: a dialog whose entries are made from an entry
// template under a container (a scroll view's content), laid out in rows
// of `columns` cells from the top-left corner.
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"
#include "engine/core/vec.h"
#include "game/editor/level_item_data.h"
#include "game/ui/dialog.h"

#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
} // namespace engine

namespace game
{

class PaletteDialog : public Dialog
{
  public:
    // Scene configuration.
    engine::TemplateRef entryTemplate;
    engine::Ref<engine::RectTransform> container;
    int columns = 5;
    engine::Vec2 cellSize{128.0f, 128.0f};

    // The entries in the container (those being removed not counted).
    int entryCount() const;

  protected:
    // A new entry at the end of the container, or nullptr.
    engine::GameObject* AddEntry();
    void RemoveEntries();
    // One entry for each catalogue element, in order, handed its element (LevelObjectEntry::Load).
    void AddEntries(const std::vector<LevelItemData>& catalogue);
};

} // namespace game

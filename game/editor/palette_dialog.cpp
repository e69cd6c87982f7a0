/*
 * Fills a palette by instantiating the entry template once per catalogue element and placing each
 * by its index in the grid. AddEntry takes the index from entryCount, sets the entry's cell and
 * resizes the content; AddEntries then hands the entry its element. RemoveEntries destroys the
 * children, and since entryCount skips destroyed ones, a refill straight afterwards starts at the
 * first cell again.
 */
#include "game/editor/palette_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/editor/level_object_entry.h"

#include <algorithm>

namespace game
{

int PaletteDialog::entryCount() const
{
    engine::RectTransform* c = container.get();
    if (!c)
    {
        return 0;
    }
    const auto& children = c->transform().children();
    return static_cast<int>(std::count_if(children.begin(), children.end(),
                                          [](engine::Transform* child) { return !child->gameObject().IsDestroyed(); }));
}

engine::GameObject* PaletteDialog::AddEntry()
{
    engine::RectTransform* c = container.get();
    if (!c)
    {
        return nullptr;
    }
    // Counted before the new child is added, so the first entry gets index 0.
    const int index = entryCount();
    engine::GameObject* entry = engine::Instantiate(entryTemplate.path, c->gameObject());
    if (!entry)
    {
        engine::Log::Error("Palette entry template '" + entryTemplate.path + "' is missing");
        return nullptr;
    }
    entry->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // A column count of 0 or less would otherwise make the remainder and division below divide by
    // zero or go negative.
    const int cols = std::max(1, columns);
    if (auto* rect = entry->GetComponent<engine::RectTransform>())
    {
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->pivot = {0.5f, 0.5f};
        // With 5 columns of 128 by 128, index 7 is column 2, row 1, so its centre lies at (320,
        // -192) from the top-left corner.
        rect->anchoredPosition = {cellSize.x * (static_cast<float>(index % cols) + 0.5f),
                                  -cellSize.y * (static_cast<float>(index / cols) + 0.5f)};
    }
    // The content grows with its rows, so the scroll view reaches the last one.
    const int rows = index / cols + 1;
    c->sizeDelta = {cellSize.x * static_cast<float>(cols), cellSize.y * static_cast<float>(rows)};
    return entry;
}

void PaletteDialog::AddEntries(const std::vector<LevelItemData>& catalogue)
{
    for (const LevelItemData& element : catalogue)
    {
        engine::GameObject* entry = AddEntry();
        if (auto* e = entry ? entry->GetComponent<LevelObjectEntry>() : nullptr)
        {
            e->Load(element);
        }
    }
}

void PaletteDialog::RemoveEntries()
{
    engine::RectTransform* c = container.get();
    if (!c)
    {
        return;
    }
    for (engine::Transform* child : c->transform().children())
    {
        engine::Destroy(&child->gameObject());
    }
}

} // namespace game

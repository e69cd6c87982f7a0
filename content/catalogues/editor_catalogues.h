#pragma once
// The editor's catalogues: per level set its backgrounds and bricks, and
// the traps and items every set offers. A new template is one line in the
// tables of editor_catalogues.cpp; the brick templates are registered from
// the same table of kinds, so the palettes and the templates agree.
#include "game/editor/level_item_data.h"

#include <span>
#include <string>
#include <vector>

namespace content
{

inline constexpr int LEVEL_SETS = 3;

// The brick kinds of every level set, in palette order.
std::span<const char* const> BrickKinds();
// "Bricks/LevelN/KIND": the template's path and its picture's.
std::string BrickPath(int set, const char* kind);

std::vector<game::LevelObjectList> LevelSetCatalogues();
game::TrapList TrapCatalogue();

} // namespace content

#pragma once
// The editor's catalogues: what the palettes offer. One LevelObjectList per
// level set (its backgrounds and bricks) and one TrapList for every set.
#include "engine/core/template_registry.h"

#include <string>
#include <vector>

namespace game
{

// One palette entry: the picture it shows and the template it creates.
struct LevelItemData
{
    std::string sprite;
    engine::TemplateRef templateRef;
};

struct LevelObjectList
{
    // Resource folder of the set's backgrounds: this text followed by a
    // background's name is that sprite's resource path.
    std::string backgroundPath;
    // Background names, in palette order; the index is the background's id.
    std::vector<std::string> backgrounds;
    std::vector<LevelItemData> bricks;
};

struct TrapList
{
    std::vector<LevelItemData> traps;
    std::vector<LevelItemData> items;
};

} // namespace game

/*
 * Builds the palettes of level objects from constant tables of names. LevelSetCatalogues makes one
 * list per level set, with the same backgrounds and brick kinds under that set's own paths.
 * TrapCatalogue pairs traps and items with their pictures and does not depend on the set. Each
 * call builds new lists, which the caller owns.
 */
#include "content/catalogues/editor_catalogues.h"

#include <iterator>

namespace content
{
namespace
{
const char* const BACKGROUNDS[] = {"lv1", "lv2", "lv3"};
const char* const BRICKS[] = {"Floor",        "FloorLeft",      "FloorRight",    "Ground", "GroundLeft", "GroundRight",
                              "PlatformLeft", "PlatformMiddle", "PlatformRight", "Block",  "Wall"};

// A template and the picture its palette entry shows.
struct Entry
{
    const char* templatePath;
    // May differ from the template and may repeat: Traps/RollingSaw and Traps/Saw both show
    // Traps/Saw, so a picture does not identify an entry.
    const char* sprite;
};
// Every trap the play scene knows, the movers and shooters included.
const Entry TRAPS[] = {
    {"Traps/Spike", "Traps/Spike"},       {"Traps/Fire", "Traps/Fire"},         {"Traps/Bomb", "Traps/Bomb"},
    {"Traps/Walker", "Traps/WalkerWalk"}, {"Traps/Bat", "Traps/Bat"},           {"Traps/Saw", "Traps/Saw"},
    {"Traps/Turret", "Traps/Turret"},     {"Traps/Gun", "Traps/Gun"},           {"Traps/BlowGun", "Traps/BlowGun"},
    {"Traps/RollingSaw", "Traps/Saw"},    {"Traps/SwoopingBat", "Traps/Bat"},   {"Traps/IceSpike", "Traps/IceSpike"},
    {"Traps/Icicle", "Traps/Icicle"},     {"Traps/LavaFire", "Traps/LavaFire"},
};
const Entry ITEMS[] = {
    {"Items/Door", "Items/Door"},
    {"Items/Treasure", "Items/TreasureIdle"},
};

std::vector<game::LevelItemData> Items(std::span<const Entry> entries)
{
    std::vector<game::LevelItemData> out;
    for (const Entry& e : entries)
    {
        // The picture comes first here, the reverse of Entry's order.
        out.push_back({e.sprite, {e.templatePath}});
    }
    return out;
}
} // namespace

std::span<const char* const> BrickKinds()
{
    return BRICKS;
}

std::string BrickPath(int set, const char* kind)
{
    // Set 2 and "Floor" give "Bricks/Level2/Floor".
    return "Bricks/Level" + std::to_string(set) + "/" + kind;
}

std::vector<game::LevelObjectList> LevelSetCatalogues()
{
    std::vector<game::LevelObjectList> sets;
    // Sets count from 1, so set 1 is element 0 of the result.
    for (int set = 1; set <= LEVEL_SETS; ++set)
    {
        game::LevelObjectList list;
        list.backgroundPath = "Background/Level" + std::to_string(set) + "/";
        list.backgrounds.assign(std::begin(BACKGROUNDS), std::end(BACKGROUNDS));
        for (const char* kind : BRICKS)
        {
            const std::string path = BrickPath(set, kind);
            // A brick's picture and template share one path, unlike a trap's.
            list.bricks.push_back({path, {path}});
        }
        sets.push_back(std::move(list));
    }
    return sets;
}

game::TrapList TrapCatalogue()
{
    return {Items(TRAPS), Items(ITEMS)};
}

} // namespace content

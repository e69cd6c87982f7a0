// The editor's catalogues offer every level object the game ships, each
// with a picture, and nothing the game cannot place.
#include "content/catalogues/editor_catalogues.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "game/objects/item.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Checks both ways. Each catalogue entry has to lead to a working template and picture, and its
// path goes into `offered`; the template registry and the shipped levels are then held against
// that set, so the catalogues have to be read first.
TEST(EditorCatalogues, OfferEveryShippedLevelObjectWithItsPicture)
{
    testing_support::AppHarness h;
    engine::TemplateRegistry& templates = h.runtime().templates();
    std::set<std::string> offered;
    // An ASSERT in a lambda leaves only the lambda, so one broken entry is reported and the loops
    // go on to the next. The path is noted before anything can fail, which keeps a broken entry
    // from being reported again as missing from the palettes.
    auto check = [&](const game::LevelItemData& d) {
        offered.insert(d.templateRef.path);
        EXPECT_NE(engine::SpriteLibrary::Info(d.sprite), nullptr) << d.sprite;
        engine::GameObject* o = templates.Has(d.templateRef.path) ? templates.Instantiate(d.templateRef.path) : nullptr;
        ASSERT_NE(o, nullptr) << d.templateRef.path;
        const game::Item* item = o->GetComponent<game::Item>();
        ASSERT_NE(item, nullptr) << d.templateRef.path;
        // A placed object's record names the template it came from.
        EXPECT_EQ(item->path, d.templateRef.path);
        engine::Destroy(o);
    };
    const std::vector<game::LevelObjectList> sets = content::LevelSetCatalogues();
    ASSERT_EQ(sets.size(), static_cast<size_t>(content::LEVEL_SETS));
    for (const game::LevelObjectList& set : sets)
    {
        ASSERT_FALSE(set.backgrounds.empty());
        for (const std::string& b : set.backgrounds)
        {
            // Path and name are joined as they stand, so any separator has to be part of one of
            // them.
            EXPECT_NE(engine::SpriteLibrary::Info(set.backgroundPath + b), nullptr) << set.backgroundPath + b;
        }
        for (const game::LevelItemData& d : set.bricks)
        {
            check(d);
        }
    }
    const game::TrapList traps = content::TrapCatalogue();
    for (const auto* list : {&traps.traps, &traps.items})
    {
        for (const game::LevelItemData& d : *list)
        {
            check(d);
        }
    }
    // Every brick, trap and item template is offered...
    for (const std::string& path : templates.Paths())
    {
        // Templates under other prefixes, such as Players/Player0, are passed over.
        if (path.starts_with("Bricks/") || path.starts_with("Traps/") || path.starts_with("Items/"))
        {
            EXPECT_TRUE(offered.contains(path)) << path << " is in no palette";
        }
    }
    // ...and so is everything the shipped levels place.
    for (size_t n = 1; n <= game::LevelList::levels().size(); ++n)
    {
        // Levels are numbered from 1, hence the inclusive bound. Missing text and text that does
        // not parse both end as nullopt and fail with the level's number.
        const auto text = game::LevelList::Text(static_cast<int>(n));
        const auto level = text ? game::LevelData::Create(*text) : std::nullopt;
        ASSERT_TRUE(level) << "level " << n;
        for (const game::LevelObjectData& o : level->objects)
        {
            EXPECT_TRUE(offered.contains(o.path)) << "level " << n << ": " << o.path;
        }
    }
}

} // namespace

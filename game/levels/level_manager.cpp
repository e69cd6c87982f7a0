/*
 * Starts levels and builds their objects under the manager's own transform. PlayLevel and PlayTest
 * put a record in the static data and then load the play scene; Start builds from that record, so
 * data must be set before the scene load. Load clears the old children, instantiates a template
 * for each entry within the limits, and lets the item place itself. The other Load overload builds
 * from an asset instead.
 */
#include "game/levels/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/asset_level_data.h"
#include "game/levels/level_limits.h"
#include "game/levels/level_list.h"
#include "game/levels/scenes.h"
#include "game/objects/flying_trap.h"
#include "game/objects/item.h"
#include "game/objects/moving_trap.h"
#include "game/state/attributes.h"

#include <algorithm>
#include <typeinfo>

namespace game
{

void LevelManager::ResetStatics()
{
    level = 0;
    data.reset();
    unlockLevel = -1;
    isPlayTest = false;
    playTestLives = PLAY_TEST_LIVES;
    instance = nullptr;
}

void LevelManager::PlayLevel(int newLevel, const std::function<void()>& fallback)
{
    level = newLevel;
    if (level < 1)
    {
        return;
    }
    // The list may hold fewer levels than the game numbers while levels are
    // still being made: a level it lacks changes nothing, lives and gems included.
    std::optional<std::string> text = LevelList::Text(level);
    if (!text)
    {
        engine::Log::Error("Level " + std::to_string(level) + " is not in the level list");
        return;
    }
    if (Attributes::lives() <= 2)
    {
        Attributes::PayLives(5);
    }
    // Lives are read afresh here, so the choice rests on the count after the PayLives call above.
    if (Attributes::lives() >= 1)
    {
        // A text that does not parse leaves data empty. The scene is loaded all the same, and Load
        // then logs and builds nothing.
        data = LevelData::Create(*text);
        isPlayTest = false;
        Scenes::Load(Scenes::GAME_PLAY);
    }
    else if (fallback)
    {
        fallback();
    }
}

void LevelManager::PlayTest(std::optional<LevelData> record)
{
    data = std::move(record);
    isPlayTest = true;
    playTestLives = PLAY_TEST_LIVES;
    Scenes::Load(Scenes::GAME_PLAY);
}

bool LevelManager::IsShowUnlockNewLevel()
{
    // With level 30, a highest level of 32 ends here with false, while 31 goes on to the
    // finalLevels search.
    if (level + 1 < Attributes::highest_level())
    {
        return false;
    }
    return std::find(finalLevels.begin(), finalLevels.end(), level) != finalLevels.end();
}

void LevelManager::UnlockLevel(int newLevel)
{
    // Set before the scene load, so the value is already in place when the map scene comes up.
    unlockLevel = newLevel;
    Scenes::Load(Scenes::MAP_SCENE);
}

// Sets hold 30 levels and both numbers count from 1. Level 30 gives "1 - 30" and level 31 gives "2
// - 1"; the remainder test keeps a multiple of 30 in the set it closes.
std::string LevelManager::LevelToString(int value)
{
    int q = value / 30;
    int first = value % 30 != 0 ? q + 1 : q;
    return std::to_string(first) + " - " + std::to_string(LevelInSet(value));
}

int LevelManager::LevelInSet(int value)
{
    int r = value % 30;
    return r != 0 ? r : 30;
}

void LevelManager::OnCreate()
{
    instance = this;
}

void LevelManager::OnDestroy()
{
    // Another manager may have registered since this one was created; its pointer must survive
    // this one's destruction.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void LevelManager::Start()
{
    Load(data);
}

void LevelManager::Load(const std::optional<LevelData>& record)
{
    // Returns before Clear, so without a record the existing children stay.
    if (!record)
    {
        engine::Log::Info("Level data not found!!!");
        return;
    }
    Clear();
    // Skip what cannot be placed and build the rest of the level.
    InstantiateItems(*record, [](Item& item, const LevelObjectData& entry) {
        // Walking and flying traps take their path data here, before the
        // placement. Only the exact classes do: a type derived from one of
        // them is placed like any other item.
        const Item& placed = item;
        const std::type_info& type = typeid(placed);
        if (type == typeid(FlyingTrap))
        {
            static_cast<FlyingTrap&>(item).LoadAditionalData(entry);
        }
        if (type == typeid(MovingTrap))
        {
            static_cast<MovingTrap&>(item).LoadAditionalData(entry);
        }
        // Runs for the two trap classes as well, after their path data has been read.
        item.LoadData(entry);
    });
    // A record without a background name leaves the current sprite and frame as they are.
    if (!record->background.empty())
    {
        if (auto* renderer = background.get())
        {
            renderer->SetSprite(record->background);
            renderer->SetFrame(0);
        }
    }
}

void LevelManager::InstantiateItems(const LevelData& record,
                                    const std::function<void(Item&, const LevelObjectData&)>& place)
{
    LevelLimits::ForEachPlaceable(record, [&place](std::size_t index, const LevelObjectData& entry) {
        engine::TemplateRegistry& templates = engine::Runtime::Current().templates();
        // Has is asked first, so an unknown path gives a null object. Both failures meet in the
        // branch below, where object tells them apart for the log line.
        engine::GameObject* object = templates.Has(entry.path) ? templates.Instantiate(entry.path) : nullptr;
        Item* item = object ? object->GetComponent<Item>() : nullptr;
        if (!item)
        {
            engine::Log::Error(
                LevelLimits::SkippedLine(index, entry, object ? "its template has no item" : "no such template"));
            // The template was already instantiated, so without this an object with no item would
            // be left in the scene.
            if (object)
            {
                engine::Destroy(object);
            }
            return;
        }
        place(*item, entry);
    });
}

void LevelManager::Load(AssetLevelData* asset)
{
    if (!asset)
    {
        engine::Log::Info("Level data not found!!!");
        return;
    }
    Clear();
    if (auto* objects = asset->GetAllObjects())
    {
        // Each asset object creates its own instance; this overload applies no LevelLimits check
        // and leaves the background alone.
        for (LevelObject& o : *objects)
        {
            o.CreateInstance();
        }
    }
}

void LevelManager::Clear()
{
    const auto& children = transform().children();
    // Goes from the last child to the first, so a child leaving the list would not shift those
    // still to be visited. The test compares before it decrements: three children give 2, 1, 0,
    // and an empty list never enters the loop.
    for (size_t i = children.size(); i-- > 0;)
    {
        engine::Destroy(&children[i]->gameObject());
    }
}

} // namespace game

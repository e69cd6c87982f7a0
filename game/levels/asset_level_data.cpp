/*
 * Records placed objects as a template plus a placement, and builds them again. Create reads from
 * a transform exactly what CreateInstance writes back, so the two must change together.
 * AssetLevelData gathers such entries in a list that does not exist before the first Add.
 */
#include "game/levels/asset_level_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

#include <utility>

namespace game
{

LevelObject LevelObject::Create(const engine::TemplateRef& templateRef, const engine::Transform& transform)
{
    LevelObject entry;
    entry.templateRef = templateRef;
    entry.position = transform.position();
    entry.rotation = transform.eulerAngles();
    entry.scale = transform.localScale();
    return entry;
}

engine::GameObject* LevelObject::CreateInstance() const
{
    if (!templateRef)
    {
        engine::Log::Error("Level object has no template");
        return nullptr;
    }
    engine::GameObject* instance = engine::Instantiate(templateRef.path);
    if (!instance)
    {
        return nullptr;
    }
    engine::Transform& transform = instance->transform();
    transform.SetPosition(position);
    transform.SetEulerAngles(rotation);
    transform.SetLocalScale(scale);
    return instance;
}

void AssetLevelData::Add(LevelObject levelObject)
{
    if (!levelObjects)
    {
        levelObjects.emplace();
    }
    levelObjects->push_back(std::move(levelObject));
}

std::vector<LevelObject>* AssetLevelData::GetAllObjects()
{
    // Null means nothing was ever added, while a list emptied through this pointer stays non-null.
    // A later Add can move the entries, so keep no pointers to them across it.
    return levelObjects ? &*levelObjects : nullptr;
}

const std::vector<LevelObject>* AssetLevelData::GetAllObjects() const
{
    return levelObjects ? &*levelObjects : nullptr;
}

} // namespace game

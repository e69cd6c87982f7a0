#pragma once
// The older, asset-based level description: entries that name their template
// directly and carry a world placement. The level manager can build a level
// from it; the normal play flow neither produces nor uses it.
#include "engine/core/template_registry.h"
#include "engine/core/vec.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace game
{

// One placed object of an asset-based level.
struct LevelObject
{
    // The template to instantiate ("template" itself is a C++ keyword).
    engine::TemplateRef templateRef;
    engine::Vec3 position;
    engine::Vec3 rotation;
    engine::Vec3 scale;

    // An entry holding `templateRef` and the transform's world position,
    // world Euler angles and local scale.
    static LevelObject Create(const engine::TemplateRef& templateRef, const engine::Transform& transform);

    // Instantiates the template at the scene root of the run in progress,
    // then sets its world position, Euler angles and local scale, in that
    // order. Returns the new object, or nullptr (with an error line) when the
    // entry has no template or the template is unknown.
    engine::GameObject* CreateInstance() const;
};

class AssetLevelData
{
  public:
    // Resource path of the background sprite, and where the door stands.
    // Carried with the description; the level loader reads neither.
    std::string background;
    engine::Vec3 doorPosision;

    // Appends an entry, creating the list on first use.
    void Add(LevelObject levelObject);
    // The list itself, not a copy; nullptr until the first Add.
    std::vector<LevelObject>* GetAllObjects();
    const std::vector<LevelObject>* GetAllObjects() const;

  private:
    std::optional<std::vector<LevelObject>> levelObjects;
};

} // namespace game

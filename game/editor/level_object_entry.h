#pragma once
// A palette entry that creates a placed object: it shows its catalogue
// picture and, when pressed, makes its template a placed object at the
// world origin, with its collider and, for walking and flying traps, its
// path handle (the generic creation, which every palette's entries use).
//
// A mover whose path its template fixes (the rolling saw, the swooping bat)
// plays from its template's place wherever it is put, so the entry makes it
// there: the editor shows it where it will play.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"
#include "game/editor/level_item_data.h"

namespace engine
{
class GameObject;
class UiImage;
} // namespace engine

namespace game
{

class LevelObjectController;

class LevelObjectEntry : public engine::Behaviour
{
  public:
    // Entry template configuration.
    engine::Ref<engine::UiImage> image;

    void Load(const LevelItemData& data);
    // The generic creation; nullptr (with a log line) when the template cannot be placed.
    LevelObjectController* CreateObject();
    const engine::TemplateRef& templateRef() const
    {
        return template_;
    }

  protected:
    // The template at the world origin with no turn (a fixed-path mover at its template's place).
    engine::GameObject* InstantiateAtOrigin() const;

    engine::TemplateRef template_;

  private:
    void SetImage(const std::string& sprite);
};

} // namespace game

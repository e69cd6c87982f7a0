#pragma once
// What makes a scene object a placed object of the editor: its template
// path, whether the user may delete it, its path handle; it turns the object
// into a level record entry and back, shows the selection tint, and follows
// the finger while dragged. A press hands it to the object control panel.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/color.h"
#include "game/levels/level_data.h"

#include <string>

namespace game
{

class Item;
class TargetController;

class LevelObjectController : public engine::Behaviour
{
  public:
    // What a drop of a fixed-path mover tells the designer.
    static constexpr const char* FIXED_PATH_NOTE = "This trap plays on its own path, wherever it is put";

    bool isRemovable = true;
    engine::Ref<TargetController> target;
    bool isShowFlyingMode = false;
    // A mover whose path its template fixes: the play ignores where it is put.
    bool isFixedPath = false;

    // Takes over what the template declares: its path, the door's and the
    // treasure's protection, a trigger box where the press lands, no body,
    // and a path handle for walking and flying traps. The caller removes the
    // item afterwards.
    void Load(Item& data);
    // Places the object (and its handle) as a record entry says.
    void Load(const LevelObjectData& data);
    LevelObjectData GetObjectData() const;

    void Select();
    void DeSelect();

    // Whether a drag is moving the object now.
    bool isDragging() const
    {
        return dragging_;
    }

    void Start() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

  private:
    void Tint(engine::Color color);

    std::string path;
    engine::Vec3 positionOffset;
    bool dragging_ = false;
};

} // namespace game

#pragma once
// The tool panel of the one selected placed object: its scale, and buttons
// to delete, scale, turn and flip it and, for a flying trap, to switch its
// path between straight and circular. It keeps the selection: a press on a
// placed object selects it, switches to it, or deselects it if it was selected.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/objects/moving_mode.h"

#include <string>

namespace engine
{
class GameObject;
class UiImage;
class UiText;
} // namespace engine

namespace game
{

class LevelObjectController;

class ObjectControlPanel : public engine::Behaviour
{
  public:
    static inline ObjectControlPanel* instance = nullptr;

    engine::Ref<LevelObjectController> activeObject;

    // Scene configuration.
    float minScale = 0.1f;
    float maxScale = 2.0f;
    engine::Ref<engine::UiText> scale;
    engine::Ref<engine::GameObject> movingMode;
    engine::Ref<engine::UiImage> movingButtonState;
    std::string circle;
    std::string straight;
    // Canvas pixels between the panel and the screen edge it stands at: the
    // bottom, or the top (under the tool strip) while the selected object is
    // in the lower half, so that the panel never pops up under the finger.
    float bottomMargin = 12.0f;
    float topMargin = 100.0f;

    void Select(LevelObjectController* obj);
    void Remove();
    void SwitchMovingMode();
    void SetMovingMode(LevelObjectController* obj, MovingMode mode);
    void IncreaseScale(float value);
    void Rotate(float angle);
    void Flip();

    // Destroys a placed object with its handle (the trash area's drop too);
    // the panel hides when it was the selected one.
    void Delete(LevelObjectController& obj);
    // The selected object is being dragged: the panel steps aside until the
    // drag ends, then shows again away from where the object was put.
    void SetDragging(bool dragging);
    // Forgets the selection and hides (the editor's content was replaced).
    void Reset();
    bool isShown() const;

    void Update() override;
    void OnDestroy() override;

  private:
    void Show(bool show);
    void PlaceAwayFrom(const LevelObjectController& obj);
};

} // namespace game

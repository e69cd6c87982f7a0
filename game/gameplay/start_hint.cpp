#include "game/gameplay/start_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/door.h"

namespace game
{

void StartHint::Update()
{
    engine::RectTransform* s = sign.get();
    if (!s)
    {
        return;
    }
    const bool waiting = GameManager::GetState() == GameState::START;
    if (s->gameObject().activeSelf() != waiting)
    {
        s->gameObject().SetActive(waiting);
    }
    if (!waiting)
    {
        return;
    }
    Door* door = engine::Runtime::Current().FindBehaviour<Door>();
    engine::Camera* camera = engine::Camera::main();
    if (door && camera)
    {
        engine::Vec3 d = door->transform().position() - camera->transform().position();
        s->anchoredPosition = engine::Vec2{d.x, d.y + aboveDoor} * canvasUnitsPerWorldUnit;
    }
}

} // namespace game

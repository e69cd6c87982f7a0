#include "game/gameplay/start_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/game_manager.h"
#include "game/objects/door.h"

#include <algorithm>

namespace game
{
namespace
{
// Canvas units kept between the sign and the screen's edge.
constexpr float MARGIN = 12.0f;
} // namespace

void StartHint::Update()
{
    engine::RectTransform* s = sign.get();
    if (!s)
    {
        return;
    }
    const GameState state = GameManager::GetState();
    const bool waiting = state == GameState::START;
    if (s->gameObject().activeSelf() != waiting)
    {
        s->gameObject().SetActive(waiting);
    }
    if (!waiting)
    {
        // Once the play has begun (or ended) this scene never waits for a first tap again: only a pause at
        // "Tap to start" goes back to waiting, so the sign has nothing more to do.
        if (state == GameState::PLAYING || state == GameState::GAMEOVER)
        {
            StopUpdates();
        }
        return;
    }
    Door* door = engine::Runtime::Current().FindBehaviour<Door>();
    engine::Camera* camera = engine::Camera::main();
    if (door && camera)
    {
        engine::Vec3 d = door->transform().position() - camera->transform().position();
        engine::Vec2 at = engine::Vec2{d.x, d.y + aboveDoor} * canvasUnitsPerWorldUnit;
        // A door by the edge of the screen: the sign stays whole on the screen.
        if (auto* canvas = s->gameObject().GetComponentInParent<engine::Canvas>())
        {
            const engine::UiRect root = canvas->rootRect();
            const float half = s->width() * 0.5f + MARGIN;
            at.x = std::clamp(at.x, root.x + half, std::max(root.x + half, root.x + root.width - half));
        }
        s->anchoredPosition = at;
    }
}

} // namespace game

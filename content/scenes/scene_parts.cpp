/*
 * Sets up the objects scenes start from, a tagged camera and a backdrop sprite, each returned so
 * the caller can adjust it.
 */
#include "content/scenes/scene_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"

namespace content
{

engine::GameObject& MakeCamera(engine::Runtime& rt)
{
    engine::GameObject& cam = rt.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<engine::Camera>();
    // Called for its effect alone, the result being dropped: controls placed in the scene need the
    // event system to receive presses.
    engine::EventSystem::Of(rt);
    return cam;
}

engine::SpriteRenderer& MakeBackground(engine::Runtime& rt, const std::string& sprite)
{
    engine::GameObject& bg = rt.CreateObject("Background");
    auto& r = bg.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.sortingOrder = -100;
    // Across the whole screen, wide phones' sides included; the level stays in its 16:9 view.
    r.coverScreen = true;
    return r;
}

} // namespace content

/*
 * Lays out a still picture of rendering cases at fixed world positions and registers it as a
 * scene. RegisterRenderTestScene only hands Build over; the objects are created when Build is run.
 * Build places its pictures and texts through Sprite and Label, which return the new renderer so
 * that the caller can go on to change its tint or transform. Sorting orders settle the layers:
 * background -100, bricks 0, items 5, players 10, text 50.
 */
#include "content/scenes/render_test_scene.h"

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

#include <string>

namespace content
{
namespace
{
using engine::Vec3;

engine::SpriteRenderer& Sprite(engine::Runtime& rt, const std::string& name, const std::string& sprite, Vec3 at,
                               int frame = 0, int order = 0)
{
    engine::GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    sr.SetSprite(sprite);
    sr.SetFrame(frame);
    sr.sortingOrder = order;
    return sr;
}

engine::TextRenderer& Label(engine::Runtime& rt, const std::string& text, Vec3 at, float size = 22.0f)
{
    engine::GameObject& o = rt.CreateObject("Label " + text);
    o.transform().SetPosition(at);
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.text = text;
    t.fontSize = size;
    // Higher than the largest sprite order used in Build, so text stays on top.
    t.sortingOrder = 50;
    return t;
}

void Build(engine::Runtime& rt)
{
    // Set up like MakeCamera's camera, but without asking for the event system: the scene has
    // nothing to press.
    engine::GameObject& cam = rt.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<engine::Camera>();

    Sprite(rt, "Background", "Background/Level1/lv1", {0.0f, 0.0f, 0.0f}, 0, -100);

    // A floor of 0.72-unit bricks along the bottom edge, capped at both ends.
    const float brick = 0.72f;
    // Brick positions are centres, so half a brick lifts the row's lower side onto the view's
    // edge: -3.6 + 0.36 = -3.24.
    const float floorY = -3.6f + brick / 2;
    for (int i = 0; i < 18; ++i)
    {
        const char* kind = i == 0    ? "Bricks/Level1/FloorLeft"
                           : i == 17 ? "Bricks/Level1/FloorRight"
                                     : "Bricks/Level1/Floor";
        // Centres run from -6.04 to 6.2, so the 18 bricks span 12.96 units and the last one ends
        // at 6.56, slightly past the right edge of the 12.8-unit view at 6.4.
        Sprite(rt, "Brick", kind, {-6.4f + brick / 2 + brick * static_cast<float>(i), floorY, 0.0f});
    }
    // A floating platform.
    const char* platform[] = {"Bricks/Level1/PlatformLeft", "Bricks/Level1/PlatformMiddle",
                              "Bricks/Level1/PlatformRight"};
    for (int i = 0; i < 3; ++i)
    {
        Sprite(rt, "Platform", platform[i], {-1.44f + brick * static_cast<float>(i), 0.3f, 0.0f});
    }

    // Players standing on the floor (1 unit tall, pivot in the middle).
    const float standY = -3.6f + brick + 0.5f;
    // standY is -2.38, so a player's head is at -1.88 and the label's centre at -1.63, a quarter
    // unit above it.
    const float labelY = standY + 0.75f;
    Sprite(rt, "Player", "Players/Player0/Run", {-4.8f, standY, 0.0f}, 2, 10);
    Label(rt, "facing right", {-4.8f, labelY, 0.0f});

    Sprite(rt, "Player scaled -1", "Players/Player0/Run", {-2.4f, standY, 0.0f}, 2, 10)
        .transform()
        .SetLocalScale({-1.0f, 1.0f, 1.0f});
    Label(rt, "x scale -1", {-2.4f, labelY, 0.0f});

    Sprite(rt, "Player turned", "Players/Player0/Run", {0.0f, standY, 0.0f}, 2, 10)
        .transform()
        .SetEulerAngles({0.0f, 180.0f, 0.0f});
    Label(rt, "Euler y 180", {0.0f, labelY, 0.0f});

    Sprite(rt, "Player red", "Players/Player0/Run", {2.4f, standY, 0.0f}, 2, 10).color = {1.0f, 0.35f, 0.35f, 1.0f};
    Label(rt, "tinted red", {2.4f, labelY, 0.0f});

    Sprite(rt, "Player faded", "Players/Player0/Jump", {4.8f, standY, 0.0f}, 0, 10).color = {1.0f, 1.0f, 1.0f, 0.5f};
    Label(rt, "alpha 0.5", {4.8f, labelY, 0.0f});

    // Sheet frames side by side and a turned trap.
    for (int f = 0; f < 4; ++f)
    {
        // Centres fall at -5.6, -4.3, -3.0 and -1.7; their middle, -3.65, is the x of the label
        // below.
        Sprite(rt, "Treasure", "Items/TreasureIdle", {-5.6f + 1.3f * static_cast<float>(f), 1.8f, 0.0f}, f, 5);
    }
    Label(rt, "sheet frames 0-3", {-3.65f, 1.0f, 0.0f});
    Sprite(rt, "Saw", "Traps/Saw", {3.2f, 1.6f, 0.0f}, 1, 5).transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    Label(rt, "turned 30", {3.2f, 0.7f, 0.0f});
    Sprite(rt, "Door", "Items/Door", {5.4f, 1.4f, 0.0f}, 0, 5);

    engine::TextRenderer& title = Label(rt, "Quarrapin render test", {0.0f, 3.05f, 0.0f}, 44.0f);
    title.bold = true;
    title.color = {1.0f, 0.95f, 0.7f, 1.0f};
}
} // namespace

void RegisterRenderTestScene(engine::Runtime& runtime)
{
    if (!runtime.scenes().Has(RENDER_TEST_SCENE))
    {
        runtime.scenes().Register(RENDER_TEST_SCENE, Build);
    }
}

} // namespace content

#pragma once
// A bare world for the moving traps and shooters: the game's content and
// layers, a game manager (no scene, no HUD), a level manager to place
// objects from level records, bricks, and a stand-in character that stays
// where a test puts it. Frames are the engine's fixed 1/60 s.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/vec.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "content/layers.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace mover_test
{

using engine::GameObject;
using engine::Vec3;
using game::GameState;

inline constexpr float FRAME = 1.0f / 60.0f;

class MoverWorld : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gm = &rt().CreateObject("GameManager").AddComponent<game::GameManager>();
        levels = &rt().CreateObject("LevelManager").AddComponent<game::LevelManager>();
        h.Step(); // both start
        h.log().Clear();
    }

    engine::Runtime& rt()
    {
        return h.runtime();
    }
    void Step(int frames = 1)
    {
        h.Step(frames);
    }
    void SetState(GameState state)
    {
        gm->SetState(state);
    }

    // An entry of a level record, as the editor writes it.
    static game::LevelObjectData Entry(const std::string& path, Vec3 pos, Vec3 target = {}, int mode = 0, Vec3 rot = {},
                                       Vec3 scale = Vec3::One())
    {
        game::LevelObjectData e;
        e.path = path;
        e.pos = pos;
        e.rot = rot;
        e.scale = scale;
        e.target = target;
        e.movingMode = static_cast<game::MovingMode>(mode);
        return e;
    }
    // Places the entries through the level manager, as a play scene does,
    // then runs a frame so that they start.
    void Place(std::vector<game::LevelObjectData> entries)
    {
        game::LevelData record;
        record.objects = std::move(entries);
        levels->Load(record);
        Step();
    }
    template <class T> T& PlaceOne(game::LevelObjectData entry)
    {
        Place({entry});
        std::vector<T*> all = rt().FindAll<T>();
        EXPECT_FALSE(all.empty()) << "no " << entry.path;
        return *all.back();
    }
    // A solid brick on the ground layer, centred at (x, y).
    GameObject& Brick(float x, float y)
    {
        GameObject* b = rt().templates().Instantiate("Bricks/Level1/Block", {x, y, 0.0f}, {});
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // A floor of bricks whose top is at y = 0, from x0 to x1.
    void Floor(float x0, float x1)
    {
        for (float x = x0; x <= x1 + 1e-3f; x += 0.72f)
        {
            Brick(x, -0.36f);
        }
    }
    // A stand-in character: a solid box on the player layer that nothing
    // moves (kinematic, no controls of its own), published as the game
    // manager's character.
    game::PlayerController& Character(Vec3 at)
    {
        GameObject& o = rt().CreateObject("Player");
        o.SetTag("Player");
        o.SetLayer(content::LAYER_PLAYER);
        o.transform().SetPosition(at);
        engine::Rigidbody::Def def;
        def.type = engine::Rigidbody::Type::KINEMATIC;
        o.AddComponent<engine::Rigidbody>(def);
        engine::BoxCollider::Def box;
        box.size = {0.44f, 0.6f};
        o.AddComponent<engine::BoxCollider>(box);
        auto& pc = o.AddComponent<game::PlayerController>();
        // Configured as its template must be, yet it stays where the test puts it: the body the controller
        // drives is one of its own on a child, still and without colliders; its animator has no states and its
        // probes feel no layer.
        engine::Rigidbody::Def controls;
        controls.type = engine::Rigidbody::Type::KINEMATIC;
        controls.gravityScale = 0.0f;
        pc.rb2d = &rt().CreateObject("Controls", &o).AddComponent<engine::Rigidbody>(controls);
        pc.anim = &o.AddComponent<engine::Animator>();
        pc.groundCheck = pc.frontCheck = &rt().CreateObject("Probe", &o).transform();
        gm->player = &pc;
        return pc;
    }

    testing_support::AppHarness h;
    game::GameManager* gm = nullptr;
    game::LevelManager* levels = nullptr;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace mover_test

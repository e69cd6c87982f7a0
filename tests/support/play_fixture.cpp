/*
 * Builds small levels piece by piece and plays them in the game scene. A FixtureLevel collects
 * objects into a record, PlayScene::Start hands the record to the level manager and loads the
 * scene, and taps and clicks are then queued as scripted input for the current frame. The
 * accessors dereference the game manager and its player, so they are for use after Start. A
 * StepRecorder can be added to sample the player's velocity at each physics step.
 */
#include "tests/support/play_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/render/camera.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/objects/door.h"
#include "game/objects/treasure.h"
#include "game/player/player_controller.h"

#include <gtest/gtest.h>

namespace testing_support
{

// Returns the level itself, so calls can be chained; objects keep the order in which they were
// added.
FixtureLevel& FixtureLevel::Add(const std::string& path, float x, float y)
{
    game::LevelObjectData entry;
    entry.path = path;
    entry.pos = {x, y, 0.0f};
    entry.scale = {1.0f, 1.0f, 1.0f};
    data.objects.push_back(entry);
    return *this;
}

FixtureLevel& FixtureLevel::Floor(float x0, float x1, float y)
{
    // The half cell of slack keeps the last brick when repeated float addition overshoots x1 a
    // little. If CELL were 0.5, a floor from 0 to 1 would get bricks at 0, 0.5 and 1, and stop at
    // 1.5, which is past 1.25.
    for (float x = x0; x <= x1 + CELL * 0.5f; x += CELL)
    {
        Add("Bricks/Level1/Floor", x, y);
    }
    return *this;
}

FixtureLevel& FixtureLevel::Wall(float x, float y0, float y1)
{
    for (float y = y0; y <= y1 + CELL * 0.5f; y += CELL)
    {
        Add("Bricks/Level1/Wall", x, y);
    }
    return *this;
}

FixtureLevel& FixtureLevel::Door(float x, float y)
{
    return Add("Items/Door", x, y);
}

FixtureLevel& FixtureLevel::Treasure(float x, float y)
{
    return Add("Items/Treasure", x, y);
}

StepRecorder::StepRecorder(engine::Rigidbody* body) : body_(body)
{
}

void StepRecorder::PhysicsStep(float)
{
    // The reference is asked anew at each step; once it yields null, no more samples are added.
    if (engine::Rigidbody* body = body_.get())
    {
        samples.push_back({engine::Time::frameCount(), body->velocity()});
    }
}

void PlayScene::Start(const game::LevelData& record)
{
    // Set before the scene is loaded, so the record is in place when the scene starts.
    game::LevelManager::data = record;
    h.LoadScene(game::Scenes::GAME_PLAY);
    h.Step();
}

long PlayScene::frame() const
{
    return engine::Time::frameCount();
}

// Only queues the tap, at a fixed screen point; the caller steps the frames that play it.
void PlayScene::Tap()
{
    engine::ScriptedInput::Of(h.runtime()).Tap({640.0f, 420.0f}, frame());
}

void PlayScene::Click(engine::Vec2 world)
{
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    auto& script = engine::ScriptedInput::Of(h.runtime());
    script.MouseDown({screen.x, screen.y}, frame());
    // No frame is stepped between the two calls, so the button goes up exactly one frame after it
    // went down. As with Tap, stepping is left to the caller.
    script.MouseUp({screen.x, screen.y}, frame() + 1);
}

void PlayScene::ClickWidget(const engine::GameObject& widget)
{
    h.ClickWidget(widget);
}

void PlayScene::ClickHud(const std::string& name, int frames)
{
    // Searches below the HUD's own object only, so a widget of the same name elsewhere is not
    // clicked.
    engine::GameObject* widget = FindWidget(hud().gameObject(), name);
    ASSERT_NE(widget, nullptr) << name;
    ClickWidget(*widget);
    h.Step(frames);
}

engine::GameObject* PlayScene::FindWidget(const engine::GameObject& root, const std::string& name)
{
    return AppHarness::FindWidget(root, name);
}

bool PlayScene::TapAndWaitForCharacter(int maxFrames)
{
    Tap();
    return h.StepUntil(
        [this] {
            // The state is tested first, so the player is not dereferenced until the game is
            // PLAYING. The character must also be active and in its own PLAY state.
            return game::GameManager::GetState() == game::GameState::PLAYING && player().gameObject().activeSelf() &&
                   player().playerState == game::PlayerController::State::PLAY;
        },
        maxFrames);
}

bool PlayScene::StepUntilSceneChange(int maxFrames)
{
    return h.StepUntilSceneChange(maxFrames);
}

game::GameManager& PlayScene::gm() const
{
    return *game::GameManager::instance;
}

game::PlayerController& PlayScene::player() const
{
    return *game::GameManager::GetPlayer();
}

engine::Rigidbody& PlayScene::body() const
{
    return *player().rb2d.get();
}

game::HUDController& PlayScene::hud() const
{
    return *gm().hud.get();
}

// Gives the first door found, or nullptr when the level has none, so a test can check for its
// absence.
game::Door* PlayScene::door() const
{
    auto all = h.runtime().FindAll<game::Door>();
    return all.empty() ? nullptr : all.front();
}

game::Treasure* PlayScene::treasure() const
{
    auto all = h.runtime().FindAll<game::Treasure>();
    return all.empty() ? nullptr : all.front();
}

engine::HeadlessAudioBackend& PlayScene::audio() const
{
    return *engine::HeadlessAudioBackend::Of(h.runtime());
}

// Binds to the body the player has now, so call it after Start. The runtime holds the recorder,
// and the caller gets a reference.
StepRecorder& PlayScene::RecordSteps()
{
    // Added after the physics world, so it sees each step's result.
    return h.runtime().AddSystem<StepRecorder>(&body());
}

} // namespace testing_support

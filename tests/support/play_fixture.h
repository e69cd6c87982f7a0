#pragma once
// Small levels composed in a test, and the play scene started with one:
// the parts of a play a test reaches for (game manager, character, HUD,
// door, treasure), a tap away from the HUD, clicks on HUD buttons, the
// run's recorded audio and the character's velocity after each physics step.
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/vec.h"
#include "game/levels/level_data.h"
#include "tests/support/app_harness.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class HeadlessAudioBackend;
class Rigidbody;
} // namespace engine

namespace game
{
class Door;
class GameManager;
class HUDController;
class PlayerController;
class Treasure;
} // namespace game

namespace testing_support
{

// A level record built in a test, on the 0.72 grid of the bricks. The
// screen shows x from -6.4 to 6.4 and y from -3.6 to 3.6.
class FixtureLevel
{
  public:
    static constexpr float CELL = 0.72f;
    // Centre of the floor row; its top is at -2.88.
    static constexpr float FLOOR_Y = -3.24f;
    // A trap standing on the floor.
    static constexpr float ON_FLOOR_Y = -2.52f;
    // Where the door and the treasure stand on the floor (as the shipped levels place them).
    static constexpr float DOOR_Y = -2.16f;
    static constexpr float TREASURE_Y = -2.28f;

    FixtureLevel& Add(const std::string& path, float x, float y);
    // Floor bricks with centres from x0 to x1, one a cell.
    FixtureLevel& Floor(float x0, float x1, float y = FLOOR_Y);
    // Wall bricks at x with centres from y0 up to y1.
    FixtureLevel& Wall(float x, float y0, float y1);
    FixtureLevel& Door(float x, float y = DOOR_Y);
    FixtureLevel& Treasure(float x, float y = TREASURE_Y);

    game::LevelData data;
};

// Records the character's body velocity right after every physics step,
// before any behaviour's per-frame step overwrites it.
class StepRecorder : public engine::System
{
  public:
    struct Sample
    {
        long frame;
        engine::Vec2 velocity;
    };
    explicit StepRecorder(engine::Rigidbody* body);
    void PhysicsStep(float dt) override;
    std::vector<Sample> samples;

  private:
    engine::Ref<engine::Rigidbody> body_;
};

class PlayScene
{
  public:
    explicit PlayScene(AppHarness& harness) : h(harness)
    {
    }

    // Loads "GamePlay" with `record` (as a play-test does) and runs its
    // first frame, so that every object has started.
    void Start(const game::LevelData& record);
    // Finger 0 taps the middle of the screen (no control there) in the next frame.
    void Tap();
    // The mouse clicks the screen point of a world position in the next frame (down, up a frame later).
    void Click(engine::Vec2 world);
    // The mouse clicks the middle of a canvas widget in the next frame.
    void ClickWidget(const engine::GameObject& widget);
    // Clicks the HUD's widget named `name` (its dialogs' too), then steps
    // `frames` frames; fails the test when the HUD has no such widget.
    void ClickHud(const std::string& name, int frames = 3);
    // The first object named `name` below `root`, depth first (nullptr: none), for a widget of a dialog.
    static engine::GameObject* FindWidget(const engine::GameObject& root, const std::string& name);
    // Taps, then steps until the door has let the character out; whether it did.
    bool TapAndWaitForCharacter(int maxFrames = 180);
    // Steps until the next scene change has been applied; whether it came.
    bool StepUntilSceneChange(int maxFrames);

    game::GameManager& gm() const;
    game::PlayerController& player() const;
    engine::Rigidbody& body() const;
    game::HUDController& hud() const;
    game::Door* door() const;
    game::Treasure* treasure() const;
    engine::HeadlessAudioBackend& audio() const;
    // Starts recording the character's velocity after each physics step.
    StepRecorder& RecordSteps();
    long frame() const;

    AppHarness& h;
};

} // namespace testing_support

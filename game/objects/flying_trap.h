#pragma once
// A trap that flies along the path the level gives it: back and forth along
// a straight travel vector, or round a circle through its start and the far
// end. Every frame it is put straight onto the path at the point reached by
// its time of play (no physics moves it), facing the way it moves. Time only
// runs while the game is playing, so pausing freezes the flight.
#include "engine/core/vec.h"
#include "game/objects/moving_mode.h"
#include "game/objects/trap.h"

namespace game
{

struct LevelObjectData;

class FlyingTrap : public Trap
{
  public:
    using MovingMode = game::MovingMode;

    // Travel vector from the start to the far end of the path, and its shape:
    // from the level record; adjusted for a mirrored placement at the start.
    engine::Vec3 targetDistance{1.0f, 0.0f, 0.0f};
    MovingMode mode = MovingMode::STRAIGHT;

    // Takes the travel vector and path shape of a level record entry.
    void LoadAditionalData(const LevelObjectData& data);

    void Start() override;
    void Update() override;

    // Template configuration: world units per second along a straight path.
    float speed = 1.0f;

  private:
    engine::Vec3 startPosition;
    float time = 0.0f;
    float pathLength = 0.0f; // of the travel vector, as fixed at the start
    float currentPosX = 0.0f;
    float startAngle = 0.0f;
    float radius = 0.0f;
    engine::Vec3 center;
    bool isMoveClockwise = true;
};

} // namespace game

#pragma once
// The walking trap the level editor places: it walks along the ground
// between its start and its patrol distance and turns back at either end
// or when the ground layers block its way within one unit. A turn is an
// animation: Turn stops the body and sets "Flip"; the end of the turn
// animation calls Flip, which reverses the trap and its picture. It walks
// only while the game is playing; its probes and turns run in every state.
#include "engine/core/ref.h"
#include "game/objects/trap.h"

#include <cstdint>

namespace engine
{
class Animator;
class Rigidbody;
} // namespace engine

namespace game
{

struct LevelObjectData;

class MovingTrap : public Trap
{
  public:
    MovingTrap();

    // Takes the patrol distance (target x) of a level record entry.
    void LoadAditionalData(const LevelObjectData& data);
    // Reverses the trap; raised by the end of the turn animation.
    void Flip();

    void Start() override;
    void Update() override;

    // Template configuration.
    engine::Ref<engine::Rigidbody> rb; // the walking (dynamic) body
    float speed = 10.0f;               // velocity is speed x frame time
    int32_t isFaceRight = 1;           // +1 right, -1 left
    engine::Ref<engine::Animator> animator;
    uint32_t grounds = 0;  // layers that block the way
    bool freeMove = false; // ignore the patrol ends, turn only at obstacles

    // Read-only views of the patrol.
    float patrolDistance() const
    {
        return distance;
    }
    float patrolStart() const
    {
        return startPoint;
    }
    float patrolEnd() const
    {
        return endPoint;
    }
    bool turning() const
    {
        return isTurning;
    }

  protected:
    void Move();
    void HitCheck();
    void Turn();

  private:
    void Check();

    float distance = 0.0f;
    bool isTurning = false;
    float startPoint = 0.0f;
    float endPoint = 0.0f;
};

} // namespace game

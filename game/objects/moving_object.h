#pragma once
// A mover configured wholly on its template: it walks (turning back at the
// ends of its span or when it bumps into the ground layer) or flies along a
// straight back-and-forth line or a circle measured from a world position
// the template gives. It moves only while the game is playing.
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "game/objects/trap.h"

#include <cstdint>

namespace engine
{
class Rigidbody;
class Transform;
} // namespace engine

namespace game
{

class MovingObject : public Trap
{
  public:
    enum class Type : int32_t
    {
        NONE = 0, // no flight
        STRAIGHT = 1,
        CIRCULAR = 2
    };

    // Template configuration.
    engine::Transform* target = nullptr; // child: the other end of the walk, the extent of the flight
    engine::Vec3 startPosition;          // world position the flight is measured from; one end of the walk
    float speed = 0.2f;                  // walking units per second; ping-pong rate of the straight flight
    engine::Ref<engine::Rigidbody> rb2d;
    bool isFlying = false;
    Type movingMode = Type::STRAIGHT;

    void Move(float move);
    void SetFacingRight(bool isRight);
    void Flip();

    void Start() override;
    void Update() override;
    void OnContact(const engine::Contact& contact) override;

  private:
    float time = 0.0f;
    float targetLat = 0.0f;
};

} // namespace game

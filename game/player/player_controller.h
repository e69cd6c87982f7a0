#pragma once
// The character the player steers with a single tap: it runs on its own in
// the direction it faces; a tap on the ground jumps, a tap against a wall in
// the air jumps off the wall and turns it around. It probes for ground and
// walls, feeds its animator, freezes when the game pauses and carries out
// its death, whose animation's end hands the failure to the game manager.
#include "engine/anim/animator_parameter.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/physics/physics.h"
#include "game/objects/trap.h"

#include <cstdint>
#include <string>

namespace engine
{
class Animator;
class AudioSource;
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace game
{

class PlayerController : public engine::Behaviour
{
  public:
    enum class State : int32_t
    {
        PLAY = 0,
        PAUSE = 1,
        DEAD = 2,
        GAME_OVER = 3
    };
    // Causes for Dead(int).
    // Below this height the character has left the level downwards (the view's
    // bottom edge is at -3.6; it is then wholly out of sight): it dies.
    static constexpr float FALL_LINE_Y = -4.4f;
    static constexpr int NORMAL_DEAD = 0;
    static constexpr int BURNING_DEAD = 1;

    // Names of the character's animator parameters.
    struct AnimationState
    {
        static constexpr const char* JumpTrigger = "Jump";
        static constexpr const char* WallSlide = "WallSlide";
        static constexpr const char* IsGround = "IsGround";
        static constexpr const char* IsTouchWall = "IsTouchWall";
        static constexpr const char* Up = "Up";
        static constexpr const char* Dead = "Dead";
        static constexpr const char* Burn = "Burn";
    };

    // Template configuration (and state the template may preset).
    bool isFacingRight = true;
    float speed = 10.0f;
    float jumpForce = 400.0f;
    float wallJumpForce = 250.0f;
    engine::Ref<engine::Rigidbody> rb2d;
    engine::Ref<engine::Animator> anim;
    uint32_t whatIsGround = 0;
    bool isGround = true;
    bool isTouchWall = false;
    engine::Vec2 wallJumpDirection{-0.5f, 1.2f};
    engine::Vec3 velocity;
    State playerState = State::PLAY;
    engine::Transform* groundCheck = nullptr;
    engine::Transform* frontCheck = nullptr;
    float groundRadius = 0.12f;
    float slideSpeed = 1.25f;
    engine::Ref<engine::AudioSource> sfx;
    std::string jumpSFX; // resource path of the jump clip

    PlayerController();

    void SetState(State state);
    void Move(float move);
    void CheckControl();
    void Jump();
    void Flip();
    void Dead(int cause);
    void Dead(Trap::Effect effect);
    // Raised by the end of the death animations with "Dead" or "Burn".
    void OnAnimationEnd(const std::string& state);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void PhysicsStep() override;

  private:
    void Destroy();
    void OnGameStart();
    void CheckState();
    void CheckTouchGround();
    void Pause(bool isPause);
    // Whether ground layers touch the circle at `point`; `memo` is what this probe kept from the frame before.
    bool Probe(const engine::Transform* point, engine::CircleProbeMemo& memo) const;
    engine::CircleProbeMemo wallProbe_;
    engine::CircleProbeMemo groundProbe_;
    // The animator parameters set every frame, each found once.
    engine::AnimatorParameter upParameter_{AnimationState::Up};
    engine::AnimatorParameter isGroundParameter_{AnimationState::IsGround};
    engine::AnimatorParameter isTouchWallParameter_{AnimationState::IsTouchWall};
    void PlayJumpSound();
};

} // namespace game

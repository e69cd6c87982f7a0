#include "game/player/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_system.h"
#include "game/gameplay/game_manager.h"
#include "game/state/attributes.h"

namespace game
{

PlayerController::PlayerController()
{
    // Messages and animation events that reach the character by name.
    PublishMessage("Dead", [this](int effect) { Dead(static_cast<Trap::Effect>(effect)); });
    Publish("OnDeadEnd", [this] { OnAnimationEnd("Dead"); });
    Publish("OnBurnEnd", [this] { OnAnimationEnd("Burn"); });
    Publish("Destroy", [this] { Destroy(); });
}

void PlayerController::Start()
{
    // Without these the character neither moves, nor animates, nor feels the ground and the walls.
    Require(rb2d, "rb2d");
    Require(anim, "anim");
    Require(groundCheck, "groundCheck");
    Require(frontCheck, "frontCheck");
    if (GameManager::instance)
    {
        GameManager::instance->AddStartGameEvent(gameObject().name(), [this] { OnGameStart(); });
    }
    CheckTouchGround();
}

void PlayerController::OnEnable()
{
    // The character appears (at the door): what it stands on is probed where
    // it is now, so a tap in its first frame does not jump off ground it left
    // behind where it was built.
    CheckTouchGround();
}

void PlayerController::Update()
{
    CheckState();
}

void PlayerController::PhysicsStep()
{
    if (auto* a = anim.get(); a && rb2d)
    {
        a->SetFloat(upParameter_, rb2d->velocity().y);
    }
}

void PlayerController::CheckState()
{
    switch (playerState)
    {
    case State::PLAY:
        // Fallen out of the level: nothing can bring it back, so it dies as on a spike.
        if (transform().position().y < FALL_LINE_Y)
        {
            Dead(Trap::Effect::DEAD);
            break;
        }
        Move(1.0f);
        CheckControl();
        CheckTouchGround();
        if (isTouchWall && !isGround && rb2d && rb2d->velocity().y < 0.0f)
        {
            rb2d->SetVelocity({rb2d->velocity().x, -slideSpeed});
        }
        break;
    case State::GAME_OVER:
        if (isGround)
        {
            playerState = State::PAUSE;
            Pause(true);
        }
        break;
    case State::PAUSE:
    case State::DEAD:
        break;
    }
}

void PlayerController::Move(float move)
{
    if (auto* body = rb2d.get())
    {
        body->SetVelocity({speed * (isFacingRight ? 1.0f : -1.0f) * move, body->velocity().y});
    }
}

void PlayerController::CheckControl()
{
    if (engine::Input::touchCount() == 0)
    {
        return;
    }
    // Only a touch that began this frame can jump; the UI is asked about that one alone (a raycast of the
    // canvases), not about a finger held on.
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::BEGAN)
    {
        return;
    }
    if (auto* events = gameObject().runtime().GetSystem<engine::EventSystem>();
        events && events->IsPointerOverUi(touch.fingerId))
    {
        return;
    }
    Jump();
}

bool PlayerController::Probe(const engine::Transform* point, engine::CircleProbeMemo& memo) const
{
    if (!point)
    {
        return false;
    }
    engine::Vec3 p = point->position();
    return engine::Physics::OverlapCircleAny({p.x, p.y}, groundRadius, whatIsGround, true, &gameObject(), &memo);
}

void PlayerController::CheckTouchGround()
{
    isTouchWall = Probe(frontCheck, wallProbe_);
    if (auto* a = anim.get())
    {
        a->SetBool(isTouchWallParameter_, isTouchWall);
    }
    isGround = Probe(groundCheck, groundProbe_);
    if (auto* a = anim.get())
    {
        a->SetBool(isGroundParameter_, isGround);
    }
    if (isTouchWall && !isGround && rb2d && rb2d->velocity().y == 0.0f)
    {
        rb2d->SetVelocity({-0.02f, 0.0f});
    }
}

void PlayerController::PlayJumpSound()
{
    if (Attributes::soundOn())
    {
        if (auto* s = sfx.get())
        {
            s->PlayOneShot(jumpSFX);
        }
    }
}

void PlayerController::Jump()
{
    engine::Rigidbody* body = rb2d.get();
    if (!body)
    {
        return;
    }
    engine::Animator* a = anim.get();
    if (isGround)
    {
        PlayJumpSound();
        if (!isTouchWall && a)
        {
            a->SetTrigger(AnimationState::JumpTrigger);
        }
        float force = isTouchWall ? wallJumpForce : jumpForce;
        // Every ground jump starts from rest upwards and keeps the run, so
        // it is the same jump whatever the frame: the bump of a seam between
        // bricks neither adds to it nor costs it a frame of the run.
        body->SetVelocity({body->velocity().x, 0.0f});
        body->AddForce({0.0f, force});
    }
    else if (isTouchWall)
    {
        PlayJumpSound();
        if (a)
        {
            a->SetTrigger(AnimationState::JumpTrigger);
        }
        Flip();
        body->SetVelocity({0.0f, 0.0f});
        if (a)
        {
            a->SetBool(AnimationState::WallSlide, false);
        }
        body->AddForce(wallJumpDirection * jumpForce);
    }
}

void PlayerController::Flip()
{
    isFacingRight = !isFacingRight;
    engine::Vec3 s = transform().localScale();
    s.x = isFacingRight ? 1.0f : -1.0f;
    transform().SetLocalScale(s);
}

void PlayerController::Pause(bool isPause)
{
    engine::Rigidbody* body = rb2d.get();
    if (body)
    {
        if (isPause)
        {
            engine::Vec2 v = body->velocity();
            velocity = {v.x, v.y, 0.0f};
            body->SetVelocity({0.0f, 0.0f});
        }
        else
        {
            body->SetVelocity({velocity.x, velocity.y});
        }
        body->SetKinematic(isPause);
    }
    if (auto* a = anim.get())
    {
        a->SetEnabled(!isPause);
    }
}

void PlayerController::SetState(State state)
{
    // A dying character stays dying: pausing, resuming and the end of the
    // play only freeze and unfreeze it, so its death always runs to its end.
    if (playerState != State::DEAD)
    {
        playerState = state;
    }
    switch (state)
    {
    case State::PLAY:
        Pause(false);
        break;
    case State::PAUSE:
    case State::GAME_OVER:
        Pause(true);
        break;
    case State::DEAD:
        break;
    }
}

void PlayerController::OnGameStart()
{
    if (playerState != State::DEAD)
    {
        playerState = State::PLAY;
    }
}

void PlayerController::Dead(int cause)
{
    if (auto* body = rb2d.get())
    {
        body->SetVelocity({0.0f, 0.0f});
    }
    playerState = State::DEAD;
    engine::Animator* a = anim.get();
    if (!a)
    {
        return;
    }
    if (cause == BURNING_DEAD)
    {
        a->SetBool(AnimationState::Burn, true);
    }
    else if (cause == NORMAL_DEAD)
    {
        a->SetBool(AnimationState::Dead, true);
    }
}

void PlayerController::Dead(Trap::Effect effect)
{
    if (playerState == State::DEAD)
    {
        return;
    }
    if (auto* body = rb2d.get())
    {
        body->SetVelocity({0.0f, 0.0f});
    }
    playerState = State::DEAD;
    engine::Animator* a = anim.get();
    if (!a)
    {
        return;
    }
    if (effect == Trap::Effect::BURN)
    {
        a->SetTrigger(AnimationState::Burn);
    }
    else if (effect == Trap::Effect::DEAD)
    {
        a->SetTrigger(AnimationState::Dead);
    }
}

void PlayerController::OnAnimationEnd(const std::string& state)
{
    if (state != "Dead" && state != "Burn")
    {
        return;
    }
    gameObject().SetActive(false);
    // The play ends once: a death that was settled already (a replay during
    // it) ends nothing more.
    if (GameManager::instance && GameManager::GetState() != GameState::GAMEOVER)
    {
        GameManager::instance->SetState(GameState::GAMEOVER);
        GameManager::instance->FinishLevel(false);
    }
}

void PlayerController::Destroy()
{
    engine::Destroy(&gameObject());
}

} // namespace game

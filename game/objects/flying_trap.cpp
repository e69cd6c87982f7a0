/*
 * Works out a trap's position from its accumulated play time. Placement and LoadAditionalData must
 * come before Start, which turns them into the start point, the mirrored vector and, for a circle,
 * its centre, radius and start angle. Update reads these without changing them, advances the clock
 * only while the game is playing, and then faces the trap by its last step in x.
 */
#include "game/objects/flying_trap.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_data.h"
#include "game/state/attributes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{
namespace
{
constexpr float TWO_PI = 6.2831855f;
constexpr float DEG_TO_RAD = 0.017453292f;

// Zero counts as positive, so a trap that made no step in x faces the positive way.
float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

// The triangle wave 0 -> 1 -> 0 of period 2.
float PingPong(float u)
{
    // For u = 0.5 and u = 1.5 this gives 0.5, for u = 1 it gives 1. It needs u >= 0, as fmod keeps
    // the sign of a negative u.
    return 1.0f - std::fabs(std::fmod(u, 2.0f) - 1.0f);
}

// Unsigned angle in degrees between two plane vectors; 0 when one is zero.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b)
{
    float lengths = a.Length() * b.Length();
    if (lengths < 1e-15f)
    {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos would give NaN.
    float c = std::clamp(engine::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(c) / DEG_TO_RAD;
}
} // namespace

void FlyingTrap::LoadAditionalData(const LevelObjectData& data)
{
    targetDistance = data.target;
    mode = data.movingMode;
    if (mode != MovingMode::STRAIGHT && mode != MovingMode::CIRCULAR)
    {
        engine::Log::Warning("Flying trap '" + data.path + "': unknown moving mode " +
                             std::to_string(static_cast<int32_t>(mode)) + "; it stays where it is placed");
    }
}

void FlyingTrap::Start()
{
    engine::Transform& t = transform();
    startPosition = t.position();
    if (engine::AudioSource* s = sound.get())
    {
        s->SetMute(!Attributes::soundOn());
    }
    engine::Vec3 e = t.eulerAngles();
    if (std::fabs(e.y - 180.0f) <= 0.5f)
    {
        // The editor's mirrored placement: clear the turn, mirror the picture.
        t.SetEulerAngles({0.0f, 0.0f, 0.0f});
        engine::Vec3 scale = t.localScale();
        t.SetLocalScale({-scale.x, scale.y, scale.z});
    }
    // Read after the mirroring above, so a placement turned by 180 degrees with scale 1 gives -1
    // here.
    const float s = Sign(t.localScale().x);
    engine::Vec3& T = targetDistance;
    if (T.x != 0.0f && mode == MovingMode::STRAIGHT)
    {
        T = T * s;
    }
    if (mode == MovingMode::STRAIGHT && T.Length() == 0.0f)
    {
        // Only a hand-written record can hold this; the trap keeps its place.
        engine::Log::Warning("Flying trap '" + gameObject().name() +
                             "': straight path without a travel vector; it stays at its start");
    }
    if (mode == MovingMode::CIRCULAR)
    {
        T.x = s * T.x;
        // The start lies at -T/2 from the centre, and the unsigned angle cannot tell above from
        // below. For T = (0, 2) it is 90 degrees, negated below to -90, which puts the trap under
        // the centre, at its start.
        startAngle = UnsignedAngle({1.0f, 0.0f}, {-T.x, -T.y}) * DEG_TO_RAD;
        if (T.y > 0.5f)
        {
            startAngle = -startAngle;
        }
        center = T / 2.0f;
        radius = center.Length();
        isMoveClockwise = (t.localScale().x > 0.0f) != (T.y > 0.0f);
    }
    pathLength = T.Length();
    currentPosX = startPosition.x;
    if (haveSound && SoundManager::instance)
    {
        if (auto* source = gameObject().GetComponent<engine::AudioSource>())
        {
            SoundManager::instance->AddSource(source);
        }
    }
}

void FlyingTrap::Update()
{
    if (GameManager::GetState() == GameState::PLAYING)
    {
        engine::Transform& t = transform();
        time += engine::Time::deltaTime();
        const engine::Vec3& T = targetDistance;
        if (mode == MovingMode::STRAIGHT)
        {
            // A zero length would make the division below 0/0 and the position NaN.
            if (pathLength > 0.0f)
            {
                // With T = (4, 0, 0) and speed 1, the trap is halfway at 2 seconds, at the far end
                // at 4 and back at the start at 8.
                t.SetPosition(startPosition + T * PingPong(time * speed / pathLength));
            }
        }
        else if (mode == MovingMode::CIRCULAR)
        {
            // The angle changes by one radian per second whatever the radius, so a round takes
            // about 6.28 seconds and `speed` plays no part.
            float a = startAngle + (isMoveClockwise ? TWO_PI - time : time);
            t.SetPosition(startPosition + center + engine::Vec3{std::cos(a), std::sin(a), 0.0f} * radius);
        }
        // A straight path with no x travel keeps the facing it was placed with.
        if (mode == MovingMode::CIRCULAR || T.x != 0.0f)
        {
            float x = t.position().x;
            engine::Vec3 scale = t.localScale();
            // Written only when the way it faces turns: the flight has moved the transform this frame anyway.
            if (float facing = Sign(x - currentPosX); scale.x != facing)
            {
                t.SetLocalScale({facing, scale.y, scale.z});
            }
            currentPosX = x;
        }
    }
    if (haveSound)
    {
        CheckSFXPlay();
    }
}

} // namespace game

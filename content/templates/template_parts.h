#pragma once
// Small builders the template and scene tables share: a sprite, a static
// box, a trigger, an animator, a sound source.
#include "engine/core/vec.h"

#include <string>

namespace engine
{
class Animator;
class AudioSource;
class BoxCollider;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace content
{

// The grid of bricks, in world units.
inline constexpr float CELL = 0.72f;

engine::SpriteRenderer& AddSprite(engine::GameObject& o, const std::string& sprite, int sortingOrder = 0);
engine::BoxCollider& AddBox(engine::GameObject& o, engine::Vec2 size, engine::Vec2 offset = {}, bool trigger = false);
engine::Animator& AddAnimator(engine::GameObject& o, const std::string& controller, bool enabled = true);
engine::AudioSource& AddSound(engine::GameObject& o, const std::string& clip, bool loop = false);
// A child object at a local position (probe points, muzzles).
engine::GameObject& AddPoint(engine::GameObject& parent, const std::string& name, engine::Vec2 local);

} // namespace content

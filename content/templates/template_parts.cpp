/*
 * Each helper attaches one part, a component or a child object, to the object it is given and
 * returns a reference to it, so a template can adjust the part or wire it into a behaviour.
 */
#include "content/templates/template_parts.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"

namespace content
{

engine::SpriteRenderer& AddSprite(engine::GameObject& o, const std::string& sprite, int sortingOrder)
{
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.sortingOrder = sortingOrder;
    return r;
}

engine::BoxCollider& AddBox(engine::GameObject& o, engine::Vec2 size, engine::Vec2 offset, bool trigger)
{
    engine::BoxCollider::Def def;
    def.size = size;
    def.offset = offset;
    def.isTrigger = trigger;
    return o.AddComponent<engine::BoxCollider>(def);
}

engine::Animator& AddAnimator(engine::GameObject& o, const std::string& controller, bool enabled)
{
    auto& a = o.AddComponent<engine::Animator>(controller);
    // False keeps the animation still at first, as the treasure and the bomb need.
    a.SetEnabled(enabled);
    return a;
}

engine::AudioSource& AddSound(engine::GameObject& o, const std::string& clip, bool loop)
{
    auto& s = o.AddComponent<engine::AudioSource>();
    s.SetClip(clip);
    s.loop = loop;
    return s;
}

engine::GameObject& AddPoint(engine::GameObject& parent, const std::string& name, engine::Vec2 local)
{
    engine::GameObject& p = parent.runtime().CreateObject(name, &parent);
    // Local to the parent, so the point turns with it: on the turret's head, turned 270 degrees,
    // {0.58, 0} lies 0.58 below the head.
    p.transform().SetLocalPosition({local.x, local.y, 0.0f});
    return p;
}

} // namespace content

/*
 * Draws a path as one child object per point and keeps no list of its own: the children are the
 * record of what is shown. Show clears first and then creates, and Clear destroys whatever dots()
 * finds.
 */
#include "game/editor/solver_trace.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

namespace game
{

void SolverTrace::Show(const std::vector<engine::Vec3>& path)
{
    Clear();
    for (const engine::Vec3& p : path)
    {
        engine::GameObject& d = gameObject().runtime().CreateObject("Dot", &gameObject());
        d.transform().SetPosition({p.x, p.y, 0.0f});
        auto& sprite = d.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(dot);
        sprite.sortingOrder = sortingOrder;
    }
}

void SolverTrace::Clear()
{
    // dots() returns a separate list, so destroying children cannot disturb this loop.
    for (engine::GameObject* d : dots())
    {
        engine::Destroy(d);
    }
}

std::vector<engine::GameObject*> SolverTrace::dots() const
{
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : transform().children())
    {
        // Children already marked destroyed are passed over, so no dot is counted or destroyed
        // twice.
        if (!child->gameObject().IsDestroyed())
        {
            out.push_back(&child->gameObject());
        }
    }
    return out;
}

} // namespace game

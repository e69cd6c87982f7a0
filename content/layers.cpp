#include "content/layers.h"

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace content
{

void DefineLayers()
{
    engine::Layers::Define(LAYER_GROUND, "Ground");
    engine::Layers::Define(LAYER_PLAYER, "Player");
    engine::Layers::Define(LAYER_TRAP, "Trap");
    engine::Layers::Define(LAYER_ITEM, "Item");
    engine::Layers::Define(LAYER_UI, "UI");
    engine::Physics::ResetLayerCollisions();
    // Traps and items are triggers that only the character and bullets need
    // to meet; they pass through bricks and each other.
    engine::Physics::IgnoreLayerCollision(LAYER_TRAP, LAYER_GROUND);
    engine::Physics::IgnoreLayerCollision(LAYER_TRAP, LAYER_TRAP);
    engine::Physics::IgnoreLayerCollision(LAYER_ITEM, LAYER_GROUND);
    engine::Physics::IgnoreLayerCollision(LAYER_ITEM, LAYER_TRAP);
    engine::Physics::IgnoreLayerCollision(LAYER_UI, LAYER_GROUND);
    engine::Physics::IgnoreLayerCollision(LAYER_UI, LAYER_PLAYER);
    engine::Physics::IgnoreLayerCollision(LAYER_UI, LAYER_TRAP);
    engine::Physics::IgnoreLayerCollision(LAYER_UI, LAYER_ITEM);
}

} // namespace content

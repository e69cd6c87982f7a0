// The playable characters: the play scene's own (Players/Player0) and the
// extra characters of the shop. They share one body and feel, so a level's
// replay plays the same with any of them; only the look differs.
#include "content/catalogues/characters.h"
#include "content/layers.h"
#include "content/templates/template_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_controller.h"

#include <string>

namespace content
{
namespace
{
void BuildCharacter(engine::GameObject& root, int id)
{
    const std::string n = std::to_string(id);
    root.SetName("Player");
    root.SetTag("Player");
    root.SetLayer(LAYER_PLAYER);

    engine::Rigidbody::Def body;
    body.mass = 1.0f;
    body.gravityScale = 2.0f;
    body.freezeRotation = true;
    auto& rb = root.AddComponent<engine::Rigidbody>(body);
    // A box for the body over a round foot: a box's corners catch on the
    // seams between bricks, a circle rolls over them. The foot is the widest
    // part, so against a wall of bricks only the foot touches and the
    // character slides down past the seams instead of hanging on them.
    engine::BoxCollider::Def box;
    box.size = {0.36f, 0.42f};
    box.offset = {0.0f, 0.01f};
    box.friction = 0.0f;
    root.AddComponent<engine::BoxCollider>(box);
    engine::CircleCollider::Def foot;
    foot.radius = 0.22f;
    foot.offset = {0.0f, -0.16f};
    foot.friction = 0.0f;
    root.AddComponent<engine::CircleCollider>(foot);
    AddSprite(root, "Players/Player" + n + "/Run", 20);
    auto& anim = AddAnimator(root, "anim/player" + n);
    auto& sfx = root.AddComponent<engine::AudioSource>();

    auto& pc = root.AddComponent<game::PlayerController>();
    // A brisk run across a 12.8-unit screen; a ground jump clears two cells.
    // A force acts for one 1/60 s step: 480 gives a jump 8 units a second.
    pc.speed = 3.2f;
    pc.jumpForce = 480.0f;
    pc.wallJumpForce = 300.0f;
    pc.slideSpeed = 1.25f;
    pc.rb2d = &rb;
    pc.anim = &anim;
    pc.sfx = &sfx;
    pc.jumpSFX = "sound/jump";
    pc.whatIsGround = 1u << LAYER_GROUND;
    pc.groundCheck = &AddPoint(root, "GroundCheck", {0.0f, -0.42f}).transform();
    pc.frontCheck = &AddPoint(root, "FrontCheck", {0.27f, -0.08f}).transform();
}
} // namespace

void RegisterPlayerTemplates(engine::TemplateRegistry& templates)
{
    for (const CharacterOffer& character : Characters())
    {
        templates.Register(character.templatePath,
                           [id = character.id](engine::GameObject& root) { BuildCharacter(root, id); });
    }
}

} // namespace content

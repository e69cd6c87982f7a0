#pragma once
// "RenderTest": a still scene that shows what the renderer does with the
// shipped art (a level background, a floor of bricks, the player facing
// right, mirrored two ways, tinted and faded, a turned trap, sheet frames,
// world text). `quarrapin screenshot RenderTest OUT.png` renders it.
namespace engine
{
class Runtime;
}

namespace content
{

inline constexpr const char* RENDER_TEST_SCENE = "RenderTest";

// Registers the scene unless one of that name is already registered.
void RegisterRenderTestScene(engine::Runtime& runtime);

} // namespace content

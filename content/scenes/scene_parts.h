#pragma once
// Builders the scenes share: the camera (12.8 × 7.2 world units, centred on
// the origin) with the run's event system, and a full-screen background.
#include <string>

namespace engine
{
class GameObject;
class Runtime;
class SpriteRenderer;
} // namespace engine

namespace content
{

engine::GameObject& MakeCamera(engine::Runtime& rt);
engine::SpriteRenderer& MakeBackground(engine::Runtime& rt, const std::string& sprite);

} // namespace content

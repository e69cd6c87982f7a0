#pragma once
// The game's named layers and which of them collide.
namespace content
{

inline constexpr int LAYER_GROUND = 8;
inline constexpr int LAYER_PLAYER = 9;
inline constexpr int LAYER_TRAP = 10;
inline constexpr int LAYER_ITEM = 11;
inline constexpr int LAYER_UI = 12;

void DefineLayers();

} // namespace content

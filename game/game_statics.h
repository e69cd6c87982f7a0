#pragma once
// The game's statics that outlive a scene (progression, the editor's
// play-test copy, tutorial flags). A new application run starts them afresh.
namespace game
{

void ResetGameStatics();

} // namespace game

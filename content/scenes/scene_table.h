#pragma once
// Every scene the game has, registered under its name.
namespace engine
{
class Runtime;
}

namespace content
{

void BuildMainMenuScene(engine::Runtime& rt);
void BuildGamePlayScene(engine::Runtime& rt);
void BuildLevelEditScene(engine::Runtime& rt);
// A simple stand-in for the map, with a way into play.
void BuildMapScene(engine::Runtime& rt);

void RegisterScenes(engine::Runtime& rt);

} // namespace content

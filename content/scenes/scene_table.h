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
void BuildMapScene(engine::Runtime& rt);

void RegisterScenes(engine::Runtime& rt);

} // namespace content

#pragma once
// The editor scene's dialogs: the four palettes, the level-set selector,
// the save panel and the import dialog, one open at a time, with the tool
// buttons that open and close them.
#include "engine/core/vec.h"

namespace engine
{
class GameObject;
}

namespace content
{

// Builds the dialogs under `canvas`; their tool buttons go into `toolArea`,
// the first at `x`, each `step` further (x is left past the last).
void BuildEditorDialogs(engine::GameObject& canvas, engine::GameObject& toolArea, float& x, float step);

} // namespace content

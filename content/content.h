#pragma once
// The one table of what the game ships: every template under its resource
// path and every scene under its name. Hosts call it once per run.
namespace engine
{
class Runtime;
}

namespace content
{

void RegisterContent(engine::Runtime& runtime);

} // namespace content

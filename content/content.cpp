#include "content/content.h"

#include "engine/core/runtime.h"

namespace content
{

void RegisterContent(engine::Runtime& runtime)
{
    (void)runtime;
}

} // namespace content

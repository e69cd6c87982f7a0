#include "game/objects/object_pool.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <string>

namespace game
{
namespace pool_detail
{

engine::GameObject* MakeMember(const engine::TemplateRef& templateRef)
{
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime || !templateRef)
    {
        engine::Log::Error("Object pool: no template to make members from");
        return nullptr;
    }
    // Logs an unknown path itself.
    return runtime->templates().Instantiate(templateRef.path);
}

void ReportMissingBehaviour(const engine::TemplateRef& templateRef)
{
    engine::Log::Error("Object pool: template '" + templateRef.path +
                       "' lacks the pooled behaviour; that member is left empty");
}

void ReportEmpty(const engine::TemplateRef& templateRef, int size)
{
    engine::Log::Warning("Object pool of " + std::to_string(size) + " members from '" + templateRef.path +
                         "': it has nothing to hand out");
}

} // namespace pool_detail
} // namespace game

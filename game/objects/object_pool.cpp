#include "game/objects/object_pool.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/audio/sound_manager.h"
#include "game/state/attributes.h"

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
    engine::GameObject* member = runtime->templates().Instantiate(templateRef.path);
    if (!member)
    {
        return nullptr;
    }
    // A member's sounds (a bullet's shot) follow the sound switch like the
    // level's own: muted as the setting says now, and handed to the sound
    // manager so that switching mutes or unmutes them with the rest.
    for (engine::AudioSource* source : member->GetComponentsInChildren<engine::AudioSource>(true))
    {
        source->SetMute(!Attributes::soundOn());
        if (SoundManager::instance)
        {
            SoundManager::instance->AddSource(source);
        }
    }
    return member;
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

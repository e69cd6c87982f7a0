/*
 * Fills a runtime in one fixed pass: layers, then templates in the runtime's registry, then
 * scenes, and last the SaveProblemNotice system.
 */
#include "content/content.h"

#include "content/layers.h"
#include "content/scenes/scene_table.h"
#include "content/templates/template_table.h"
#include "engine/core/runtime.h"
#include "game/state/save_problem_notice.h"

namespace content
{

void RegisterContent(engine::Runtime& runtime)
{
    // Resets the layer collisions before setting its own, so pairs ignored before this call do not
    // survive it.
    DefineLayers();
    engine::TemplateRegistry& templates = runtime.templates();
    RegisterPlayerTemplates(templates);
    RegisterBrickTemplates(templates);
    RegisterTrapTemplates(templates);
    RegisterWalkerTemplates(templates);
    RegisterFlyerTemplates(templates);
    RegisterShooterTemplates(templates);
    RegisterItemTemplates(templates);
    RegisterUiTemplates(templates);
    RegisterEditorTemplates(templates);
    RegisterRoomTemplates(templates);
    RegisterScenes(runtime);
    runtime.GetOrAddSystem<game::SaveProblemNotice>();
}

} // namespace content

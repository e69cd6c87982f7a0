/*
 * Splits registration by family of templates, with the registry passed in by the caller. A
 * template is a builder function that fills in a root object when it runs, so registering one
 * builds nothing yet.
 */
#pragma once
// Every template the game ships, registered under its resource path.
namespace engine
{
class TemplateRegistry;
}

namespace content
{

void RegisterPlayerTemplates(engine::TemplateRegistry& templates);
void RegisterBrickTemplates(engine::TemplateRegistry& templates);
void RegisterTrapTemplates(engine::TemplateRegistry& templates);
void RegisterWalkerTemplates(engine::TemplateRegistry& templates);
void RegisterFlyerTemplates(engine::TemplateRegistry& templates);
void RegisterShooterTemplates(engine::TemplateRegistry& templates);
void RegisterItemTemplates(engine::TemplateRegistry& templates);
void RegisterUiTemplates(engine::TemplateRegistry& templates);
void RegisterEditorTemplates(engine::TemplateRegistry& templates);
// Adds one template per entry of MapGroups(), not a fixed list.
void RegisterRoomTemplates(engine::TemplateRegistry& templates);

} // namespace content

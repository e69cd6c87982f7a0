/*
 * Maps resource paths to builder functions and makes objects from them. The Instantiate overloads
 * all go through Build, which creates the root, runs the builder on it and then attaches it to a
 * parent if one was given.
 */
#include "engine/core/template_registry.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine
{

void TemplateRegistry::Register(std::string path, Builder builder)
{
    builders_[std::move(path)] = std::move(builder);
}

bool TemplateRegistry::Has(std::string_view path) const
{
    return builders_.find(path) != builders_.end();
}

std::vector<std::string> TemplateRegistry::Paths() const
{
    std::vector<std::string> out;
    for (const auto& [p, b] : builders_)
    {
        // The map is ordered by key, so the paths come out sorted, not in registration order.
        out.push_back(p);
    }
    return out;
}

GameObject* TemplateRegistry::Build(std::string_view path, GameObject* parent)
{
    auto it = builders_.find(path);
    if (it == builders_.end())
    {
        Log::Error("No template at '" + std::string(path) + "'");
        return nullptr;
    }
    runtime_.BeginBuild();
    // The object is named after the last path part: "Traps/Spike" gives "Spike". Without a slash,
    // rfind returns npos, and adding 1 wraps to 0, so the whole path is used.
    GameObject& root = runtime_.CreateObject(std::string(path.substr(path.rfind('/') + 1)));
    it->second(root);
    if (parent)
    {
        // Under a parent, the template's own place becomes its local place.
        root.transform().SetParent(&parent->transform(), false);
    }
    runtime_.EndBuild();
    return &root;
}

GameObject* TemplateRegistry::Instantiate(std::string_view path)
{
    return Build(path, nullptr);
}

GameObject* TemplateRegistry::Instantiate(std::string_view path, Vec3 position, Vec3 eulerAngles)
{
    // This outer pair encloses the one in Build, so the object is placed before the last EndBuild.
    // It is closed for an unknown path too.
    runtime_.BeginBuild();
    GameObject* o = Build(path, nullptr);
    if (o)
    {
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(eulerAngles);
    }
    runtime_.EndBuild();
    return o;
}

GameObject* TemplateRegistry::Instantiate(std::string_view path, GameObject& parent)
{
    return Build(path, &parent);
}

} // namespace engine

#pragma once
// Template objects registered by resource path (for example "Traps/Spike").
// Instantiating runs the template's builder on a fresh object tree; the
// builder configures public fields and places the root where the template
// stands by default.
#include "engine/core/vec.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Runtime;

// A template named by its resource path, as a field of a behaviour holds it.
struct TemplateRef
{
    std::string path;
    explicit operator bool() const
    {
        return !path.empty();
    }
};

class TemplateRegistry
{
  public:
    using Builder = std::function<void(GameObject& root)>;

    explicit TemplateRegistry(Runtime& runtime) : runtime_(runtime)
    {
    }

    void Register(std::string path, Builder builder);
    bool Has(std::string_view path) const;
    std::vector<std::string> Paths() const;

    // At the template's own place; nullptr (with an error line) for an unknown path.
    GameObject* Instantiate(std::string_view path);
    // At a given world position and Euler angles.
    GameObject* Instantiate(std::string_view path, Vec3 position, Vec3 eulerAngles);
    // Under a parent, keeping the template's own place as local values.
    GameObject* Instantiate(std::string_view path, GameObject& parent);

  private:
    GameObject* Build(std::string_view path, GameObject* parent);

    Runtime& runtime_;
    std::map<std::string, Builder, std::less<>> builders_;
};

} // namespace engine

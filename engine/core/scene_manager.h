#pragma once
// Scenes registered by name, each built by a builder function. Load and
// Reload are deferred: they take effect at the end of the current frame,
// so statements after them in the same operation still run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Runtime;

class SceneManager
{
  public:
    using Builder = std::function<void(Runtime&)>;

    explicit SceneManager(Runtime& runtime) : runtime_(runtime)
    {
    }

    // Registers (or replaces) a scene; its index is its place in registration order.
    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;

    // Asks for a scene change at the end of the frame. An unknown name
    // writes an error line and changes nothing. The last request wins.
    void Load(std::string_view name);
    void Reload();

    // The scene shown now ("" before the first load) and its index (-1 then).
    const std::string& activeSceneName() const
    {
        return active_;
    }
    int activeSceneIndex() const;
    bool HasPending() const
    {
        return pending_.has_value();
    }
    // Performs a pending change now. The runtime calls this at the end of a
    // frame; hosts may call it before the first frame.
    void ApplyPending();
    // How many scene changes have been applied (tests wait on it).
    int loadCount() const
    {
        return loadCount_;
    }

  private:
    Runtime& runtime_;
    std::vector<std::pair<std::string, Builder>> scenes_;
    std::string active_;
    std::optional<std::string> pending_;
    int loadCount_ = 0;
};

} // namespace engine

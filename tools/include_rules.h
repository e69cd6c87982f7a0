#pragma once
// The one-way layering of the sources, as a check of each #include line: app -> content -> game -> engine,
// each engine module only over the modules it links, the libraries only where they are linked, and the
// platform backends (engine/platform/sdl, headless, web) only from the platform layer and the app. Every
// target shares the project root as include root, so the compiler alone cannot refuse a wrong-way include;
// `layering_check` runs these rules over the tree in `make test`.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tools
{

class IncludeRules
{
  public:
    // `graph`: one line per engine module, "name: item;item;..." with the targets and libraries it links (the
    // build writes it from the engine_* targets' link lists). Null, with `error` set, for a malformed line.
    static std::optional<IncludeRules> Parse(std::string_view graph, std::string& error);

    // Why `file` (a path from the project root) may not include `header` (the text between the quotes or the
    // angle brackets); empty when it may.
    std::string Check(std::string_view file, std::string_view header) const;

    // The engine module a path lies in: its folder, "core" for engine/core/...; a subfolder is a module of its
    // own, "platform_sdl" for engine/platform/sdl/...; empty outside engine/.
    static std::string ModuleOf(std::string_view path);

  private:
    // The engine modules a module may include: itself and everything it links, directly or through another.
    std::set<std::string> Reachable(const std::string& module) const;

    // Per module: the engine modules it links and the libraries it links.
    std::map<std::string, std::set<std::string>> modules_;
    std::map<std::string, std::set<std::string>> libraries_;
};

} // namespace tools

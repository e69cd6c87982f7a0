/*
 * Turns the text of a module graph into two maps, module to linked modules and module to linked
 * libraries, and judges single includes against them. Parse fills the maps; Check then reads them
 * without changing anything, so one object can answer any number of questions in any order. Check
 * first compares the top folders of both paths: an engine file is judged by the graph, the layers
 * above it by a fixed order. A header outside the project folders is mapped to a library key
 * instead, which must match the key Parse stored. An empty string serves throughout as "none", and
 * from Check as "allowed".
 */
#include "tools/include_rules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tools
{
namespace
{
// The libraries the layers care about: the key a header maps to, and the CMake target that links it.
struct Library
{
    const char* key;
    const char* target;
};
// The keys must be spelled as LibraryOf returns them, or a linked library would still be refused.
// Two rows share the key libcurl, so linking either target is enough. The size is counted by hand:
// one too large would leave a row of null pointers, which the comparison in Parse cannot take.
constexpr std::array<Library, 9> LIBRARIES = {{{"SDL2", "SDL2::SDL2"},
                                               {"SDL2_image", "SDL2_image::SDL2_image"},
                                               {"SDL2_ttf", "SDL2_ttf::SDL2_ttf"},
                                               {"SDL2_mixer", "SDL2_mixer::SDL2_mixer"},
                                               {"Box2D", "box2d::box2d"},
                                               {"SQLite", "SQLite::SQLite3"},
                                               {"libcurl", "CURL::libcurl"},
                                               // Its headers alone, for a module that loads it at run time.
                                               {"libcurl", "quarrapin_curl_headers"},
                                               {"nlohmann-json", "nlohmann_json::nlohmann_json"}}};

// Libraries game code never includes: it uses the engine's headers for them.
bool EngineOnly(const std::string& library)
{
    // nlohmann-json is the one key left out, so game and content may include it.
    return library == "SDL2" || library == "SDL2_image" || library == "SDL2_ttf" || library == "SDL2_mixer" ||
           library == "Box2D" || library == "SQLite" || library == "libcurl";
}

// The library a header belongs to; empty for the standard library and anything else.
std::string LibraryOf(std::string_view header)
{
    // Makes "SDL2/SDL_ttf.h" and "SDL_ttf.h" give the same answer.
    if (header.starts_with("SDL2/"))
    {
        header.remove_prefix(5);
    }
    if (header.starts_with("SDL_image"))
    {
        return "SDL2_image";
    }
    if (header.starts_with("SDL_ttf"))
    {
        return "SDL2_ttf";
    }
    if (header.starts_with("SDL_mixer"))
    {
        return "SDL2_mixer";
    }
    // Has to follow the three tests above: "SDL_image.h" also starts with "SDL_" and would be
    // taken for plain SDL2.
    if (header.starts_with("SDL.h") || header.starts_with("SDL_"))
    {
        return "SDL2";
    }
    if (header.starts_with("box2d/"))
    {
        return "Box2D";
    }
    if (header.starts_with("sqlite3"))
    {
        return "SQLite";
    }
    if (header.starts_with("curl/"))
    {
        return "libcurl";
    }
    if (header.starts_with("nlohmann/"))
    {
        return "nlohmann-json";
    }
    return {};
}

// The first folder of a path from the project root ("engine", "game", ...).
std::string_view LayerOf(std::string_view path)
{
    // A header without a slash, such as "vector", has no layer, which sends it to the library
    // rules in Check.
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

bool IsProjectLayer(std::string_view layer)
{
    // Wider than the four layers whose files Check judges: tests, bench and tools are here so that
    // including them is refused rather than looked up as a library.
    return layer == "engine" || layer == "game" || layer == "content" || layer == "app" || layer == "tests" ||
           layer == "bench" || layer == "tools";
}

bool IsBackend(const std::string& module)
{
    // The prefix is nine characters long, which the substr(9) calls in Check rely on. Plain
    // "platform" is not a backend.
    return module.starts_with("platform_");
}

std::string Trim(std::string_view s)
{
    // Parse splits at '\n' alone, so a CRLF graph leaves a '\r' at the end of each line.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    {
        s.remove_suffix(1);
    }
    return std::string(s);
}
} // namespace

std::optional<IncludeRules> IncludeRules::Parse(std::string_view graph, std::string& error)
{
    IncludeRules rules;
    int lineNumber = 0;
    while (!graph.empty())
    {
        const size_t end = graph.find('\n');
        std::string_view line = graph.substr(0, end);
        // The last line may lack a newline; npos then has to become the remaining size, as
        // remove_prefix must not go past the end.
        graph.remove_prefix(end == std::string_view::npos ? graph.size() : end + 1);
        // Counted before blank lines are skipped, so the number in the error matches the text.
        ++lineNumber;
        if (Trim(line).empty())
        {
            continue;
        }
        const size_t colon = line.find(':');
        // A missing colon gives an empty name and fails the test below, so colon + 1 is a real
        // position further down.
        const std::string module = colon == std::string_view::npos ? std::string() : Trim(line.substr(0, colon));
        const bool named = !module.empty() && std::all_of(module.begin(), module.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!named)
        {
            error = "line " + std::to_string(lineNumber) + ": expected \"module: links\"";
            return std::nullopt;
        }
        // Indexing creates the entry even for a module that links nothing, and Check needs that
        // entry to know the module exists. A name given on two lines gets the links of both.
        std::set<std::string>& links = rules.modules_[module];
        std::set<std::string>& libraries = rules.libraries_[module];
        std::string_view items = line.substr(colon + 1);
        while (!items.empty())
        {
            const size_t semi = items.find(';');
            std::string item = Trim(items.substr(0, semi));
            items.remove_prefix(semi == std::string_view::npos ? items.size() : semi + 1);
            if (item.starts_with("$<LINK_ONLY:") && item.ends_with(">"))
            {
                // Drops the 12 characters in front and the closing bracket:
                // "$<LINK_ONLY:engine_core>" has 24, so 11 are kept from position 12,
                // "engine_core".
                item = item.substr(12, item.size() - 13);
            }
            if (item.starts_with("engine_"))
            {
                // Stored without "engine_", the form ModuleOf produces.
                links.insert(item.substr(7));
                continue;
            }
            // An item that matches no row is ignored, not reported as an error.
            for (const Library& l : LIBRARIES)
            {
                if (item == l.target)
                {
                    libraries.insert(l.key);
                }
            }
        }
    }
    return rules;
}

std::string IncludeRules::ModuleOf(std::string_view path)
{
    if (!path.starts_with("engine/"))
    {
        return {};
    }
    path.remove_prefix(7);
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos)
    {
        return {};
    }
    std::string module(path.substr(0, slash));
    std::string_view rest = path.substr(slash + 1);
    // Just one subfolder counts: "engine/platform/sdl/a/b.h" still gives "platform_sdl", while
    // "engine/core/a.h" stays "core".
    if (const size_t next = rest.find('/'); next != std::string_view::npos)
    {
        module += '_';
        module += rest.substr(0, next);
    }
    return module;
}

std::set<std::string> IncludeRules::Reachable(const std::string& module) const
{
    // Both the result and the record of visited modules. Starting with the module itself is what
    // lets it include its own headers.
    std::set<std::string> seen{module};
    std::vector<std::string> open{module};
    while (!open.empty())
    {
        // A copy, since pop_back destroys the element.
        const std::string m = open.back();
        open.pop_back();
        auto it = modules_.find(m);
        if (it == modules_.end())
        {
            continue;
        }
        for (const std::string& next : it->second)
        {
            // True on the first meeting only, so a cycle of links still ends.
            if (seen.insert(next).second)
            {
                open.push_back(next);
            }
        }
    }
    return seen;
}

std::string IncludeRules::Check(std::string_view file, std::string_view header) const
{
    const std::string_view layer = LayerOf(file);
    if (layer != "engine" && layer != "game" && layer != "content" && layer != "app")
    {
        return {};
    }
    const std::string_view target = LayerOf(header);
    if (IsProjectLayer(target))
    {
        const std::string targetModule = ModuleOf(header);
        if (layer == "engine")
        {
            if (target != "engine")
            {
                return "the engine never includes " + std::string(target) + " code";
            }
            const std::string module = ModuleOf(file);
            // Must precede Reachable, which returns even an unknown module as reaching itself.
            if (!modules_.count(module))
            {
                return "engine module '" + module + "' is not in the module graph";
            }
            if (!Reachable(module).count(targetModule))
            {
                // Chooses the wording only; the include is refused either way.
                if (IsBackend(targetModule) && !module.starts_with("platform"))
                {
                    return "a backend header (engine/platform/" + targetModule.substr(9) +
                           ") outside engine/platform: the host supplies the backends";
                }
                return "engine module '" + module + "' does not link engine_" + targetModule;
            }
            return {};
        }
        if (target == "tests" || target == "bench" || target == "tools")
        {
            return "shipped code never includes " + std::string(target) + " code";
        }
        // app -> content -> game -> engine.
        const std::array<std::string_view, 4> order = {"engine", "game", "content", "app"};
        // Position in the order, engine 0 to app 3. A game file including content is refused as 2
        // > 1; content including game passes, and so do equal ranks.
        auto rank = [&order](std::string_view l) {
            for (size_t i = 0; i < order.size(); ++i)
            {
                if (order[i] == l)
                {
                    return i;
                }
            }
            return order.size();
        };
        if (rank(target) > rank(layer))
        {
            return std::string(layer) + " code never includes " + std::string(target) + " code";
        }
        // targetModule is empty for a header outside engine/, so this concerns engine headers
        // alone.
        if (layer != "app" && IsBackend(targetModule))
        {
            return std::string(layer) + " code never includes a backend header (engine/platform/" +
                   targetModule.substr(9) + ")";
        }
        return {};
    }
    const std::string library = LibraryOf(header);
    if (library.empty() || layer == "app")
    {
        return {};
    }
    if (layer == "engine")
    {
        const std::string module = ModuleOf(file);
        auto it = libraries_.find(module);
        // Looks at the module's own links, not through Reachable: a library linked by another
        // module does not count here.
        if (it == libraries_.end() || !it->second.count(library))
        {
            return "engine module '" + module + "' does not link " + library;
        }
        return {};
    }
    if (EngineOnly(library))
    {
        return std::string(layer) + " code never includes " + library + " headers: only the engine's";
    }
    return {};
}

} // namespace tools

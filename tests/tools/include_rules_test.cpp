// The layering check refuses each wrong-way include and lets the right ones through, on a small module graph
// written as the build writes it.
#include "tools/include_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One module a line: its name, a colon, then what it links, separated by semicolons. Another
// engine module is linked as engine_NAME, and a link may be wrapped in a generator expression, as
// ui's SDL2_ttf is. There is no line for net, which one of the refused cases below relies on.
constexpr const char* GRAPH = "core: Threads::Threads;quarrapin_warnings\n"
                              "physics: engine_core;quarrapin_warnings;box2d::box2d\n"
                              "render: engine_core;SDL2::SDL2;SDL2_ttf::SDL2_ttf\n"
                              "input: engine_core\n"
                              "ui: engine_input;engine_physics;engine_render;$<LINK_ONLY:SDL2_ttf::SDL2_ttf>\n"
                              "platform: engine_input;engine_render\n"
                              "platform_headless: engine_platform\n"
                              "platform_sdl: engine_platform;engine_platform_headless;SDL2::SDL2\n";

// One include to judge: the file that holds it and the header as it is written there.
struct IncludeCase
{
    const char* file;
    const char* header;
    // A fragment of the refusal; null: allowed.
    const char* refused;
};

// Runs a table of includes through one parsed graph, refused ones first, then allowed ones. Links
// count through other modules: ui may include core because its input, physics and render each link
// core. They count in one direction only: platform_sdl links platform, so platform may not include
// a platform_sdl header. A new rule needs a refused case, and an allowed one close to it, to show
// that it does not refuse too much.
TEST(IncludeRulesTest, RefusesEveryWrongWayIncludeAndAllowsTheRightOnes)
{
    std::string error;
    auto rules = tools::IncludeRules::Parse(GRAPH, error);
    // Stops here on a bad graph, since the loop below dereferences the rules.
    ASSERT_TRUE(rules) << error;
    const std::vector<IncludeCase> cases = {
        // The engine never includes the layers above it.
        {"engine/core/log.cpp", "game/state/attributes.h", "the engine never includes game code"},
        {"engine/ui/canvas.h", "content/content.h", "the engine never includes content code"},
        {"engine/render/camera.cpp", "app/replay.h", "the engine never includes app code"},
        // Game code includes neither content nor app, and content not app.
        {"game/player/player_controller.cpp", "content/templates/player_templates.h",
         "game code never includes content"},
        {"game/levels/level_manager.cpp", "app/replay.h", "game code never includes app"},
        {"content/scenes/game_play_scene.cpp", "app/window_command.h", "content code never includes app"},
        // Game and content never include SDL, Box2D, SQLite or curl.
        {"game/player/player_controller.cpp", "SDL2/SDL.h", "never includes SDL2 headers"},
        {"game/objects/moving_trap.cpp", "SDL.h", "never includes SDL2 headers"},
        {"game/ui/dialog.cpp", "SDL_ttf.h", "never includes SDL2_ttf headers"},
        {"content/templates/trap_templates.cpp", "box2d/box2d.h", "never includes Box2D headers"},
        {"game/state/attributes.cpp", "sqlite3.h", "never includes SQLite headers"},
        {"content/scenes/main_menu_scene.cpp", "curl/curl.h", "never includes libcurl headers"},
        // A backend header only from the platform layer (and the app, the host).
        {"engine/ui/clipboard.cpp", "engine/platform/sdl/sdl_clipboard.h", "backend header (engine/platform/sdl)"},
        {"engine/core/runtime.cpp", "engine/platform/headless/headless_audio_backend.h",
         "backend header (engine/platform/headless)"},
        {"engine/platform/application.cpp", "engine/platform/sdl/sdl_platform.h", "does not link engine_platform_sdl"},
        {"game/levels/scenes.cpp", "engine/platform/headless/scripted_input.h", "never includes a backend header"},
        // Within the engine, only the modules a module links, and only the libraries it links.
        {"engine/core/behaviour.cpp", "engine/physics/collider.h", "'core' does not link engine_physics"},
        {"engine/physics/physics_world.cpp", "engine/render/camera.h", "'physics' does not link engine_render"},
        {"engine/physics/collider.cpp", "SDL.h", "'physics' does not link SDL2"},
        {"engine/render/renderer.cpp", "box2d/box2d.h", "'render' does not link Box2D"},
        {"engine/net/http.cpp", "engine/core/log.h", "'net' is not in the module graph"},
        // What is allowed.
        {"engine/ui/canvas.cpp", "engine/render/renderer.h", nullptr},
        {"engine/ui/canvas.cpp", "engine/core/log.h", nullptr}, // through render
        {"engine/ui/text_layout.cpp", "SDL_ttf.h", nullptr},
        {"engine/physics/physics_world.cpp", "box2d/box2d.h", nullptr},
        {"engine/platform/sdl/sdl_audio.cpp", "engine/platform/headless/headless_audio_backend.h", nullptr},
        {"engine/platform/sdl/sdl_input.cpp", "SDL.h", nullptr},
        {"game/player/player_controller.cpp", "engine/physics/rigidbody.h", nullptr},
        {"game/levels/level_data.cpp", "nlohmann/json.hpp", nullptr},
        {"content/content.cpp", "game/levels/level_manager.h", nullptr},
        {"app/window_command.cpp", "engine/platform/sdl/sdl_platform.h", nullptr},
        {"app/main.cpp", "content/content.h", nullptr},
        {"tests/support/app_harness.cpp", "SDL.h", nullptr},
        {"engine/core/log.cpp", "vector", nullptr},
    };
    for (const IncludeCase& c : cases)
    {
        // Names the pair in a failure's output, as the cases share the same two checks.
        SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
        const std::string why = rules->Check(c.file, c.header);
        if (c.refused)
        {
            // Only a fragment is compared, so the rest of the message may change; the fragment
            // still tells which rule refused the include, not just that one did.
            EXPECT_NE(why.find(c.refused), std::string::npos) << why;
        }
        else
        {
            // An empty answer means allowed, so a failure here prints the unexpected reason.
            EXPECT_EQ(why, "");
        }
    }
}

// ModuleOf works from the path alone, without a parsed graph. The folder under engine/ is the
// module, and a backend's subfolder is joined to it with '_': engine/net/curl/ gives net_curl,
// although GRAPH has no such module. A path outside engine/ gives an empty name.
TEST(IncludeRulesTest, ModulesAreTheEngineFoldersWithEachBackendAModuleOfItsOwn)
{
    EXPECT_EQ(tools::IncludeRules::ModuleOf("engine/core/log.h"), "core");
    EXPECT_EQ(tools::IncludeRules::ModuleOf("engine/platform/host.cpp"), "platform");
    EXPECT_EQ(tools::IncludeRules::ModuleOf("engine/platform/sdl/window.cpp"), "platform_sdl");
    EXPECT_EQ(tools::IncludeRules::ModuleOf("engine/net/curl/curl_http_client.cpp"), "net_curl");
    EXPECT_EQ(tools::IncludeRules::ModuleOf("game/player/player_controller.h"), "");
}

// The line lacks the colon after the module's name. Parse must return nothing and give the number
// of the bad line, counted from 1, in the error.
TEST(IncludeRulesTest, AMalformedGraphIsRefused)
{
    std::string error;
    EXPECT_FALSE(tools::IncludeRules::Parse("core Threads::Threads\n", error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

} // namespace

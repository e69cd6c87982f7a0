/*
 * Turns the command line's flags into a WindowOptions, then opens a window and runs the game in
 * it. The run builds in a fixed order: platform window, application with its content, scene,
 * scripted taps, startup trace, and last the host loop that plays the frames. Each stage adds its
 * time to one string, which the trace system prints once. A missing display or an unknown scene
 * ends the run before any scene is loaded.
 */
#include "app/window_command.h"

#include "app/solver_level_check.h"
#include "app/whole_number.h"

#include "content/content.h"
#include "content/scenes/render_test_scene.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/platform/host.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/services/local_advertising_view.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The bounds are those of int although the result is a long, so the cast for --level can't lose
// digits. A refused text leaves 0 in value.
bool ParseLong(const std::string& text, long& value)
{
    std::optional<long> parsed =
        ParseWholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    value = parsed.value_or(0);
    return parsed.has_value();
}

using StartClock = std::chrono::steady_clock;
// Set while the program starts, before main: the zero of the startup trace.
const StartClock::time_point PROGRAM_START = StartClock::now();

double MillisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(StartClock::now() - PROGRAM_START).count();
}

// QUARRAPIN_TRACE_STARTUP=1: one line on standard error when the first frame
// has been drawn into the window (it is shown right after), with the time
// since the program started and where that time went.
class StartupTrace : public engine::System
{
  public:
    StartupTrace(engine::RenderSystem& render, std::string phases) : render_(render), phases_(std::move(phases))
    {
    }
    // Unset, empty and exactly "0" mean off; any other text, even "false", turns the trace on.
    static bool Wanted()
    {
        const char* v = std::getenv("QUARRAPIN_TRACE_STARTUP");
        return v && *v && std::strcmp(v, "0") != 0;
    }
    void Render() override
    {
        // Frames that changed nothing are passed over, and done_ keeps later changed frames from
        // printing again.
        if (!done_ && render_.lastFrameChanged())
        {
            done_ = true;
            std::fprintf(stderr, "quarrapin: first frame drawn %.1f ms after start (%s)\n", MillisecondsSinceStart(),
                         phases_.c_str());
        }
    }

  private:
    engine::RenderSystem& render_;
    std::string phases_;
    bool done_ = false;
};

// The figure is the time since the program started, not the length of the stage: "main 5.0 ms,
// window 40.0 ms" means the window took about 35 ms.
std::string Phase(const char* name)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %.1f ms", name, MillisecondsSinceStart());
    return text;
}

// One line, whatever the platform's message holds.
std::string OneLine(std::string text)
{
    // Each break becomes its own space, so "\r\n" leaves two.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}
} // namespace

// Options are filled in as the flags are read, so after a false return they may hold the values of
// the flags before the bad one. A flag given twice keeps its last value.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--gpu")
        {
            options.accelerated = true;
            continue;
        }
        // The last else below takes whatever is left to be --frames, so a new flag that takes a
        // value needs both a name here and its own branch.
        if (a != "--scene" && a != "--level" && a != "--data-dir" && a != "--frames" && a != "--size" && a != "--taps")
        {
            error = "unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size())
        {
            error = a + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--scene --gpu" asks for a scene
        // named "--gpu" and leaves the software renderer on.
        const std::string& value = args[++i];
        long n = 0;
        if (a == "--scene")
        {
            options.scene = value;
        }
        else if (a == "--data-dir")
        {
            options.dataDir = value;
        }
        else if (a == "--taps")
        {
            engine::FileRead file = engine::ReadRegularFile(value, game::Replay::MAX_TEXT_BYTES);
            // Starts as the read error, which is the reason reported when the file can't be read;
            // Parse gets the same string for a fault in the text.
            std::string fault = file.error;
            options.taps = file.ok() ? game::Replay::Parse(file.text, &fault) : std::nullopt;
            if (!options.taps)
            {
                error = "--taps " + value + ": " + fault;
                return false;
            }
        }
        else if (a == "--size")
        {
            if (!ParseScreenSize(value, options.width, options.height))
            {
                error = "--size needs WIDTHxHEIGHT from 320x180, got '" + value + "'";
                return false;
            }
        }
        else if (!ParseLong(value, n) || (a == "--frames" && n < 1))
        {
            // Reached for --level and --frames only. "--frames 0" is refused, so playing without a
            // limit comes from leaving the flag out.
            error = a + " needs a " + (a == "--frames" ? "positive " : "") + "whole number, got '" + value + "'";
            return false;
        }
        else if (a == "--level")
        {
            // Only the int range has been checked by now; 0 and negative levels pass through to
            // applyLevel.
            options.level = static_cast<int>(n);
        }
        else
        {
            options.frames = n;
        }
    }
    return true;
}

// Locals are destroyed in reverse order, so the host goes before the application, and the
// application before the platform it was given.
int RunWindow(const WindowOptions& options, const ApplyLevel& applyLevel)
{
    engine::Window::Config window;
    window.width = options.width;
    window.height = options.height;
    window.accelerated = options.accelerated;
    // The window first: without a display there is nothing else to set up.
    engine::SdlPlatform platform(window);
    std::string phases = Phase("main") + ", ";
    if (!platform.Open())
    {
        std::fprintf(stderr,
                     "quarrapin: no display to open the game window on (%s); these commands work without one: "
                     "screenshot, verify, replay, level fmt\n",
                     OneLine(platform.error()).c_str());
        return 1;
    }

    engine::ApplicationConfig config;
    config.dataDir = options.dataDir;
    config.registerContent = [](engine::Runtime& runtime) {
        content::RegisterContent(runtime);
        content::RegisterRenderTestScene(runtime);
    };
    phases += Phase("window") + ", ";
    // Real sound comes with the platform's services.
    engine::Application app(platform, config);
    SolverLevelChecker::Offer(app.services());
    engine::Runtime& runtime = app.runtime();
    phases += Phase("content and audio") + ", ";
    // The placeholder adverts drawn over the game.
    engine::LocalAdvertisingView::Install(runtime);
    std::string scene = options.scene;
    // The test scene is registered above with the game's content, which is what lets it stand in
    // when there is no main menu.
    if (scene.empty())
    {
        scene = runtime.scenes().Has("MainMenu") ? "MainMenu" : content::RENDER_TEST_SCENE;
    }
    if (!runtime.scenes().Has(scene))
    {
        std::fprintf(stderr, "quarrapin: no scene named '%s'\n", scene.c_str());
        return 1;
    }
    // Tests whether a level was given, not its value, so level 0 counts. Without a callback the
    // level is ignored. This comes before the load so that the scene starts with the level already
    // applied.
    if (options.level && applyLevel)
    {
        applyLevel(runtime, *options.level);
    }
    runtime.scenes().Load(scene);
    runtime.scenes().ApplyPending();
    // Scaled by the window's real pixel size, which may differ from the size asked for: at 1920 x
    // 1080 pixels the taps land at (960, 630).
    if (options.taps)
    {
        // Where verify taps on its 1280 x 720 screen, in this window's pixels.
        engine::Vec2 at{640.0f * static_cast<float>(platform.window()->pixelWidth()) / 1280.0f,
                        420.0f * static_cast<float>(platform.window()->pixelHeight()) / 720.0f};
        auto& script = engine::ScriptedInput::Of(runtime);
        // Read after the scene is loaded, because the replay's frames are offsets from here: with
        // first at 1, a tap with down 10 and up 14 is pressed at frame 11 and released at 15.
        long first = engine::Time::frameCount();
        for (const game::Replay::Tap& t : options.taps->taps)
        {
            script.Press(0, at, first + t.down);
            script.Release(0, at, first + t.up);
        }
    }
    if (StartupTrace::Wanted())
    {
        // Added after the render system, so it sees the frame just drawn.
        engine::RenderSystem& render = runtime.GetOrAddSystem<engine::RenderSystem>();
        // The "scene" time is taken here, so it covers loading the scene and queuing the taps as
        // well.
        runtime.AddSystem<StartupTrace>(render, phases + Phase("scene"));
    }
    engine::Host host(runtime, platform, {options.frames});
    host.Run();
    // The count comes from the host rather than from the option, since the run can end before the
    // limit is reached.
    if (options.frames > 0)
    {
        std::printf("quarrapin: ran %ld frames in a %dx%d window (%s renderer), %ld of them showed a change\n",
                    host.framesRun(), platform.window()->pixelWidth(), platform.window()->pixelHeight(),
                    platform.window()->driverName().c_str(), host.framesShown());
    }
    return 0;
}

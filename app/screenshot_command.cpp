/*
 * Draws one scene without a window and saves its last frame as a PNG. The options are parsed
 * first; then the target, data dir and application are made, the scene's level or editor text is
 * put in place, and only then is the scene loaded. Taps are scripted ahead, the frames run with
 * drawing off until the last, and the picture is written. A failure on the way prints its reason
 * and returns without writing one.
 */
#include "app/screenshot_command.h"

#include "app/solver_level_check.h"
#include "app/stop_signal.h"
#include "app/whole_number.h"

#include "content/content.h"
#include "engine/platform/temp_dir.h"
#include "content/scenes/render_test_scene.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/services/local_advertising_view.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/core/file_read.h"
#include "engine/core/time.h"
#include "engine/input/clipboard.h"
#include "game/editor/level_editor.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/strings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <cstdio>

namespace
{
constexpr int MAX_FRAMES = 100000;
constexpr const char* USAGE = "usage: quarrapin screenshot SCENE OUT.png [--level N] [--frame K] [--data-dir DIR]\n"
                              "         [--edit FILE] [--unlock N] [--clipboard FILE] [--tap X,Y]... [--size WxH]";
// Tap number i, from 0, starts 2 + 10 * i frames after the scene's first: at 2, 12, 22 and so on.
// The gap lets one tap be up well before the next goes down.
constexpr int FIRST_TAP_FRAME = 2;
constexpr int TAP_SPACING = 10;

// Both numbers must fill their side of the comma exactly: "12,34" passes, while "12,34px", "1,2,3"
// and "12, 34" fail, as from_chars skips no spaces. After a failure `point` may hold the first
// number alone.
bool ParsePoint(const std::string& text, std::pair<float, float>& point)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
    {
        return false;
    }
    const char* end = text.data() + text.size();
    auto first = std::from_chars(text.data(), text.data() + comma, point.first);
    auto second = std::from_chars(text.data() + comma + 1, end, point.second);
    return first.ec == std::errc() && first.ptr == text.data() + comma && second.ec == std::errc() && second.ptr == end;
}

// The limits keep the cast to int from losing anything. On failure `value` becomes 0, so callers
// must go by the result.
bool ParseInt(const std::string& text, int& value)
{
    std::optional<long> parsed =
        ParseWholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    value = static_cast<int>(parsed.value_or(0));
    return parsed.has_value();
}

} // namespace

// Options come in two groups, those whose value is text or a pair and those that mostly take a
// whole number. A repeated --tap adds a tap, while other options keep their last value. On failure
// `options` may be partly filled.
bool ParseScreenshotArgs(const std::vector<std::string>& args, ScreenshotOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--edit" || a == "--tap" || a == "--size" || a == "--clipboard")
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            // The value skips the test for unknown options, so a negative number such as in --tap
            // -5,10 is read as a value.
            const std::string& value = args[++i];
            if (a == "--edit")
            {
                options.editFile = value;
                continue;
            }
            if (a == "--size")
            {
                if (!ParseScreenSize(value, options.width, options.height))
                {
                    error = "--size needs WIDTHxHEIGHT from 320x180, got '" + value + "'";
                    return false;
                }
                continue;
            }
            if (a == "--clipboard")
            {
                options.clipboardFile = value;
                continue;
            }
            std::pair<float, float> point;
            if (!ParsePoint(value, point))
            {
                error = "--tap needs a screen point X,Y, got '" + value + "'";
                return false;
            }
            options.taps.push_back(point);
        }
        else if (a == "--level" || a == "--frame" || a == "--data-dir" || a == "--unlock")
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            const std::string& value = args[++i];
            if (a == "--data-dir")
            {
                options.dataDir = value;
                continue;
            }
            // The limits on --frame are checked below; --level and --unlock take whatever whole
            // number was given.
            int n = 0;
            if (!ParseInt(value, n))
            {
                error = a + " needs a whole number, got '" + value + "'";
                return false;
            }
            if (a == "--level")
            {
                options.level = n;
            }
            else if (a == "--unlock")
            {
                options.unlock = n;
            }
            else if (n < 1 || n > MAX_FRAMES)
            {
                error = "--frame must be from 1 to " + std::to_string(MAX_FRAMES) + ", got " + value;
                return false;
            }
            else
            {
                options.frames = n;
            }
        }
        else if (a.size() > 1 && a[0] == '-')
        {
            error = "unknown option '" + a + "'";
            return false;
        }
        else
        {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
    {
        error = "expected a scene and an output file";
        return false;
    }
    options.scene = positional[0];
    options.out = positional[1];
    return true;
}

int RunScreenshot(const std::vector<std::string>& args, const ApplyLevel& applyLevel)
{
    ScreenshotOptions options;
    std::string error;
    if (!ParseScreenshotArgs(args, options, error))
    {
        std::fprintf(stderr, "quarrapin screenshot: %s\n%s\n", error.c_str(), USAGE);
        return 2;
    }
    return RunScreenshot(options, applyLevel);
}

// Returns 0 once the picture is saved, 1 on a failure, or the stop code when interrupted. Bad
// arguments give 2, but only from the overload that parses them.
int RunScreenshot(const ScreenshotOptions& options, const ApplyLevel& applyLevel)
{
    engine::Log::SetDefaultSinkLevel(engine::Log::Level::WARNING);
    // Made before the application, so it outlives every texture drawn into it.
    engine::OffscreenTarget target(options.width, options.height);
    if (!target.ok())
    {
        std::fprintf(stderr, "quarrapin screenshot: cannot make the offscreen target\n");
        return 1;
    }
    // Declared before the application, so that the folder is destroyed after it; locals go in
    // reverse order. It stays empty when the caller named a data dir, and that also decides below
    // whether the tutorial is marked as seen.
    std::optional<engine::TempDir> temp;
    engine::ApplicationConfig config;
    config.dataDir = options.dataDir;
    if (config.dataDir.empty())
    {
        temp.emplace("quarrapin-screenshot");
        if (temp->path().empty())
        {
            // Never the player's own data dir in its place.
            std::fprintf(stderr, "quarrapin screenshot: no temporary data dir: %s\n", temp->error().c_str());
            return 1;
        }
        config.dataDir = temp->path();
    }
    // Adds the render test scene to the game's usual content, so that it can be asked for by name
    // like the others.
    config.registerContent = [](engine::Runtime& runtime) {
        content::RegisterContent(runtime);
        content::RegisterRenderTestScene(runtime);
    };
    engine::HeadlessPlatform platform(&target);
    engine::Application app(platform, config);
    SolverLevelChecker::Offer(app.services());
    if (!options.clipboardFile.empty())
    {
        engine::FileRead read = engine::ReadRegularFile(options.clipboardFile, game::LevelData::MAX_TEXT_BYTES);
        if (!read.ok())
        {
            std::fprintf(stderr, "quarrapin screenshot: %s: %s\n", options.clipboardFile.string().c_str(),
                         read.error.c_str());
            return 1;
        }
        if (auto* clipboard = app.services().Find<engine::Clipboard>())
        {
            clipboard->SetText(read.text);
        }
    }
    engine::Runtime& runtime = app.runtime();
    if (temp)
    {
        // As a returning player sees it: the first tap starts the game (a
        // data dir of one's own shows the first-play tutorial if it is due).
        app.store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
    }
    // Asked after the content is registered and before any level is set up, so that a mistyped
    // name ends here with a clear message.
    if (!runtime.scenes().Has(options.scene))
    {
        std::fprintf(stderr, "quarrapin screenshot: no scene named '%s'\n", options.scene.c_str());
        return 1;
    }
    // In the editor an --edit file goes before --level, and either one only fills the text the
    // editor is to open. In other scenes --level goes to applyLevel, if one was given, and --edit
    // has no effect. The level is an optional, so 0 counts as given.
    const bool editor = options.scene == game::Scenes::LEVEL_EDITOR;
    if (editor && !options.editFile.empty())
    {
        engine::FileRead read = engine::ReadRegularFile(options.editFile, game::LevelData::MAX_TEXT_BYTES);
        if (!read.ok())
        {
            std::fprintf(stderr, "quarrapin screenshot: %s: %s\n", options.editFile.string().c_str(),
                         read.error.c_str());
            return 1;
        }
        game::LevelEditor::tempData = read.text;
    }
    else if (editor && options.level)
    {
        game::LevelEditor::tempData = game::LevelList::Text(*options.level);
    }
    else if (options.level && applyLevel)
    {
        applyLevel(runtime, *options.level);
    }
    if (options.unlock)
    {
        // Set after applyLevel, so that the number from the command line is the one that stands,
        // and before the scene is loaded, so that the scene starts with it.
        game::LevelManager::unlockLevel = *options.unlock;
    }
    engine::RenderSystem& render = runtime.GetOrAddSystem<engine::RenderSystem>();
    // The target is set before the scene is loaded, so that it is in place from the scene's first
    // frame.
    render.SetTarget(&target);
    render.renderer()->SetRepeatableFrames(true);
    // The placeholder adverts, as the window shows them.
    engine::LocalAdvertisingView::Install(runtime);
    runtime.scenes().Load(options.scene);
    // Switches scenes now instead of during a frame, so that the frame count read below is the
    // point the taps are counted from.
    runtime.scenes().ApplyPending();
    int frames = options.frames;
    if (!options.taps.empty())
    {
        auto& script = engine::ScriptedInput::Of(runtime);
        const long first = engine::Time::frameCount();
        for (size_t i = 0; i < options.taps.size(); ++i)
        {
            const long at = FIRST_TAP_FRAME + static_cast<long>(i) * TAP_SPACING;
            // The script wants engine frame numbers, hence `first` is added; the frame total below
            // is counted from 1 for this run and leaves it out.
            script.Tap({options.taps[i].first, options.taps[i].second}, first + at, 2);
            // Runs on past the last tap so that its effect can show. Three taps start at 2, 12 and
            // 22, so at least 27 frames are run; a larger --frame is kept.
            frames = std::max(frames, static_cast<int>(at) + 5);
        }
    }
    // Only the last frame is drawn; the others run at headless speed.
    for (int frame = 1; frame <= frames; ++frame)
    {
        if (StopRequested())
        {
            // An interrupted run saves nothing, so a file already at the output path is left as it
            // was.
            render.SetTarget(nullptr);
            return StopExitCode();
        }
        render.SetEnabled(frame == frames);
        runtime.RunFrame();
    }
    // The finished frame is presented before it is saved, and the renderer lets go of the target
    // once no more frames will be drawn.
    target.Present();
    render.SetTarget(nullptr);
    if (!target.SavePng(options.out))
    {
        std::fprintf(stderr, "quarrapin screenshot: cannot write %s\n", options.out.string().c_str());
        return 1;
    }
    // Prints the frames really run, which can be more than --frame asked for when there are taps.
    std::printf("%s: scene %s, frame %d, %dx%d\n", options.out.string().c_str(), options.scene.c_str(), frames,
                options.width, options.height);
    return 0;
}

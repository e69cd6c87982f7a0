// The quarrapin command: the game, and the tools level designers and CI use.
#include "app/level_fmt_command.h"
#include "app/levels_command.h"
#include "app/replay_command.h"
#include "app/solve_command.h"
#include "app/screenshot_command.h"
#include "app/stop_signal.h"
#include "app/verify_command.h"
#include "app/window_command.h"
#include "engine/core/log.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// --level N: the play scene plays built-in level N, as if started from the map.
void PlayLevelArgument(engine::Runtime&, int level)
{
    game::LevelManager::PlayLevel(level);
}

void PrintHelp()
{
    // The version is joined on by the compiler as a neighbouring literal, so QUARRAPIN_VERSION
    // must expand to a string literal.
    std::puts("quarrapin " QUARRAPIN_VERSION " - a one-tap platform game with a level editor\n"
              "\n"
              "usage:\n"
              "  quarrapin                         play, in a window\n"
              "    [--scene NAME] [--level N] [--data-dir DIR] [--size WxH] [--gpu] [--frames N]\n"
              "    [--taps TAPS.json]              play a tap list into the window\n"
              "  quarrapin --help                  this text\n"
              "  quarrapin --version               the version\n"
              "  quarrapin level fmt FILE          check a level file and print its compact text\n"
              "  quarrapin screenshot SCENE OUT.png [--level N] [--frame K]\n"
              "    [--data-dir DIR] [--edit FILE] [--unlock N] [--tap X,Y]... [--size WxH]\n"
              "                                    render frame K of a scene to a PNG, no display needed\n"
              "  quarrapin verify [N...]           replay the built-in levels' shipped replays\n"
              "  quarrapin replay LEVEL.json TAPS.json [--frames DIR [--every K]]\n"
              "                                    play a level file with a tap list\n"
              "  quarrapin solve N | FILE.json [--via X,Y]...\n"
              "                                    search the fewest taps that win a level; report each tap's window\n"
              "  quarrapin levels [N...]           a table of the built-in levels: taps, windows, frames, stars\n");
}
} // namespace

// Picks the mode from the leading arguments and returns its status. A first argument that no
// branch here matches, such as `level` without `fmt`, goes on to ParseWindowOptions.
int main(int argc, char** argv)
{
    // Skips the program's name. With no arguments the vector is empty, so each test of args[0]
    // below checks the size first.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h"))
    {
        PrintHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version")
    {
        std::puts("quarrapin " QUARRAPIN_VERSION);
        return 0;
    }
    if (args.size() >= 2 && args[0] == "level" && args[1] == "fmt")
    {
        // The test above lets two or more arguments in, so that `level fmt` without a file, or
        // with two, gets this usage line instead of being read as window options.
        if (args.size() != 3)
        {
            std::fprintf(stderr, "usage: quarrapin level fmt FILE\n");
            return 2;
        }
        // Set before the command runs, so that it also covers reading and checking the file.
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        return RunLevelFmt(args[2]);
    }
    // Being true also proves that args is not empty, which the `begin() + 1` below depends on.
    const bool headlessTool = !args.empty() && (args[0] == "verify" || args[0] == "replay" || args[0] == "solve" ||
                                                args[0] == "levels" || args[0] == "screenshot");
    if (headlessTool)
    {
        // They stop after the frame in progress, so their temporary folders go with them.
        CatchStopSignals();
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Handled before the log level is changed, so screenshots keep the default one. It also
        // takes the level callback, which the other tools here do without.
        if (args[0] == "screenshot")
        {
            return RunScreenshot(rest, PlayLevelArgument);
        }
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        if (args[0] == "verify")
        {
            return RunVerify(rest, std::cout, std::cerr);
        }
        if (args[0] == "replay")
        {
            return RunReplay(rest, std::cout, std::cerr);
        }
        if (args[0] == "levels")
        {
            return RunLevels(rest, std::cout, std::cerr);
        }
        // Only `solve` is left of the names in headlessTool. A name added there without a branch
        // of its own above would end up running the solver.
        return RunSolve(rest, std::cout, std::cerr);
    }
    WindowOptions window;
    std::string error;
    if (!ParseWindowOptions(args, window, error))
    {
        std::fprintf(stderr, "quarrapin: %s; see --help\n", error.c_str());
        return 2;
    }
    // Filled in after parsing, so a scene named by the user wins even when a level is given too. A
    // level alone opens the play scene, and neither opens the main menu.
    if (window.scene.empty())
    {
        window.scene = window.level ? game::Scenes::GAME_PLAY : game::Scenes::MAIN_MENU;
    }
    return RunWindow(window, PlayLevelArgument);
}

// The quarrapin command: the game, and the tools level designers and CI use.
#include "app/level_fmt_command.h"
#include "app/solve_command.h"
#include "app/verify_command.h"
#include "app/screenshot_command.h"
#include "app/window_command.h"
#include "engine/core/log.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    std::puts("quarrapin " QUARRAPIN_VERSION " - a one-tap platform game with a level editor\n"
              "\n"
              "usage:\n"
              "  quarrapin                         play, in a window\n"
              "    [--scene NAME] [--level N] [--data-dir DIR] [--size WxH] [--gpu] [--frames N]\n"
              "  quarrapin --help                  this text\n"
              "  quarrapin --version               the version\n"
              "  quarrapin level fmt FILE          check a level file and print its compact text\n"
              "  quarrapin screenshot SCENE OUT.png [--level N] [--frame K]\n"
              "                                    render frame K of a scene to a PNG, no display needed\n"
              "  quarrapin verify [N...]           replay the built-in levels' shipped replays\n"
              "  quarrapin replay LEVEL.json TAPS.json [--frames DIR [--every K]]\n"
              "                                    play a level file with a tap list\n"
              "  quarrapin solve N                 search a winning tap list for built-in level N\n");
}
} // namespace

int main(int argc, char** argv)
{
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
        if (args.size() != 3)
        {
            std::fprintf(stderr, "usage: quarrapin level fmt FILE\n");
            return 2;
        }
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        return RunLevelFmt(args[2]);
    }
    if (!args.empty() && args[0] == "verify")
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        return RunVerify(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "replay")
    {
        // Optional: --frames DIR [--every K] saves frames of the play as PNGs.
        bool withFrames = args.size() >= 5 && args[3] == "--frames";
        bool withEvery = withFrames && args.size() == 7 && args[5] == "--every";
        if (!(args.size() == 3 || (withFrames && args.size() == 5) || withEvery))
        {
            std::fprintf(stderr, "usage: quarrapin replay LEVEL.json TAPS.json [--frames DIR [--every K]]\n");
            return 2;
        }
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        return RunReplay(args[1], args[2], std::cout, std::cerr, withFrames ? args[4] : "",
                         withEvery ? std::max(1, std::atoi(args[6].c_str())) : 10);
    }
    if (args.size() == 2 && args[0] == "solve")
    {
        engine::Log::SetDefaultSinkLevel(engine::Log::Level::ERROR);
        return RunSolve(std::atoi(args[1].c_str()), std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "screenshot")
    {
        return RunScreenshot(std::vector<std::string>(args.begin() + 1, args.end()), PlayLevelArgument);
    }
    WindowOptions window;
    std::string error;
    if (!ParseWindowOptions(args, window, error))
    {
        std::fprintf(stderr, "quarrapin: %s; see --help\n", error.c_str());
        return 2;
    }
    if (window.scene.empty())
    {
        window.scene = window.level ? game::Scenes::GAME_PLAY : game::Scenes::MAIN_MENU;
    }
    return RunWindow(window, PlayLevelArgument);
}

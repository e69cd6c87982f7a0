// The quarrapin command: the game, and the tools level designers and CI use.
#include "app/level_fmt_command.h"
#include "engine/core/log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void PrintHelp()
{
    std::puts("quarrapin " QUARRAPIN_VERSION " - a one-tap platform game with a level editor\n"
              "\n"
              "usage:\n"
              "  quarrapin                         play, in a window\n"
              "  quarrapin --help                  this text\n"
              "  quarrapin --version               the version\n"
              "  quarrapin level fmt FILE          check a level file and print its compact text\n");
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
    std::fprintf(stderr, "quarrapin: the game window is not built yet; see --help\n");
    return 1;
}

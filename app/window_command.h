#pragma once
// The game in a window: `quarrapin [--scene NAME] [--level N] [--data-dir DIR]
// [--frames N] [--size WxH] [--gpu] [--taps FILE]`.
#include "game/levels/replay.h"
#include "app/screenshot_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WindowOptions
{
    // Empty: the main menu (the render test scene until the menu exists).
    std::string scene;
    std::optional<int> level;
    std::filesystem::path dataDir;
    // Quit after this many frames (0: play until the window is closed);
    // the window smoke test uses it.
    long frames = 0;
    int width = 1280;
    int height = 720;
    // The GPU renderer instead of the software one.
    bool accelerated = false;
    // A replay's taps (a tap list file, as `replay` reads), played into the window: finger 0 goes down and up
    // at those frames, counted from the first scene's first frame, where `verify` taps. A replay can be watched
    // this way, and the memory measurement plays one.
    std::optional<game::Replay> taps;
};

// Parses the window flags; false with a one-line reason on a bad one.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options, std::string& error);

// Opens the window and plays. Returns 0 when the window is closed or the
// game quits. With no display it prints one line saying so and naming the
// headless commands, and returns 1; 1 also for an unknown scene.
int RunWindow(const WindowOptions& options, const ApplyLevel& applyLevel = {});

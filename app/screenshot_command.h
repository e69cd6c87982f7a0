#pragma once
// `quarrapin screenshot SCENE OUT.png [--level N] [--frame K] [--data-dir DIR]
//  [--edit FILE] [--unlock N] [--clipboard FILE] [--tap X,Y]... [--size WxH]`:
// runs K frames (default 1) of a scene headless, with the offscreen target
// at 1280 × 720 (or WxH), and saves the last frame as a PNG. Needs no display.
// For the editor scene, --level N and --edit FILE open that level in it,
// and each --tap presses a finger at a screen point (ten frames apart);
// --clipboard FILE puts the file's text on the clipboard (for a paste).
// --unlock N opens the map as after the last level of a group: the door of
// level N unlocks.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Runtime;
}

struct ScreenshotOptions
{
    std::string scene;
    std::filesystem::path out;
    std::optional<int> level;
    // The level whose door the map unlocks (LevelManager::unlockLevel).
    std::optional<int> unlock;
    int frames = 1;
    // Empty: a fresh temporary data dir, so a screenshot never reads or
    // changes the player's progress and always looks the same.
    std::filesystem::path dataDir;
    // A level file the editor scene starts with.
    std::filesystem::path editFile;
    // A file whose text the clipboard holds (a paste shows it).
    std::filesystem::path clipboardFile;
    // Finger taps at screen points, from frame 2 on, ten frames apart.
    std::vector<std::pair<float, float>> taps;
    // The picture's size in pixels.
    int width = 1280;
    int height = 720;
};

// Called with --level N after the content is registered and before the
// scene loads (the game sets the level the play scene reads).
using ApplyLevel = std::function<void(engine::Runtime&, int level)>;

// The arguments after "screenshot"; false with a one-line reason.
bool ParseScreenshotArgs(const std::vector<std::string>& args, ScreenshotOptions& options, std::string& error);

// Returns 0 with one line on standard output naming the file; 1 with one
// line on standard error when the scene is unknown or the file cannot be
// written; 2 for bad arguments (with the usage).
int RunScreenshot(const std::vector<std::string>& args, const ApplyLevel& applyLevel = {});
int RunScreenshot(const ScreenshotOptions& options, const ApplyLevel& applyLevel = {});

#pragma once
// `quarrapin replay LEVEL.json TAPS.json [--frames DIR [--every K]]`: plays
// any level file with a tap list headless and prints the outcome; with
// --frames, every K-th frame (default 10) is saved in DIR as a PNG.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct ReplayArgs
{
    std::string levelFile;
    std::string tapsFile;
    std::filesystem::path framesDir;
    int every = 10;
};

// The arguments after "replay"; false with a one-line reason.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& parsed, std::string& error);

// Returns 0 when the level is won; 1 when it is not, or when a file cannot
// be read, is not a level or tap list, or a frame cannot be saved (one line on
// `err` naming the file and the reason); 2 for bad arguments (with the usage).
int RunReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReplay(const ReplayArgs& args, std::ostream& out, std::ostream& err);

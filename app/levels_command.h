#pragma once
// `quarrapin levels [N...]`: one table of the built-in levels for level
// designers: each level's set, the taps of its shipped replay, its tightest
// tap window in frames (the taps after the start; the level's difficulty),
// the frames to win, the stars, and every tap's window. Returns 1 when a
// replay is missing or does not win.
#include <iosfwd>
#include <string>
#include <vector>

int RunLevels(const std::vector<std::string>& levels, std::ostream& out, std::ostream& err);

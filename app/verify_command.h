#pragma once
// `quarrapin verify [N...]`: replays the built-in levels' shipped replays
// headless and prints a table (level, result, frames, stars); returns 1 if
// any level is not won, or when no temporary data dir can be made for the
// plays (the player's own is never used), and 2 for a bad level number.
#include <iosfwd>
#include <string>
#include <vector>

int RunVerify(const std::vector<std::string>& levels, std::ostream& out, std::ostream& err);

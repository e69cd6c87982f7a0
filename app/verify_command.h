#pragma once
// `quarrapin verify [N...]`: replays the built-in levels' shipped replays
// headless and prints a table (level, result, frames, stars); returns 1 if
// any level is not won. `quarrapin replay FILE.json TAPS.json`: plays any
// level file with a tap list and prints the outcome.
#include <iosfwd>
#include <string>
#include <vector>

int RunVerify(const std::vector<std::string>& levels, std::ostream& out, std::ostream& err);
// With framesDir set, every `every`-th frame of the play is saved there as a PNG.
int RunReplay(const std::string& levelFile, const std::string& tapsFile, std::ostream& out, std::ostream& err,
              const std::string& framesDir = "", int every = 10);

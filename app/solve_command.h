#pragma once
// `quarrapin solve N` and `quarrapin solve FILE.json`: searches the fewest
// taps that win built-in level N (or the level in a file, played as a
// play-test plays it). The winning list goes to `out` as a replay, ready to
// ship; the report goes to `err`: the outcome, the number of taps and, for
// each tap, its window of frames.
#include <iosfwd>
#include <string>
#include <vector>

// The arguments after "solve": a level number or a level file. Returns 0
// with the replay on `out`; 1 when the level cannot be read, started or won,
// or no temporary data dir can be made (the player's own is never used); 2
// for bad arguments.
int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

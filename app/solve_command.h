#pragma once
// `quarrapin solve N`: searches a tap list that wins built-in level N and
// prints it as a replay, for level designers shipping a new level.
#include <iosfwd>
#include <string>
#include <vector>

// The arguments after "solve": one level number. Returns 0 with the replay on
// `out`; 1 when the level cannot be started or won, or no temporary data dir
// can be made (the player's own is never used); 2 for bad arguments.
int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSolve(int level, std::ostream& out, std::ostream& err);

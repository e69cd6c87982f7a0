#pragma once
// `quarrapin solve N`: searches a tap list that wins built-in level N and
// prints it as a replay, for level designers shipping a new level.
#include <iosfwd>

int RunSolve(int level, std::ostream& out, std::ostream& err);

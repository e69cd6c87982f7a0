#pragma once
// `quarrapin level fmt FILE`: reads a level file, checks it and prints its
// compact text, so level designers and CI can normalise and validate levels.
#include <iosfwd>
#include <string>

// Prints the compact text and a newline on standard output and returns 0; on
// any fault (file missing, unreadable, a directory, too large, not a level)
// prints one line naming the file and the fault on standard error and
// returns 1. A level the game cannot build as written (objects it skips, an
// unknown template, no door or treasure, or more than one) gets one such
// line per problem, and status 1.
int RunLevelFmt(const std::string& file);
// The same, writing to the given streams.
int RunLevelFmt(const std::string& file, std::ostream& out, std::ostream& err);

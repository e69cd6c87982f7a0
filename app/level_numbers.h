#pragma once
// The built-in levels a command is asked about ("verify 3 7"): the numbers
// given, or every built-in level when none is.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Nothing, with one line on `err` naming `command`, when an argument is not
// a level number; an empty list when none is given and the level list is empty.
std::optional<std::vector<int>> LevelNumbers(const std::vector<std::string>& args, const std::string& command,
                                             std::ostream& err);

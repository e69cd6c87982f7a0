/*
 * Turns command arguments into level numbers, giving up at the first bad one, and falls back to
 * the whole built-in list when there are no arguments.
 */
#include "app/level_numbers.h"

#include "app/whole_number.h"
#include "game/levels/level_list.h"

#include <limits>
#include <ostream>

std::optional<std::vector<int>> LevelNumbers(const std::vector<std::string>& args, const std::string& command,
                                             std::ostream& err)
{
    std::vector<int> levels;
    for (const std::string& a : args)
    {
        // The level list's length is not consulted here, so a number past the last level is
        // returned.
        std::optional<long> n = ParseWholeNumber(a, 1, std::numeric_limits<int>::max());
        if (!n)
        {
            err << command << ": not a level number: " << a << "\n";
            return std::nullopt;
        }
        levels.push_back(static_cast<int>(*n));
    }
    if (levels.empty())
    {
        for (int n = 1; n <= static_cast<int>(game::LevelList::levels().size()); ++n)
        {
            levels.push_back(n);
        }
    }
    return levels;
}

/*
 * Reads the switch anew on each call; "true" or an unset variable means off.
 */
#include "game/editor/developer_tools.h"

#include <cstdlib>
#include <string_view>

namespace game
{

bool DeveloperTools::Enabled()
{
    const char* value = std::getenv(ENVIRONMENT_VARIABLE);
    return value && std::string_view(value) == "1";
}

} // namespace game

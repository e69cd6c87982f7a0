#include "content/catalogues/characters.h"

namespace content
{

const std::vector<CharacterOffer>& Characters()
{
    // A new player starts with 10 gems and the machine pays up to 5 more:
    // the first character is a few hours' saving away, the second a few days'.
    static const std::vector<CharacterOffer> characters = {
        {0, "Quarra", "Players/Player0", "Players/Player0/Idle", 0},
        {1, "Bolt", "Players/Player1", "Players/Player1/Idle", 20},
        {2, "Hop", "Players/Player2", "Players/Player2/Idle", 40},
    };
    return characters;
}

} // namespace content

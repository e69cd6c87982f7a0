/*
 * Keeps at most one entry selected: the old one is released before the new one stores its choice
 * and the listeners run; null only clears the selection.
 */
#include "game/ui/character_group.h"

#include "game/ui/character_entry.h"

namespace game
{

void CharacterGroup::Select(CharacterEntry* character)
{
    if (character == selected.get())
    {
        return;
    }
    if (CharacterEntry* previous = selected.get())
    {
        previous->Select(false);
    }
    selected = character;
    if (character)
    {
        character->Select(true);
        for (const auto& action : onSelected)
        {
            action(character->id);
        }
    }
}

} // namespace game

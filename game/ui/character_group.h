#pragma once
// The shop's characters, of which exactly one is selected: the one the play
// scene spawns.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <functional>
#include <vector>

namespace game
{

class CharacterEntry;

class CharacterGroup : public engine::Behaviour
{
  public:
    // Scene configuration: told the id of each newly selected character.
    std::vector<std::function<void(int id)>> onSelected;

    // Makes `character` the selected entry (the previous one is let go).
    void Select(CharacterEntry* character);
    CharacterEntry* selectedCharacter() const
    {
        return selected.get();
    }

  private:
    engine::Ref<CharacterEntry> selected;
};

} // namespace game

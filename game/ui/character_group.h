#pragma once
// The shop's characters, of which exactly one is selected: the one the play
// scene spawns.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game
{

class CharacterEntry;

class CharacterGroup : public engine::Behaviour
{
  public:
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

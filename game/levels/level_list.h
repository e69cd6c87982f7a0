#pragma once
// The built-in levels: the texts named, in order, by the "LevelList"
// resource (levels/LevelList.json), read once and kept.
#include <optional>
#include <string>
#include <vector>

namespace game
{

class LevelList
{
  public:
    // The JSON text of each built-in level; level N is element N - 1.
    static const std::vector<std::string>& levels();
    // The text of level `level` (from 1), or nothing when the list has no such level.
    static std::optional<std::string> Text(int level);
    // Forgets the loaded list (tests that change the asset dir).
    static void Reset();
    // Plays these texts as the built-in list until the next Reset (tests that need a list of their own).
    static void Use(std::vector<std::string> texts);
};

} // namespace game

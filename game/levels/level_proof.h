#pragma once
// That a level can be won: the taps of a play that reached the treasure,
// and a fingerprint of the objects it was won with. A level file carries it
// as the extra member "proof" ({"taps": [[down, up], ...], "check": "..."});
// readers that do not know it pass over it. Background and background id
// do not change the play, so they are not part of the fingerprint.
#include "game/levels/replay.h"

#include <string>

namespace game
{

struct LevelData;

struct LevelProof
{
    Replay replay;
    std::string check;

    // The fingerprint of a level's objects (16 hex digits).
    static std::string CheckOf(const LevelData& level);
    // Whether this proof was won with exactly the level's objects.
    bool Proves(const LevelData& level) const;

    bool operator==(const LevelProof&) const = default;
};

} // namespace game

#pragma once
// The playable characters, in id order: id 0 is the play scene's own
// character, id N >= 1 the N-th extra character of the play scene's list.
// The play scene and the shop both read this one table, so their ids agree.
#include <string>
#include <vector>

namespace content
{

struct CharacterOffer
{
    int id;
    std::string name;
    // The template the play scene spawns.
    std::string templatePath;
    // The picture the shop shows: frame 0 of the idle sheet.
    std::string portrait;
    // Price in gems (the default character is owned from the start).
    int cost;
};

const std::vector<CharacterOffer>& Characters();

} // namespace content

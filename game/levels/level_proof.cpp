#include "game/levels/level_proof.h"

#include "game/levels/level_data.h"

#include <cstdint>
#include <cstdio>

namespace game
{

std::string LevelProof::CheckOf(const LevelData& level)
{
    // FNV-1a over the objects' compact text: the same objects give the same text.
    LevelData objects;
    objects.objects = level.objects;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : objects.ToJsonString())
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool LevelProof::Proves(const LevelData& level) const
{
    return check == CheckOf(level);
}

} // namespace game

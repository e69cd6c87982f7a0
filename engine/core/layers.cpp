/*
 * Keeps one program-wide table of layer names, which the other functions read or change by index.
 * Name lookups scan upward from layer 0, so when two layers share a name the lower number wins.
 */
#include "engine/core/layers.h"

#include "engine/core/log.h"

#include <array>

namespace engine
{
namespace
{
std::array<std::string, Layers::COUNT>& Names()
{
    // Built on first use, so it is ready whichever caller comes first.
    static std::array<std::string, Layers::COUNT> names = [] {
        std::array<std::string, Layers::COUNT> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

void Layers::Define(int number, std::string_view name)
{
    if (number < 0 || number >= COUNT)
    {
        Log::Error("Layer number out of range: " + std::to_string(number));
        return;
    }
    Names()[static_cast<size_t>(number)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name)
{
    const auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
    {
        // Unnamed layers hold empty strings; skipping them makes an empty name return -1.
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name)
        {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int number)
{
    if (number < 0 || number >= COUNT)
    {
        return {};
    }
    return Names()[static_cast<size_t>(number)];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names)
{
    uint32_t mask = 0;
    for (auto n : names)
    {
        int l = NameToLayer(n);
        if (l >= 0)
        {
            // Layers 0 and 3 give 1 | 8 = 9; the unsigned 1 keeps the shift valid for layer 31.
            mask |= 1u << l;
        }
    }
    return mask;
}

void Layers::Reset()
{
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
}

} // namespace engine

#pragma once
// Named layers (0 to 31) of scene objects. Scenes and templates name them;
// physics queries and the collision matrix use their numbers and masks.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{

class Layers
{
  public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;

    // Gives layer `number` a name ("Default" is layer 0 from the start).
    static void Define(int number, std::string_view name);
    // The number of a named layer, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int number);
    // A mask of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t ALL = 0xffffffffu;
    // Forgets every name but "Default" (test runs start from a clean table).
    static void Reset();
};

} // namespace engine

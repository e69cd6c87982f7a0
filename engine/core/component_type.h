#pragma once
// What a component is, asked by type many times a frame without dynamic_cast (whose walk through the class
// hierarchy compares type names): every class asked about gets a small number the first time
// (ComponentTypeId<T>()), and every concrete component class a ComponentType with a table, filled as it is
// asked, of where its part of each asked class lies within it, or that it has none. A component keeps its
// ComponentType from the moment it is attached, so asking it is an index into that table.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine
{

class Component;

using TypeNumber = uint32_t;
TypeNumber NextComponentTypeId();
// The number of class T among the classes asked about.
template <class T> TypeNumber ComponentTypeId()
{
    static const TypeNumber id = NextComponentTypeId();
    return id;
}

class ComponentType
{
  public:
    // The one ComponentType of a concrete class.
    static const ComponentType& Of(const std::type_info& concrete);

    // Where the part of class `id` lies from the Component part of a component of this class: its distance in
    // bytes, NONE when it has none, UNKNOWN when never asked yet.
    static constexpr std::ptrdiff_t NONE = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MIN + 1;
    std::ptrdiff_t Offset(TypeNumber id) const
    {
        return id < offsets_.size() ? offsets_[id] : UNKNOWN;
    }
    // Writes down what a dynamic_cast of a component of this class found (nullptr: none).
    void Learn(TypeNumber id, const Component* component, const void* part) const;

    const std::type_info& info() const
    {
        return *info_;
    }

    // The steps that the class leaves to Behaviour's empty ones (bits of Behaviour's idle steps), learnt from
    // the first of its objects that ran one: the same for all of them, as they share their overrides.
    uint8_t idleSteps() const
    {
        return idleSteps_;
    }
    void LearnIdleSteps(uint8_t steps) const
    {
        idleSteps_ |= steps;
    }

  private:
    explicit ComponentType(const std::type_info& info) : info_(&info)
    {
    }
    const std::type_info* info_;
    // The table is filled as classes are asked: lookups change nothing a caller sees.
    mutable std::vector<std::ptrdiff_t> offsets_;
    mutable uint8_t idleSteps_ = 0;
};

} // namespace engine

#include "engine/core/component_type.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine
{

TypeNumber NextComponentTypeId()
{
    static TypeNumber next = 0;
    return next++;
}

const ComponentType& ComponentType::Of(const std::type_info& concrete)
{
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
    std::unique_ptr<ComponentType>& t = types[std::type_index(concrete)];
    if (!t)
    {
        t.reset(new ComponentType(concrete));
    }
    return *t;
}

void ComponentType::Learn(TypeNumber id, const Component* component, const void* part) const
{
    if (id >= offsets_.size())
    {
        offsets_.resize(id + 1, UNKNOWN);
    }
    // One layout for every object of a concrete class: the distance found once holds for all of them.
    offsets_[id] = part ? reinterpret_cast<const char*>(part) - reinterpret_cast<const char*>(component) : NONE;
}

} // namespace engine

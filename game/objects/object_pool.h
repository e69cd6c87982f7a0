#pragma once
// A fixed number of objects made from one template, handed out in turn.
// Members are scene objects (the scene owns them); the pool keeps
// references. A member is free while its object is inactive: the caller
// activates what it gets, so the next Get moves on to the next free one,
// and when every member is busy the one at the cursor is handed out again.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template_registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game
{

namespace pool_detail
{
// A new member object from the template, at the template's own place and at
// the scene root, its sounds following the sound switch; nullptr (with a log
// line) when the template is unknown.
engine::GameObject* MakeMember(const engine::TemplateRef& templateRef);
// Logs a member whose template lacks the pooled behaviour.
void ReportMissingBehaviour(const engine::TemplateRef& templateRef);
// Logs a pool made with no members.
void ReportEmpty(const engine::TemplateRef& templateRef, int size);
} // namespace pool_detail

template <class T> class ObjectPool
{
  public:
    ObjectPool() = default;

    ObjectPool(int size, const engine::TemplateRef& templateRef)
    {
        if (size <= 0)
        {
            pool_detail::ReportEmpty(templateRef, size);
            return;
        }
        pool.resize(static_cast<size_t>(size));
        for (size_t index = 0; index < pool.size(); ++index)
        {
            engine::GameObject* object = pool_detail::MakeMember(templateRef);
            if (!object)
            {
                continue;
            }
            T* member = object->GetComponent<T>();
            if (!member)
            {
                pool_detail::ReportMissingBehaviour(templateRef);
            }
            pool[index] = member;
            object->SetActive(false);
        }
        current = 0;
    }

    // The member to use next: the first inactive one from the cursor on
    // (the cursor stays on it), or, when all are active, the one the cursor
    // started on. nullptr only for a pool without usable members.
    T* Get()
    {
        if (pool.empty())
        {
            return nullptr;
        }
        const int32_t start = current;
        do
        {
            T* member = pool[static_cast<size_t>(current)].get();
            if (member && !member->gameObject().activeSelf())
            {
                return member;
            }
            current = current + 1;
            if (current == static_cast<int32_t>(pool.size()))
            {
                current = 0;
            }
        } while (current != start);
        return pool[static_cast<size_t>(start)].get();
    }

    int GetSize() const
    {
        return static_cast<int>(pool.size());
    }

    // Deactivates a member's object; anything that is not a member is left alone.
    void Remove(T* obj)
    {
        if (!obj)
        {
            return;
        }
        for (const engine::Ref<T>& member : pool)
        {
            if (member.get() == obj)
            {
                obj->gameObject().SetActive(false);
                return;
            }
        }
    }

  private:
    int32_t current = 0;
    std::vector<engine::Ref<T>> pool;
};

} // namespace game

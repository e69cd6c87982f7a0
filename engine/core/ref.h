#pragma once
// A non-owning reference to a component or scene object that reads as null
// once its target has been freed, so a list can pass over destroyed items.
#include <memory>

namespace engine
{

template <class T> class Ref
{
  public:
    Ref() = default;
    Ref(std::nullptr_t)
    {
    }
    Ref(T* target)
    {
        if (target)
        {
            ptr_ = target;
            token_ = target->AliveToken();
        }
    }
    T* get() const
    {
        return token_.expired() ? nullptr : ptr_;
    }
    T* operator->() const
    {
        return get();
    }
    T& operator*() const
    {
        return *get();
    }
    explicit operator bool() const
    {
        return get() != nullptr;
    }
    bool operator==(const Ref& o) const
    {
        return get() == o.get();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
};

} // namespace engine

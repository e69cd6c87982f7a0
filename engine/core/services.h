#pragma once
// The services of one application run (store, clock, clipboard, URL opener, HTTP, audio backend, advertising,
// analytics), each under the interface it is asked for by. The application owns the registry and fills it from
// the platform at start; the runtime hands it out (Runtime::services()); a test sets its doubles on the
// harness's registry. A service is found by its interface type only: Set<HttpClient>(&fake), Find<HttpClient>().
//
//   auto* store = runtime.services().Find<engine::KeyValueStore>();   // null when the run has none
//   services.Set<engine::Clock>(&manualClock);                         // not owned; replaces what was set
//   services.Own<engine::Clipboard>(std::make_unique<HeadlessClipboard>()); // owned for the registry's life
//
// Replacing a service does not free the one it replaces: what the registry owns lives as long as it does, so a
// clip or a request made through an earlier service stays valid. Main thread only.
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine
{

class Services
{
  public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services()
    {
        // Forget the pointers first, then free the owned services, the last one given first.
        entries_.clear();
        while (!owned_.empty())
        {
            owned_.pop_back();
        }
    }

    // The service set under the interface T, or nullptr. Asked many times a frame: the type's identity is
    // compared first, its name only when that finds nothing.
    template <class T> T* Find() const
    {
        const std::type_info& want = typeid(T);
        for (const Entry& e : entries_)
        {
            if (e.type == &want)
            {
                return static_cast<T*>(e.service);
            }
        }
        for (const Entry& e : entries_)
        {
            if (*e.type == want)
            {
                return static_cast<T*>(e.service);
            }
        }
        return nullptr;
    }

    // Makes `service` (not owned) the one under T; nullptr takes T's away. T is named, never deduced, so a
    // double is always set under the interface it stands in for.
    template <class T> void Set(std::type_identity_t<T>* service)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
        {
            if (*it->type == typeid(T))
            {
                if (service)
                {
                    it->service = service;
                }
                else
                {
                    entries_.erase(it);
                }
                return;
            }
        }
        if (service)
        {
            entries_.push_back({&typeid(T), service});
        }
    }

    // Sets `service` under T and keeps it until the registry goes; returns it (null takes T's away).
    template <class T> T* Own(std::unique_ptr<std::type_identity_t<T>> service)
    {
        T* raw = service.get();
        if (raw)
        {
            owned_.push_back(std::shared_ptr<T>(std::move(service)));
        }
        Set<T>(raw);
        return raw;
    }

  private:
    struct Entry
    {
        const std::type_info* type;
        void* service;
    };
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<void>> owned_;
};

} // namespace engine

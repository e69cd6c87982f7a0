/*
 * Supplies the default behaviour steps, the required-field check, and the tables of named
 * operations and messages that other code can call on a behaviour. Publish and PublishMessage
 * append to two separate lists, and the look-ups scan them in order by name. The empty default
 * steps record that they did nothing, for the object and for its class. Routines are handed to the
 * runtime with the behaviour as their owner.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine
{

namespace
{
// "PlayerController" for game::PlayerController.
std::string ClassName(const std::type_info& type)
{
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    const size_t colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}
} // namespace

void Behaviour::Update()
{
    // Reaching this body means the class has no step of its own. An override must not call it, or
    // its whole class would be marked idle as well.
    LeaveStep(IDLE_UPDATE);
}

void Behaviour::PhysicsStep()
{
    LeaveStep(IDLE_PHYSICS_STEP);
}

void Behaviour::LeaveStep(uint8_t step)
{
    // Each step has its own bit, so an idle Update leaves the physics step's mark unchanged.
    idleSteps_ |= step;
    // Every object of this class runs the same empty step: those made later are left out at once.
    if (const ComponentType* type = componentType())
    {
        type->LearnIdleSteps(step);
    }
}

bool Behaviour::Require(bool isSet, const char* field) const
{
    if (isSet)
    {
        return true;
    }
    // typeid on the dereferenced object gives the most derived class, so the message names the
    // actual behaviour.
    Log::Error("\"" + gameObject().name() + "\": " + ClassName(typeid(*this)) + " needs '" + field +
               "', which its template did not set");
    // The negated string literal is always false, so this stops builds with assertions on. With
    // NDEBUG the function returns false, and the caller has to handle that.
    assert(!"a required field is not set (see the error line above)");
    return false;
}

void Behaviour::Publish(std::string name, std::function<void()> operation)
{
    // Duplicate names are not refused; Call runs the first one added and does not reach the later
    // one.
    operations_.emplace_back(std::move(name), std::move(operation));
}

void Behaviour::PublishMessage(std::string name, std::function<void(int)> handler)
{
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::Publishes(std::string_view name) const
{
    // Compares names just as Call does, so true here means Call would find an operation.
    for (const auto& [n, op] : operations_)
    {
        if (n == name)
        {
            return true;
        }
    }
    return false;
}

bool Behaviour::TakesMessage(std::string_view name) const
{
    for (const auto& [n, h] : messages_)
    {
        if (n == name)
        {
            return true;
        }
    }
    return false;
}

bool Behaviour::Call(std::string_view name)
{
    for (auto& [n, op] : operations_)
    {
        if (n == name)
        {
            op();
            return true;
        }
    }
    return false;
}

bool Behaviour::Deliver(std::string_view message, int argument)
{
    for (auto& [n, h] : messages_)
    {
        if (n == message)
        {
            // Returns right after the handler, so one message reaches at most one handler. False
            // means no handler has that name.
            h(argument);
            return true;
        }
    }
    return false;
}

void Behaviour::StartRoutine(Routine routine)
{
    // A routine that is already finished has nothing left to run and is not registered.
    if (routine.Done())
    {
        return;
    }
    gameObject().runtime().AddRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines()
{
    gameObject().runtime().StopRoutines(*this);
}

} // namespace engine

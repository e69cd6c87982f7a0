#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine
{

void Behaviour::Publish(std::string name, std::function<void()> operation)
{
    operations_.emplace_back(std::move(name), std::move(operation));
}

void Behaviour::PublishMessage(std::string name, std::function<void(int)> handler)
{
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::Publishes(std::string_view name) const
{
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
            h(argument);
            return true;
        }
    }
    return false;
}

void Behaviour::StartRoutine(Routine routine)
{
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

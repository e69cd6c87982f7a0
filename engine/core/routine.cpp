/*
 * Runs coroutines step by step: an awaiter stores a condition in the promise, and Step resumes the
 * body once it holds.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    try
    {
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Routine failed: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Routine failed");
    }
}

bool Routine::Step()
{
    if (Done())
    {
        return false;
    }
    auto& promise = handle_.promise();
    if (promise.resumeWhen && !promise.resumeWhen())
    {
        return true;
    }
    // Cleared before resuming, because the body may store its next condition during the call.
    promise.resumeWhen = nullptr;
    handle_.resume();
    return !handle_.done();
}

void WaitFrames::await_suspend(Routine::Handle h) const
{
    // Waiting 2 frames from frame 10 resumes at frame 12.
    long resumeAt = Time::frameCount() + frames;
    h.promise().resumeWhen = [resumeAt] { return Time::frameCount() >= resumeAt; };
}

WaitUntil WaitSeconds(float seconds)
{
    double until = Time::time() + static_cast<double>(seconds);
    // The tolerance accepts a time that misses the deadline by rounding alone.
    return WaitUntil{[until] { return Time::time() >= until - 1e-9; }};
}

} // namespace engine

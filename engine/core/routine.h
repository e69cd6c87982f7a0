#pragma once
// Resumable routines: C++20 coroutines that the runtime resumes once per
// frame when the condition they wait for holds. A routine belongs to a
// behaviour and ends with it.
//
//   engine::Routine Blink() { while (true) { Flip(); co_await engine::WaitSeconds(0.5f); } }
//   StartRoutine(Blink());
#include <coroutine>
#include <functional>
#include <utility>

namespace engine
{

class Routine
{
  public:
    struct promise_type
    {
        std::function<bool()> resumeWhen; // empty: resume on the next frame
        Routine get_return_object()
        {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept
        {
            return {};
        }
        std::suspend_always final_suspend() noexcept
        {
            return {};
        }
        void return_void()
        {
        }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h)
    {
    }
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {}))
    {
    }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine()
    {
        Reset();
    }

    bool Done() const
    {
        return !handle_ || handle_.done();
    }
    // Resumes the routine if what it waits for holds. Returns false when done.
    bool Step();

  private:
    void Reset()
    {
        if (handle_)
        {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Suspends until `condition` returns true (checked once per frame).
struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const
    {
        return condition && condition();
    }
    void await_suspend(Routine::Handle h)
    {
        h.promise().resumeWhen = condition;
    }
    void await_resume() const
    {
    }
};

// Suspends for `frames` frames (1: resume in the next frame).
struct WaitFrames
{
    int frames = 1;
    bool await_ready() const
    {
        return frames <= 0;
    }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const
    {
    }
};
// Suspends for `seconds` of game time.
WaitUntil WaitSeconds(float seconds);

} // namespace engine

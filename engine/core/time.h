#pragma once
// Game time. The frame is fixed at 1/60 s and the physics step at 0.02 s,
// so a play is the same on every machine. Nothing here reads a clock.

namespace engine
{

class Time
{
  public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr float PHYSICS_STEP = 0.02f;

    // 1/60 during a frame's steps, 0.02 during physics steps.
    static float deltaTime()
    {
        return inPhysics_ ? PHYSICS_STEP : FRAME;
    }
    static float fixedDeltaTime()
    {
        return PHYSICS_STEP;
    }
    // Game seconds since the runtime started (frames × 1/60).
    static double time()
    {
        return static_cast<double>(frameCount_) / 60.0;
    }
    static long frameCount()
    {
        return frameCount_;
    }

  private:
    friend class Runtime;
    static inline long frameCount_ = 0;
    static inline bool inPhysics_ = false;
};

} // namespace engine

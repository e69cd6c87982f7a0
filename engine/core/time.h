#pragma once
// Game time. The frame is fixed at 1/60 s and physics steps once a frame by
// the same 1/60 s, so a tap has the same effect on whatever frame it lands
// and a play is the same on every machine. Nothing here reads a clock.

namespace engine
{

class Time
{
  public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr float PHYSICS_STEP = FRAME;

    // The time a frame's steps (and its one physics step) stand for.
    static float deltaTime()
    {
        return FRAME;
    }
    static float fixedDeltaTime()
    {
        return PHYSICS_STEP;
    }
    // Game seconds since the current run started (frames × 1/60).
    static double time()
    {
        return static_cast<double>(frameCount()) / 60.0;
    }
    // The frames the current run has run (0 without one). Each run counts its
    // own, so a run played inside another leaves the other's count alone.
    static long frameCount();
};

} // namespace engine

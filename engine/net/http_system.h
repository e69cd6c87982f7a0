#pragma once
// Polls the run's HTTP client once a frame, in the network step (step 5, after the routines), so replies reach
// their handlers on the main thread at a fixed point of the frame. The application adds it.
#include "engine/core/system.h"

namespace engine
{

class HttpSystem : public System
{
  public:
    void Poll() override;
};

} // namespace engine

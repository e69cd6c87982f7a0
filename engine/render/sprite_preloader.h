#pragma once
// Decodes a scene's pictures that are not on screen yet, one a frame after
// the scene's first, so that a picture scrolled into view later (a page of
// the map) is ready and its first frame on screen does not stall.
#include "engine/core/behaviour.h"

#include <string>
#include <vector>

namespace engine
{

class SpritePreloader : public Behaviour
{
  public:
    // Scene configuration: resource paths, in the order they are wanted.
    std::vector<std::string> sprites;

    // Every picture is decoded (or was missing).
    bool done() const
    {
        return next_ >= sprites.size();
    }

    void Update() override;

  private:
    size_t next_ = 0;
    bool firstFrameGone_ = false;
};

} // namespace engine

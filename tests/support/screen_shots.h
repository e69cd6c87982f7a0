#pragma once
// A run drawn offscreen at 1280 × 720, for tests that look at what a screen
// shows: the colour of a pixel and, with QUARRAPIN_SHOT_DIR set, each named
// picture saved there as a PNG (PREFIX_NAME.png), to look at.
#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class OffscreenTarget;
class RenderSystem;
} // namespace engine

namespace testing_support
{

class AppHarness;

class ScreenShots
{
  public:
    ScreenShots(AppHarness& harness, std::string prefix);
    ~ScreenShots();
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;

    // Whether the offscreen target could be made.
    bool ok() const;
    // Steps `settle` frames (the opening animations), then saves the last one when asked for.
    void Shot(const std::string& name, int settle = 30);
    // The colour (0xRRGGBB) of the pixel at (x, y) from the top-left of the last frame.
    uint32_t Px(int x, int y);

  private:
    AppHarness& h;
    std::string prefix;
    std::unique_ptr<engine::OffscreenTarget> target;
    engine::RenderSystem* render = nullptr;
};

} // namespace testing_support

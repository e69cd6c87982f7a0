#pragma once
// What the web page tells the browser test and the page benchmark about the game (page.js wraps it as
// window.quarrapin): the frame, the scene, the level's progress, where a named UI widget is on the page, and
// the frame timings. It reads; what it does is run frames, and only in step mode (the page opened with
// ?step), where the test runs them instead of the browser, and start GETs through the run's HTTP client
// whose replies the test then reads.
#include <functional>

namespace page_probe
{

// Runs one frame of the page (set by the page's main).
void SetFrameRunner(std::function<void()> runFrame);
// The page's own loop reports each frame's cost (milliseconds) and whether it showed a picture.
void RecordFrame(double milliseconds, bool shown);

} // namespace page_probe

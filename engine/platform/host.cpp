#include "engine/platform/host.h"

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"

namespace engine
{

Host::Host(Runtime& runtime, Platform& platform, HostConfig config)
    : runtime_(runtime), platform_(platform), config_(config), input_(InputSystem::Of(runtime)),
      render_(runtime.GetOrAddSystem<RenderSystem>())
{
    render_.SetTarget(platform_.renderTarget());
}

Host::~Host()
{
    render_.SetTarget(nullptr);
}

bool Host::Tick()
{
    if (stopped_)
    {
        return false;
    }
    const Platform::Events events = platform_.PumpEvents(input_);
    if (events.closed)
    {
        stopped_ = true;
        return false;
    }
    if (events.redraw)
    {
        render_.Invalidate();
    }
    render_.SetEnabled(events.visible);
    runtime_.RunFrame();
    ++framesRun_;
    // The frame's focus decides the keyboard: a text field that took it brings up a phone's screen keyboard.
    if (input_.textInputWanted() != textInput_)
    {
        textInput_ = input_.textInputWanted();
        platform_.SetTextInput(textInput_);
    }
    // A frame that changed nothing is not shown again.
    if (events.visible && render_.lastFrameChanged())
    {
        platform_.Present();
        ++framesShown_;
    }
    stopped_ = runtime_.quitRequested() || (config_.maxFrames > 0 && framesRun_ >= config_.maxFrames);
    return !stopped_;
}

void Host::Run()
{
    while (Tick())
    {
        platform_.WaitForNextFrame();
    }
}

} // namespace engine

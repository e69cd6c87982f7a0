#pragma once
// A headless run with a main camera, one canvas and helpers that press,
// move and release fingers or the mouse between frames, as a platform
// queues them. Screen points are pixels of the 1280 × 720 reference screen
// unless a test sets another screen size.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace ui_testing
{

using engine::Vec2;

// Canvas units (origin at the canvas centre, y up) to reference screen pixels.
inline Vec2 ScreenOf(Vec2 canvas)
{
    return {640.0f + canvas.x, 360.0f - canvas.y};
}

class UiFixture : public ::testing::Test
{
  protected:
    UiFixture()
    {
        engine::Screen::Reset();
        engine::GameObject& cam = rt.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        cam.AddComponent<engine::Camera>();
        canvas = &engine::UiBuilder::CreateCanvas(rt, "Canvas");
    }
    ~UiFixture() override
    {
        engine::Screen::Reset();
    }

    engine::GameObject& root()
    {
        return canvas->gameObject();
    }
    engine::EventSystem& events()
    {
        return *rt.GetSystem<engine::EventSystem>();
    }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            rt.RunFrame();
        }
    }

    // A finger of a touch screen (its own source number), one frame each.
    void FingerDown(int finger, Vec2 at)
    {
        input.PushFingerDown(100 + finger, at, finger);
        Frame();
    }
    void FingerMove(int finger, Vec2 at)
    {
        input.PushFingerMove(100 + finger, at);
        Frame();
    }
    void FingerUp(int finger, Vec2 at)
    {
        input.PushFingerUp(100 + finger, at);
        Frame();
    }
    void MouseDown(Vec2 at)
    {
        input.PushMouseMove(at);
        input.PushMouseDown(0, at);
        Frame();
    }
    void MouseMove(Vec2 at)
    {
        input.PushMouseMove(at);
        Frame();
    }
    void MouseUp(Vec2 at)
    {
        input.PushMouseUp(0, at);
        Frame();
    }
    // Down, then up in the next frame, at one point.
    void Tap(Vec2 at, bool mouse = false)
    {
        if (mouse)
        {
            MouseDown(at);
            MouseUp(at);
        }
        else
        {
            FingerDown(0, at);
            FingerUp(0, at);
        }
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::InputSystem& input = engine::InputSystem::Of(rt);
    engine::Canvas* canvas = nullptr;
};

} // namespace ui_testing

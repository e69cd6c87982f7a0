#pragma once
// A runtime drawing into a 1280 × 720 offscreen target through the render
// system, with a main camera at (0, 0, -10) and helpers to make sprites and
// read pixels back.
#include "engine/core/runtime.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace render_testing
{

constexpr uint32_t Rgb(int r, int g, int b)
{
    return engine::Image::Pack(r, g, b) & 0xffffffu;
}

// The camera's background in these tests.
constexpr uint32_t BACKGROUND = Rgb(51, 51, 51);
constexpr uint32_t RED = Rgb(255, 0, 0);
constexpr uint32_t GREEN = Rgb(0, 255, 0);
constexpr uint32_t BLUE = Rgb(0, 0, 255);
constexpr uint32_t WHITE = Rgb(255, 255, 255);

// A sprite whose pixels come from `paint(x, y)` (0xAARRGGBB).
inline void AddSprite(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& paint,
                      engine::SpriteInfo info = {})
{
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            image.At(x, y) = paint(x, y);
        }
    }
    engine::SpriteLibrary::Add(path, std::move(image), std::move(info));
}

inline void AddSolidSprite(const std::string& path, int w, int h, uint32_t rgb)
{
    AddSprite(path, w, h, [rgb](int, int) { return rgb | 0xff000000u; });
}

// Left half red, right half blue: shows which way it faces.
inline void AddFacingSprite(const std::string& path, int w, int h)
{
    AddSprite(path, w, h, [w](int x, int) { return (x < w / 2 ? RED : BLUE) | 0xff000000u; });
}

class RenderFixture : public ::testing::Test
{
  protected:
    RenderFixture(int width = 1280, int height = 720) : target(width, height)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(target.ok());
        render = &rt.GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(&target);
        engine::GameObject& cam = rt.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<engine::Camera>();
        camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    }

    void TearDown() override
    {
        render->SetTarget(nullptr);
        engine::SpriteLibrary::Reset();
        engine::Screen::Reset();
    }

    engine::SpriteRenderer& Place(const std::string& sprite, engine::Vec3 position, const std::string& name = "s")
    {
        engine::GameObject& o = rt.CreateObject(name);
        o.transform().SetPosition(position);
        auto& sr = o.AddComponent<engine::SpriteRenderer>();
        sr.SetSprite(sprite);
        return sr;
    }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            rt.RunFrame();
        }
    }

    // The colour at a pixel from the top-left, without alpha.
    uint32_t Px(int x, int y)
    {
        return target.PixelAt(x, y) & 0xffffffu;
    }

    testing_support::LogCapture log;
    engine::OffscreenTarget target;
    engine::Runtime rt;
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
};

} // namespace render_testing

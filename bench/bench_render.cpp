// One frame on the software target at 1280 × 720: a full-screen background,
// 150 sprites of 64 px (half of them mirrored, some tinted) and 20 text
// labels, drawn by the render system as the game draws them. BM_RenderFrame
// draws the whole frame every time; the moving variant changes every sprite's
// place each frame; the still variant shows what an unchanged screen costs.
//
//   bench_render --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "engine/core/runtime.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using engine::Image;

constexpr int SPRITES = 150;
constexpr int LABELS = 20;

// Pictures at twice the reference resolution, as the art is rasterised.
void MakeSprites()
{
    Image background(2560, 1440);
    for (int y = 0; y < background.height; ++y)
    {
        for (int x = 0; x < background.width; ++x)
        {
            background.At(x, y) = Image::Pack(40 + x / 20, 60 + y / 12, 140);
        }
    }
    engine::SpriteInfo bgInfo;
    bgInfo.pixelsPerUnit = 200.0f;
    engine::SpriteLibrary::Add("Bench/Background", std::move(background), bgInfo);

    // A round character with a soft edge, so every pixel blends.
    for (int kind = 0; kind < 4; ++kind)
    {
        Image s(128, 128);
        for (int y = 0; y < 128; ++y)
        {
            for (int x = 0; x < 128; ++x)
            {
                float d = std::hypot(x - 63.5f, y - 63.5f);
                int a = d < 60.0f ? 255 : d < 64.0f ? static_cast<int>((64.0f - d) * 64.0f) : 0;
                s.At(x, y) = Image::Pack(200 - kind * 40, 80 + kind * 30, x * 2 % 256, a);
            }
        }
        engine::SpriteInfo info;
        info.pixelsPerUnit = 200.0f;
        engine::SpriteLibrary::Add("Bench/Sprite" + std::to_string(kind), std::move(s), info);
    }
}

struct Scene
{
    engine::OffscreenTarget target{1280, 720};
    engine::Runtime runtime;
    engine::RenderSystem* render = nullptr;
    std::vector<engine::Transform*> movers;

    Scene()
    {
        MakeSprites();
        render = &runtime.GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(&target);
        engine::GameObject& cam = runtime.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>();

        engine::GameObject& bg = runtime.CreateObject("Background");
        auto& bgSprite = bg.AddComponent<engine::SpriteRenderer>();
        bgSprite.SetSprite("Bench/Background");
        bgSprite.sortingOrder = -100;

        for (int i = 0; i < SPRITES; ++i)
        {
            engine::GameObject& o = runtime.CreateObject("Sprite");
            o.transform().SetPosition({-6.0f + static_cast<float>(i % 15) * 0.85f, -3.2f + (i / 15) * 0.7f, 0});
            if (i % 2)
            {
                o.transform().SetLocalScale({-1, 1, 1});
            }
            auto& sr = o.AddComponent<engine::SpriteRenderer>();
            sr.SetSprite("Bench/Sprite" + std::to_string(i % 4));
            if (i % 5 == 0)
            {
                sr.color = {1.0f, 0.6f, 0.6f, 1.0f};
            }
            movers.push_back(&o.transform());
        }
        for (int i = 0; i < LABELS; ++i)
        {
            engine::GameObject& o = runtime.CreateObject("Label");
            o.transform().SetPosition({-5.0f + static_cast<float>(i % 5) * 2.5f, -3.0f + (i / 5) * 1.8f, 0});
            auto& t = o.AddComponent<engine::TextRenderer>();
            t.text = "Level " + std::to_string(i + 1) + " - 3 stars";
            t.fontSize = 28;
            t.sortingOrder = 10;
        }
        // Warm the caches: the first frame scales every picture once.
        render->Draw();
        target.Present();
    }
    ~Scene()
    {
        render->SetTarget(nullptr);
        engine::SpriteLibrary::Reset();
    }
};

void BM_RenderFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.render->Invalidate();
        scene.render->Draw();
        scene.target.Present();
    }
    state.counters["sprites"] = scene.render->renderer()->stats().sprites;
    state.counters["texts"] = scene.render->renderer()->stats().texts;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same with every sprite moving each frame (positions change, sizes do not).
void BM_RenderFrameMoving(benchmark::State& state)
{
    Scene scene;
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < scene.movers.size(); ++i)
        {
            engine::Vec3 p = scene.movers[i]->localPosition();
            p.x += 0.01f * std::sin(t + static_cast<float>(i));
            scene.movers[i]->SetLocalPosition(p);
        }
        scene.render->Draw();
        scene.target.Present();
    }
}
BENCHMARK(BM_RenderFrameMoving)->Unit(benchmark::kMillisecond);

// Nothing changes between frames: the frame is recorded and compared, not drawn.
void BM_RenderStillFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.render->Draw();
        scene.target.Present();
    }
}
BENCHMARK(BM_RenderStillFrame)->Unit(benchmark::kMillisecond);

} // namespace

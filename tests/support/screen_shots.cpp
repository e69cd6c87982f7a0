/*
 * Draws the harness's run into an offscreen 1280 × 720 target, attached to the render system for
 * as long as this object lives. Shot steps the run before it saves, and Px reads what the target
 * holds at that moment.
 */
#include "tests/support/screen_shots.h"

#include "engine/platform/headless/offscreen_target.h"
#include "engine/render/render_system.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support
{

ScreenShots::ScreenShots(AppHarness& harness, std::string namePrefix)
    : h(harness), prefix(std::move(namePrefix)), target(std::make_unique<engine::OffscreenTarget>(1280, 720))
{
    if (target->ok())
    {
        render = &h.runtime().GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(target.get());
    }
}

ScreenShots::~ScreenShots()
{
    if (render)
    {
        // The target is freed right after this body, so the render system must let go of it first.
        render->SetTarget(nullptr);
    }
}

bool ScreenShots::ok() const
{
    return target->ok();
}

void ScreenShots::Shot(const std::string& name, int settle)
{
    h.Step(settle);
    if (const char* dir = std::getenv("QUARRAPIN_SHOT_DIR"))
    {
        EXPECT_TRUE(target->SavePng(std::filesystem::path(dir) / (prefix + "_" + name + ".png"))) << name;
    }
}

uint32_t ScreenShots::Px(int x, int y)
{
    return target->PixelAt(x, y) & 0xffffffu;
}

} // namespace testing_support

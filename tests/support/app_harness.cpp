#include "tests/support/app_harness.h"

#include "content/content.h"
#include "engine/core/layers.h"
#include "game/game_statics.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support
{

AppHarness::AppHarness(HarnessOptions options)
{
    if (dir_.path().empty())
    {
        // A run without its own data dir would play on the player's progress.
        std::fprintf(stderr, "AppHarness: no temporary data dir: %s\n", dir_.error().c_str());
        std::abort();
    }
    game::ResetGameStatics();
    engine::Layers::Reset();
    engine::ApplicationConfig config;
    config.dataDir = dir_.path();
    config.clock = &clock_;
    config.randomSeed = options.randomSeed;
    config.advertising = &ads_;
    config.analytics = &analytics_;
    if (options.registerContent)
    {
        config.registerContent = content::RegisterContent;
    }
    app_ = std::make_unique<engine::Application>(std::move(config));
}

AppHarness::~AppHarness()
{
    app_.reset();
    game::ResetGameStatics();
}

void AppHarness::LoadScene(std::string_view name)
{
    runtime().scenes().Load(name);
    runtime().scenes().ApplyPending();
}

void AppHarness::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        runtime().RunFrame();
    }
}

bool AppHarness::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
        {
            return true;
        }
        runtime().RunFrame();
    }
    return done();
}

} // namespace testing_support

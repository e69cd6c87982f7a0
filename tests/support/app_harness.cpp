/*
 * Builds a headless application around test doubles and drives it frame by frame. The constructor
 * clears state shared across the process, sets up the data dir and puts the harness's own services
 * in place; the destructor undoes this in reverse. Clicks are only scripted, so they take effect
 * when the caller steps, and every wait goes through StepUntil, which bounds it by a number of
 * frames.
 */
#include "tests/support/app_harness.h"

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "game/game_statics.h"
#include "game/state/strings.h"

#include <gtest/gtest.h>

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
    // Game statics and layers outlive a single run, so they are cleared before the application is
    // built.
    game::ResetGameStatics();
    engine::Layers::Reset();
    engine::ApplicationConfig config;
    dataDir_ = options.dataDir.empty() ? dir_.path() : options.dataDir;
    config.dataDir = dataDir_;
    config.randomSeed = options.randomSeed;
    if (options.registerContent)
    {
        config.registerContent = content::RegisterContent;
    }
    app_ = std::make_unique<engine::Application>(platform_, std::move(config));
    engine::Services& s = app_->services();
    // The services are handed over as pointers to members, which must therefore outlive the
    // application.
    s.Set<engine::Clock>(&clock_);
    s.Set<engine::AdvertisingService>(&ads_);
    s.Set<engine::AnalyticsService>(&analytics_);
    s.Set<engine::HttpClient>(&http_);
    s.Set<engine::UrlOpener>(&urls_);
    s.Set<engine::Clipboard>(&clipboard_);
    // A data dir given by the test keeps what an earlier run stored there.
    if (options.gameplayTutorialSeen && options.dataDir.empty())
    {
        app_->store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
    }
}

AppHarness::~AppHarness()
{
    // The application goes first, while the services it points to and the statics still exist.
    app_.reset();
    game::ResetGameStatics();
}

void AppHarness::LoadScene(std::string_view name)
{
    // Load only queues the scene; ApplyPending makes the change.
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
    // With `maxFrames` at 3, the condition is checked up to four times around three frames.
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

bool AppHarness::StepUntilSceneChange(int maxFrames)
{
    // Comparing counts also catches a reload of the same scene.
    int loads = runtime().scenes().loadCount();
    return StepUntil([this, loads] { return runtime().scenes().loadCount() > loads; }, maxFrames);
}

void AppHarness::ClickWidget(const engine::GameObject& widget)
{
    auto* rect = widget.GetComponent<engine::RectTransform>();
    // On failure this leaves only this function; the caller runs on.
    ASSERT_NE(rect, nullptr) << widget.name() << " is no canvas widget";
    engine::RectF r = rect->screenRect();
    engine::Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    auto& script = engine::ScriptedInput::Of(runtime());
    long frame = engine::Time::frameCount();
    script.MouseDown(middle, frame);
    script.MouseUp(middle, frame + 1);
}

engine::GameObject* AppHarness::FindWidget(const engine::GameObject& root, const std::string& name)
{
    // The root itself is never matched, and a child's whole subtree is searched before its next
    // sibling.
    for (engine::Transform* child : root.transform().children())
    {
        engine::GameObject& o = child->gameObject();
        if (o.name() == name)
        {
            return &o;
        }
        if (engine::GameObject* found = FindWidget(o, name))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace testing_support

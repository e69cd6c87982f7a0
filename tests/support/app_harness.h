#pragma once
// Boots one headless application run for a test: a temporary data dir, the
// game's content registered, the game's statics reset and the log captured;
// on the run's services a settable clock, recording advertising, analytics
// and URL opener, an in-memory clipboard and an HTTP client that answers from
// the test (services() replaces any of them). Then: load a scene, step
// frames, read the log.
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_clipboard.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/headless_url_opener.h"
#include "engine/store/clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace testing_support
{

struct HarnessOptions
{
    uint32_t randomSeed = 1;
    // Register the shipped templates and scenes (off for engine tests).
    bool registerContent = true;
    // A data dir that outlives the run (a second run reads what the first left); empty: a fresh one.
    std::filesystem::path dataDir;
    // Play as a returning player, who has seen the first-play tutorial (off:
    // the first play scene opens it on the first press, as on a fresh install).
    bool gameplayTutorialSeen = true;
};

class AppHarness
{
  public:
    explicit AppHarness(HarnessOptions options = {});
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    engine::Runtime& runtime()
    {
        return app_->runtime();
    }
    engine::Application& app()
    {
        return *app_;
    }
    engine::Services& services()
    {
        return app_->services();
    }
    engine::ManualClock& clock()
    {
        return clock_;
    }
    LogCapture& log()
    {
        return log_;
    }
    RecordingAdvertising& ads()
    {
        return ads_;
    }
    RecordingAnalytics& analytics()
    {
        return analytics_;
    }
    FakeHttpClient& http()
    {
        return http_;
    }
    engine::HeadlessUrlOpener& urls()
    {
        return urls_;
    }
    engine::HeadlessClipboard& clipboard()
    {
        return clipboard_;
    }
    const std::filesystem::path& dataDir() const
    {
        return dataDir_;
    }

    // Loads a scene at once (as a host does before the first frame).
    void LoadScene(std::string_view name);
    void Step(int frames = 1);
    // Steps until `done` holds, at most `maxFrames`; whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Steps until the next scene change has been applied; whether it came.
    bool StepUntilSceneChange(int maxFrames);

    // The mouse clicks the middle of a canvas widget in the next frame (down, up a frame later).
    void ClickWidget(const engine::GameObject& widget);
    // The first object named `name` below `root`, depth first (nullptr: none), for a widget of a dialog.
    static engine::GameObject* FindWidget(const engine::GameObject& root, const std::string& name);

  private:
    TempDir dir_;
    std::filesystem::path dataDir_;
    LogCapture log_;
    engine::ManualClock clock_;
    RecordingAdvertising ads_;
    RecordingAnalytics analytics_;
    FakeHttpClient http_;
    engine::HeadlessUrlOpener urls_;
    engine::HeadlessClipboard clipboard_;
    engine::HeadlessPlatform platform_;
    std::unique_ptr<engine::Application> app_;
};

} // namespace testing_support

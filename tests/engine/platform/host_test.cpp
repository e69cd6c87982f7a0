// The host supplies the backends: the application takes every service from the platform, and Host::Tick runs
// exactly one frame per call with the platform's events, showing only frames that changed the picture.
#include "engine/platform/host.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/time.h"
#include "engine/input/clipboard.h"
#include "engine/input/input_system.h"
#include "engine/net/http_client.h"
#include "engine/net/url_opener.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/headless_clipboard.h"
#include "engine/platform/headless/headless_url_opener.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/platform/platform.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/services/advertising.h"
#include "engine/services/analytics.h"
#include "engine/store/clock.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{

// A platform whose every part a test can see: the services it handed out, and its frame calls in order.
class TestPlatform : public engine::Platform
{
  public:
    // Like the other Open methods, hands ownership to the caller and keeps a plain pointer for the
    // test to compare or use. That pointer is good only as long as the new owner keeps the service
    // alive.
    std::unique_ptr<engine::AudioBackend> OpenAudio() override
    {
        auto b = std::make_unique<engine::HeadlessAudioBackend>();
        audio = b.get();
        return b;
    }
    std::unique_ptr<engine::Clipboard> OpenClipboard() override
    {
        auto c = std::make_unique<engine::HeadlessClipboard>();
        clipboard = c.get();
        return c;
    }
    std::unique_ptr<engine::UrlOpener> OpenUrlOpener() override
    {
        auto u = std::make_unique<engine::HeadlessUrlOpener>();
        urls = u.get();
        return u;
    }
    std::unique_ptr<engine::HttpClient> OpenHttpClient() override
    {
        auto h = std::make_unique<testing_support::FakeHttpClient>();
        http = h.get();
        return h;
    }
    std::unique_ptr<engine::Clock> OpenClock() override
    {
        auto c = std::make_unique<engine::ManualClock>();
        clock = c.get();
        return c;
    }
    std::filesystem::path DataDir() override
    {
        return dataDir;
    }

    // Gives out one queued entry per call, so a test scripts its ticks by filling the queue. Once
    // that is empty, default events follow, which leave the game open and visible.
    Events PumpEvents(engine::InputSystem&) override
    {
        calls.push_back("pump");
        if (events.empty())
        {
            return {};
        }
        Events e = events.front();
        events.pop_front();
        return e;
    }
    engine::RenderTarget* renderTarget() override
    {
        return target;
    }
    void Present() override
    {
        calls.push_back("present");
    }
    void WaitForNextFrame() override
    {
        calls.push_back("wait");
    }
    void SetTextInput(bool on) override
    {
        calls.push_back(on ? "typing on" : "typing off");
    }

    std::filesystem::path dataDir;
    // Not owned: whoever sets it keeps the target alive. It stays null in the ApplicationTest
    // cases, which show no picture.
    engine::RenderTarget* target = nullptr;
    std::deque<Events> events;
    // Frame calls in the order they were made. Tests compare the whole list, so an extra or
    // misplaced call fails them too.
    std::vector<std::string> calls;
    engine::AudioBackend* audio = nullptr;
    engine::Clipboard* clipboard = nullptr;
    engine::UrlOpener* urls = nullptr;
    engine::HttpClient* http = nullptr;
    engine::Clock* clock = nullptr;
};

engine::ApplicationConfig WithDataDir(const std::filesystem::path& dir)
{
    engine::ApplicationConfig config;
    config.dataDir = dir;
    return config;
}

TEST(ApplicationTest, EveryServiceComesFromThePlatformOrTheApplication)
{
    testing_support::TempDir dir;
    TestPlatform platform;
    platform.dataDir = dir.path() / "platform-dir";
    // The empty config names no data dir, so the platform's is used. The test does not create that
    // directory; opening the store has to.
    engine::Application app(platform, {});
    engine::Services& s = app.runtime().services();
    EXPECT_EQ(&s, &app.services());
    EXPECT_EQ(s.Find<engine::AudioBackend>(), platform.audio);
    EXPECT_EQ(s.Find<engine::Clipboard>(), platform.clipboard);
    EXPECT_EQ(s.Find<engine::UrlOpener>(), platform.urls);
    EXPECT_EQ(s.Find<engine::HttpClient>(), platform.http);
    EXPECT_EQ(s.Find<engine::Clock>(), platform.clock);
    // Two null pointers would also have compared equal above; this shows that the audio backend
    // was really opened.
    EXPECT_NE(platform.audio, nullptr);
    // The store opens in the platform's data dir; the adverts and analytics are the local ones.
    EXPECT_EQ(s.Find<engine::KeyValueStore>(), &app.store());
    EXPECT_EQ(app.dataDir(), platform.dataDir);
    EXPECT_TRUE(std::filesystem::exists(platform.dataDir / engine::STORE_FILE_NAME));
    EXPECT_NE(s.Find<engine::AdvertisingService>(), nullptr);
    EXPECT_NE(s.Find<engine::AnalyticsService>(), nullptr);
}

TEST(ApplicationTest, HttpRepliesArriveInTheFramesNetworkStep)
{
    testing_support::TempDir dir;
    TestPlatform platform;
    engine::Application app(platform, WithDataDir(dir.path()));
    // The cast holds because OpenHttpClient makes a FakeHttpClient. The application owns it, so it
    // must not be used after app is gone.
    auto& http = static_cast<testing_support::FakeHttpClient&>(*platform.http);
    http.replies["https://example.com/banner"] = {200, "banner", ""};
    std::vector<long> answeredIn;
    // The returned request has to be kept for the callback to run: the one dropped at the end of
    // the block below must not be answered.
    engine::HttpRequest kept = http.Get("https://example.com/banner", [&](const engine::HttpResponse& r) {
        EXPECT_EQ(r.body, "banner");
        answeredIn.push_back(engine::Time::frameCount());
    });
    {
        engine::HttpRequest dropped =
            http.Get("https://example.com/banner", [&](const engine::HttpResponse&) { ADD_FAILURE(); });
    }
    EXPECT_TRUE(answeredIn.empty());
    app.runtime().RunFrame();
    app.runtime().RunFrame();
    // One entry, 0, means the reply came in the first of the two frames and was not delivered
    // again in the second.
    EXPECT_EQ(answeredIn, std::vector<long>{0});
    EXPECT_EQ(http.waiting(), 0);
}

// The order of the members matters: app is built last, from the platform, its target and the
// directory, and is destroyed first, so what it refers to outlives it. The screen is reset in the
// destructor's body, which runs before the members go.
class HostTest : public ::testing::Test
{
  protected:
    ~HostTest() override
    {
        engine::Screen::Reset();
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::OffscreenTarget target{320, 180};
    TestPlatform platform = WithTarget(&target);
    engine::Application app{platform, WithDataDir(dir.path())};

    static TestPlatform WithTarget(engine::RenderTarget* t)
    {
        TestPlatform p;
        p.target = t;
        return p;
    }
};

TEST_F(HostTest, EachTickRunsOneFrameAndShowsOnlyAChangedPicture)
{
    engine::Host host(app.runtime(), platform);
    // One entry for each tick. The fifth is plain again after a hidden one, and still shows
    // nothing, because the picture equals the one presented in the third.
    platform.events = {{}, {}, {.redraw = true}, {.visible = false}, {}, {.closed = true}};
    const long first = engine::Time::frameCount();
    // Drawn and shown; the same picture again is not shown; drawn afresh after a redraw; a hidden game is
    // neither drawn nor shown, and the picture is still the one shown before.
    const std::vector<std::vector<std::string>> expected = {
        {"pump", "present"}, {"pump"}, {"pump", "present"}, {"pump"}, {"pump"}};
    for (const auto& calls : expected)
    {
        platform.calls.clear();
        EXPECT_TRUE(host.Tick());
        EXPECT_EQ(platform.calls, calls);
    }
    // The hidden tick counts as well: the game goes on running while it is not drawn.
    EXPECT_EQ(engine::Time::frameCount(), first + 5);
    // Closed: no frame runs, and none after.
    EXPECT_FALSE(host.Tick());
    EXPECT_FALSE(host.Tick());
    EXPECT_EQ(engine::Time::frameCount(), first + 5);
    EXPECT_EQ(host.framesRun(), 5);
    // Just the first tick and the redraw reached Present, out of five frames run.
    EXPECT_EQ(host.framesShown(), 2);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(HostTest, RunWaitsBetweenTicksUntilMaxFramesOrAQuit)
{
    {
        engine::Host host(app.runtime(), platform, {.maxFrames = 3});
        host.Run();
        EXPECT_EQ(host.framesRun(), 3);
    }
    // Three frames have two waits between them and none after the last, so Run returns without
    // sitting out another frame. Only the first frame presents, as the picture does not change.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"pump", "present", "wait", "pump", "wait", "pump"}));

    platform.calls.clear();
    // The quit is asked for before the host exists, yet Run still completes one frame and then
    // stops without waiting. That frame is presented although the picture is the same, because a
    // new host has shown nothing yet.
    app.runtime().RequestQuit();
    engine::Host quitting(app.runtime(), platform);
    quitting.Run();
    EXPECT_EQ(quitting.framesRun(), 1);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"pump", "present"}));
}

TEST_F(HostTest, TypingIsOnWhileATextFieldHasTheFocus)
{
    // On a phone this is the on-screen keyboard: up with the focus, down when it goes, whichever way it goes.
    engine::Host host(app.runtime(), platform);
    // Makes sure the run has an event system before the field is built, as the focus depends on
    // it.
    engine::EventSystem::Of(app.runtime());
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(app.runtime(), "Canvas");
    engine::InputField& field = engine::UiBuilder::CreateInputField(
        canvas.gameObject(), "Name", engine::UiLayout::At({0, 0}, {400, 60}), "", "Name");
    // Picks the typing calls out of the list and clears the whole of it, so each check sees just
    // what happened since the one before.
    auto typingCalls = [&] {
        std::vector<std::string> typing;
        for (const std::string& c : platform.calls)
        {
            if (c.starts_with("typing"))
            {
                typing.push_back(c);
            }
        }
        platform.calls.clear();
        return typing;
    };
    using Calls = std::vector<std::string>;
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{}) << "off from the start: nothing to say";

    field.ActivateInputField();
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{"typing on"});
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{}) << "said once, not every frame";

    field.DeactivateInputField();
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{"typing off"});

    // A focused field that goes away with its screen takes the keyboard with it.
    field.ActivateInputField();
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{"typing on"});
    // The field goes with the canvas and is not deactivated by the test, so the host has to notice
    // by itself that the focus is gone.
    app.runtime().Destroy(&canvas.gameObject());
    ASSERT_TRUE(host.Tick());
    EXPECT_EQ(typingCalls(), Calls{"typing off"});
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

} // namespace

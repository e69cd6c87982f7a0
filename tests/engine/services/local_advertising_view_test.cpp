// The placeholder adverts on screen: where banners and the interstitial are
// drawn in an offscreen frame, and how the interstitial's close button, the
// back key and presses under it behave.
#include "engine/services/local_advertising_view.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/core/behaviour.h"
#include "engine/input/input.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_text.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using engine::AdvertisingService;
using engine::LocalAdvertising;
using engine::LocalAdvertisingView;
using engine::Vec2;
using Size = AdvertisingService::Size;
using Position = AdvertisingService::Position;

// Drops the top byte, as Px does, so expected and read pixels compare on red, green and blue
// alone.
constexpr uint32_t Rgb(int r, int g, int b)
{
    return engine::Image::Pack(r, g, b) & 0xffffffu;
}
// The camera's background: what a pixel shows where no advert is drawn.
constexpr uint32_t BACKGROUND = Rgb(51, 51, 51);
// The interstitial's backdrop, the art's outline plum.
constexpr uint32_t BACKDROP = Rgb(43, 35, 64);

struct Point
{
    int x;
    int y;
};

// Drives the placeholder adverts from the service to the screen: a test changes ads, plays input
// through the script, runs frames, then reads pixels from the target or the state of the service.
class AdvertisingViewTest : public ::testing::Test
{
  protected:
    // Derived fixtures pass another screen size; the default is the 1280 × 720 screen that the
    // fixed pixel positions in this fixture's own tests are meant for.
    explicit AdvertisingViewTest(int width = 1280, int height = 720) : target(width, height)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(target.ok());
        // Registered by address, so a test can assign a new LocalAdvertising to ads and the
        // runtime goes on using the same object.
        rt.services().Set<AdvertisingService>(&ads);
        LocalAdvertisingView::Install(rt);
        render = rt.GetSystem<engine::RenderSystem>();
        ASSERT_NE(render, nullptr);
        render->SetTarget(&target);
        engine::GameObject& cam = rt.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<engine::Camera>();
        // 0.2 × 255 = 51, the value in BACKGROUND; the two have to change together.
        camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    }

    void TearDown() override
    {
        render->SetTarget(nullptr);
        // The sprite library and the screen are reached through static calls, so they are reset
        // here to keep one test's state from the next.
        engine::SpriteLibrary::Reset();
        engine::Screen::Reset();
    }

    // A banner shows as soon as it is loaded, with no separate call to show it. Hiding comes after
    // the load, so a hidden banner is a different case from one never loaded.
    AdvertisingService::Handle Banner(Size size, Position position, bool hidden = false)
    {
        auto h = ads.CreateBanner(position == Position::TOP ? "top-unit" : "bottom-unit", size, position);
        ads.LoadBanner(h);
        if (hidden)
        {
            ads.HideBanner(h);
        }
        return h;
    }

    // Creates, loads and shows in that order, then checks that the service agrees. The callback
    // counts instead of setting a flag, so a test can tell one close from two.
    void ShowInterstitial()
    {
        auto h = ads.CreateInterstitial("inter-unit", [this] { ++closed; });
        ads.LoadInterstitial(h);
        ads.ShowInterstitial(h);
        ASSERT_NE(ads.showingInterstitial(), nullptr);
    }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            rt.RunFrame();
        }
    }

    uint32_t Px(Point p)
    {
        return target.PixelAt(p.x, p.y) & 0xffffffu;
    }

    // The frame about to run, for the script.
    long Now() const
    {
        return engine::Time::frameCount();
    }

    // Taken from the view's own layout for the current screen, so the tests still press the button
    // if the layout moves it.
    Vec2 CloseButtonCentre() const
    {
        engine::RectF b = LocalAdvertisingView::LayoutFor(engine::Screen::size()).closeButton;
        return {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    }

    // A button of the game's UI, on a canvas of its own, centred on a point of the 1280 × 720 screen; it counts
    // its clicks.
    void ButtonAt(Vec2 screen, int& clicks)
    {
        engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(rt, "Game UI");
        // Screen points count from the top left with y down, the layout from the centre with y up:
        // (400, 300) becomes (400 - 640, 360 - 300) = (-240, 60).
        engine::Button& b = engine::UiBuilder::CreateButton(
            canvas.gameObject(), "Button", engine::UiLayout::At({screen.x - 640.0f, 360.0f - screen.y}, {60.0f, 60.0f}),
            "", "");
        // The counter is held by reference, so it must live for as long as the test runs frames.
        b.onClick.push_back([&clicks] { ++clicks; });
    }

    testing_support::LogCapture log;
    engine::OffscreenTarget target;
    LocalAdvertising ads;
    // Declared after the target and the service, so it is destroyed before them; it is given the
    // addresses of both.
    engine::Runtime rt;
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
    int closed = 0;
};

TEST_F(AdvertisingViewTest, VisibleBannersAreDrawnInTheirStripsAndNowhereElse)
{
    // Each case lists pixels that must differ from the background and pixels that must equal it,
    // so a strip that is missing, misplaced or too large fails.
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        std::vector<Point> covered;
        std::vector<Point> clear;
    };
    // A standard banner is 320 × 50 centred at its edge (x 480..800); a
    // screen-wide one spans the width; both 50 high.
    const Point topInside[] = {{484, 25}, {796, 25}, {640, 3}, {640, 46}};
    // The bottom strip is y 670..720, so 673 and 716 lie just within it and the 662 of aboveBottom
    // just outside; x 3 and 1276 show that it reaches both sides.
    const Point bottomInside[] = {{3, 695}, {1276, 695}, {640, 673}, {640, 716}};
    // 470 and 810 lie ten pixels past the ends of a standard banner, and y 56 lies just below its
    // 50 pixels.
    std::vector<Point> beside = {{470, 25}, {810, 25}, {640, 56}, {640, 360}};
    std::vector<Point> bottomStrip(std::begin(bottomInside), std::end(bottomInside));
    std::vector<Point> topStrip(std::begin(topInside), std::end(topInside));
    std::vector<Point> aboveBottom = {{640, 662}, {20, 662}};
    // The first list is taken by value, so the shared lists stay unchanged while several cases
    // join them.
    auto join = [](std::vector<Point> a, const std::vector<Point>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"nothing shown", [] {}, {}, join(join(topStrip, bottomStrip), beside)},
        {"top standard banner", [this] { Banner(Size::STANDARD, Position::TOP); }, topStrip,
         join(join(beside, bottomStrip), aboveBottom)},
        {"bottom screen-wide banner", [this] { Banner(Size::SCREEN_WIDE, Position::BOTTOM); }, bottomStrip,
         join(join(topStrip, beside), aboveBottom)},
        {"both, as the game has them",
         [this] {
             Banner(Size::STANDARD, Position::TOP);
             Banner(Size::SCREEN_WIDE, Position::BOTTOM);
         },
         join(topStrip, bottomStrip), join(beside, aboveBottom)},
        {"a hidden bottom banner is not drawn",
         [this] {
             Banner(Size::STANDARD, Position::TOP);
             Banner(Size::SCREEN_WIDE, Position::BOTTOM, true);
         },
         topStrip, join(join(beside, bottomStrip), aboveBottom)},
        {"a banner never loaded is not drawn",
         [this] { ads.CreateBanner("x", Size::STANDARD, Position::TOP); },
         {},
         join(topStrip, beside)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one runtime, so the view has to drop the last case's banners within the
        // single frame run below.
        ads = LocalAdvertising();
        c.setUp();
        Frame();
        for (Point p : c.covered)
        {
            EXPECT_NE(Px(p), BACKGROUND) << "at " << p.x << ", " << p.y;
        }
        for (Point p : c.clear)
        {
            EXPECT_EQ(Px(p), BACKGROUND) << "at " << p.x << ", " << p.y;
        }
    }
}

TEST_F(AdvertisingViewTest, AnInterstitialCoversTheWholeScreenBannersIncludedWithItsCloseButton)
{
    // Both banners are up first, so the backdrop colour at (640, 25) and (640, 700) shows that
    // they are covered, not merely absent.
    Banner(Size::STANDARD, Position::TOP);
    Banner(Size::SCREEN_WIDE, Position::BOTTOM);
    ShowInterstitial();
    Frame();
    // Corners and the banners' places show the backdrop; the middle the panel.
    for (Point p : {Point{1, 1}, Point{1278, 1}, Point{1, 718}, Point{1278, 718}, Point{640, 25}, Point{640, 700}})
    {
        EXPECT_EQ(Px(p), BACKDROP) << "at " << p.x << ", " << p.y;
    }
    uint32_t middle = Px({300, 360});
    EXPECT_NE(middle, BACKDROP);
    EXPECT_NE(middle, BACKGROUND);
    // The red close button sits where a click closes the advert (above its cross).
    engine::RectF b = LocalAdvertisingView::LayoutFor(engine::Screen::size()).closeButton;
    EXPECT_GT(b.x + b.width, 1100.0f);
    EXPECT_LT(b.y, 120.0f);
    uint32_t red = Px({static_cast<int>(b.x + b.width * 0.5f), static_cast<int>(b.y + b.height * 0.18f)});
    // Red is in bits 16 to 23 and green in bits 8 to 15. Bounds instead of an exact colour leave
    // the button free to be shaded.
    EXPECT_GT((red >> 16) & 255, 180u);
    EXPECT_LT((red >> 8) & 255, 140u);

    ads.CloseInterstitial();
    Frame();
    // The top banner is back at this point, so it only has to differ from the backdrop, while
    // (300, 360) has nothing over it and must be plain background.
    EXPECT_NE(Px({640, 25}), BACKDROP);
    EXPECT_EQ(Px({300, 360}), BACKGROUND);
}

TEST_F(AdvertisingViewTest, TheCloseButtonClosesOnAClickThatStartsAndEndsOnIt)
{
    struct Case
    {
        const char* name;
        // Here now is the frame about to run. The scripts begin at now + 1, which gives the new
        // interstitial one frame on screen before the first press.
        std::function<void(engine::ScriptedInput&, long now, Vec2 button)> script;
        bool closes;
    };
    const Vec2 away{300.0f, 400.0f};
    const Case cases[] = {
        {"mouse click on the button",
         [](engine::ScriptedInput& s, long now, Vec2 b) {
             s.MouseDown(b, now + 1);
             s.MouseUp(b, now + 3);
         },
         true},
        {"down and up within one frame",
         [](engine::ScriptedInput& s, long now, Vec2 b) {
             // Press and release share a frame, so the button is never held from one frame to the
             // next; the click must count all the same.
             s.MouseDown(b, now + 1);
             s.MouseUp(b, now + 1);
         },
         true},
        {"a finger's tap on the button", [](engine::ScriptedInput& s, long now, Vec2 b) { s.Tap(b, now + 1, 2); },
         true},
        {"the back key", [](engine::ScriptedInput& s, long now, Vec2) { s.Back(now + 1); }, true},
        {"pressed on the button, released away",
         [away](engine::ScriptedInput& s, long now, Vec2 b) {
             s.MouseDown(b, now + 1);
             s.MouseMove(away, now + 2);
             s.MouseUp(away, now + 3);
         },
         false},
        {"pressed away, released on the button",
         [away](engine::ScriptedInput& s, long now, Vec2 b) {
             s.MouseDown(away, now + 1);
             s.MouseMove(b, now + 2);
             s.MouseUp(b, now + 3);
         },
         false},
        {"a click elsewhere on the advert",
         [away](engine::ScriptedInput& s, long now, Vec2) {
             s.MouseDown(away, now + 1);
             s.MouseUp(away, now + 2);
         },
         false},
    };
    auto& script = engine::ScriptedInput::Of(rt);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ads = LocalAdvertising();
        closed = 0;
        ShowInterstitial();
        c.script(script, Now(), CloseButtonCentre());
        // Runs frames now to now + 5. The last mouse event is at now + 3, which leaves two frames
        // for its effect.
        Frame(6);
        EXPECT_EQ(ads.showingInterstitial() == nullptr, c.closes);
        // An exact count, so a callback that runs twice for one close fails as well.
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        // Takes down the advert in the cases that leave it open, so that the next case starts
        // without one. The count has been checked by now and is reset at the top of the loop.
        ads.CloseInterstitial();
        Frame(2);
    }
}

TEST_F(AdvertisingViewTest, PressesUnderAnInterstitialDoNotReachTheUiBelow)
{
    auto& script = engine::ScriptedInput::Of(rt);
    engine::EventSystem& events = rt.GetOrAddSystem<engine::EventSystem>();
    int middleClicks = 0;
    int underButtonClicks = 0;
    ButtonAt({640.0f, 360.0f}, middleClicks);
    // The second button lies right under the close button, so a press that falls through the
    // advert there shows in a count of its own.
    ButtonAt(CloseButtonCentre(), underButtonClicks);
    ShowInterstitial();
    // One frame puts the interstitial on screen before the event system is asked about it.
    Frame();
    // The game asks this before it takes a tap: everywhere is "on the UI" now.
    EXPECT_TRUE(events.IsPointerOverUi());
    // Events at Now() and Now() + 2 fall in the first and third of the four frames below, and the
    // fourth is left for a late click to show.
    script.MouseDown({640.0f, 360.0f}, Now());
    script.MouseUp({640.0f, 360.0f}, Now() + 2);
    Frame(4);
    EXPECT_EQ(middleClicks, 0);
    // A canvas made while the advert shows is still below it.
    int laterClicks = 0;
    ButtonAt({400.0f, 300.0f}, laterClicks);
    script.MouseDown({400.0f, 300.0f}, Now());
    script.MouseUp({400.0f, 300.0f}, Now() + 2);
    Frame(4);
    EXPECT_EQ(laterClicks, 0);
    // Closing does not click what lies under the close button.
    script.MouseDown(CloseButtonCentre(), Now());
    script.MouseUp(CloseButtonCentre(), Now() + 2);
    Frame(4);
    EXPECT_EQ(ads.showingInterstitial(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(underButtonClicks, 0);
    // Once it is gone, the UI takes presses again.
    script.MouseMove({640.0f, 360.0f}, Now());
    script.MouseDown({640.0f, 360.0f}, Now() + 1);
    script.MouseUp({640.0f, 360.0f}, Now() + 3);
    Frame(5);
    // Exactly 1: the press made here while the advert was up was dropped, not held back and
    // delivered later.
    EXPECT_EQ(middleClicks, 1);
}

TEST_F(AdvertisingViewTest, TheBackKeyThatClosesAnInterstitialIsNotTheGames)
{
    // What the game's back handling does with the key: it takes it when nothing in front did.
    struct GameBack : engine::Behaviour
    {
        int taken = 0;
        void Update() override
        {
            // Asked in every frame and added up, so a key that reached the game a frame late or
            // twice would show in the total.
            taken += engine::Input::UseBackKey() ? 1 : 0;
        }
    };
    GameBack& game = rt.CreateObject("Game").AddComponent<GameBack>();
    auto& script = engine::ScriptedInput::Of(rt);
    ShowInterstitial();
    Frame();
    script.Back(Now());
    Frame(2);
    EXPECT_EQ(ads.showingInterstitial(), nullptr);
    EXPECT_EQ(game.taken, 0);
    // The same key with no advert in front must reach the game, which shows that the 0 above came
    // from the interstitial and not from a component that hears nothing.
    script.Back(Now());
    Frame(2);
    EXPECT_EQ(game.taken, 1);
}

// A screen wider than 16:9: a height of 720 gives a view 1280 wide, which leaves a bar of (1600 -
// 1280) / 2 = 160 pixels on each side.
class LetterboxedAdvertisingViewTest : public AdvertisingViewTest
{
  protected:
    LetterboxedAdvertisingViewTest() : AdvertisingViewTest(1600, 720)
    {
    }
};

TEST_F(LetterboxedAdvertisingViewTest, BannersAndTheInterstitialReachIntoTheBars)
{
    // The 16:9 view is x 160..1440; the screen-wide banner spans all 1600 pixels.
    Banner(Size::SCREEN_WIDE, Position::BOTTOM);
    Frame();
    // Bare bars are black, not the camera's background, so black is what the banner must differ
    // from. At y 400, above the strip, the same column is still bare.
    EXPECT_NE(Px({3, 695}), Rgb(0, 0, 0));
    EXPECT_NE(Px({1596, 695}), Rgb(0, 0, 0));
    EXPECT_EQ(Px({3, 400}), Rgb(0, 0, 0));
    ShowInterstitial();
    Frame();
    EXPECT_EQ(Px({3, 400}), BACKDROP);
    EXPECT_EQ(Px({1596, 400}), BACKDROP);
    // The bars lie outside every canvas, yet a press there is on the advert, not the game.
    engine::EventSystem& events = rt.GetOrAddSystem<engine::EventSystem>();
    EXPECT_TRUE(events.IsOverUi({3.0f, 400.0f}));
    EXPECT_TRUE(events.IsOverUi({1596.0f, 400.0f}));
}

// A screen taller than 16:9: the view is 800 × 9 / 16 = 450 high, which leaves bars of (600 - 450)
// / 2 = 75 pixels above and below, enough for a banner of 50.
class TallAdvertisingViewTest : public AdvertisingViewTest
{
  protected:
    TallAdvertisingViewTest() : AdvertisingViewTest(800, 600) // 4:3: the 16:9 view is y 75..525
    {
    }
};

// A banner in the bar above the view reads as it does anywhere: its words
// are drawn there, inside the strip and the screen.
TEST_F(TallAdvertisingViewTest, ABannerInTheBarShowsItsWords)
{
    Banner(Size::STANDARD, Position::TOP);
    Frame();
    engine::GameObject* label = nullptr;
    // The words are found by the object name "Label", so renaming that object in the view breaks
    // this test. If several matched, the last one would be used.
    for (engine::UiText* t : rt.FindAll<engine::UiText>())
    {
        if (t->gameObject().name() == "Label")
        {
            label = &t->gameObject();
        }
    }
    ASSERT_NE(label, nullptr);
    engine::RectF r = label->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.x + r.width, 800.0f);
    EXPECT_LE(r.y + r.height, 75.0f) << "in the bar";
    // The pixel just inside the label's top right corner stands for the colour behind the words;
    // the count below relies on no letter reaching it.
    const uint32_t paper = Px({static_cast<int>(r.x + r.width) - 1, static_cast<int>(r.y) + 1});
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        {
            ink += Px({x, y}) != paper ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20) << "the words are drawn";
}

TEST(AdvertisingViewHeadlessTest, WithoutARenderTargetTheInterstitialStillCloses)
{
    testing_support::LogCapture log;
    LocalAdvertising ads;
    {
        // The inner block destroys the runtime before the log is read, so errors logged during
        // shutdown count too. The service is declared outside because the runtime holds its
        // address.
        engine::Runtime rt;
        rt.services().Set<AdvertisingService>(&ads);
        LocalAdvertisingView::Install(rt);
        // Installing twice keeps one view.
        LocalAdvertisingView::Install(rt);
        int closed = 0;
        auto h = ads.CreateInterstitial("inter-unit", [&closed] { ++closed; });
        ads.LoadInterstitial(h);
        ads.ShowInterstitial(h);
        // Even with no target, Screen::size() has to give a size from which the view and this test
        // work out the same button.
        engine::RectF b = LocalAdvertisingView::LayoutFor(engine::Screen::size()).closeButton;
        Vec2 centre{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
        auto& script = engine::ScriptedInput::Of(rt);
        script.MouseDown(centre, engine::Time::frameCount() + 1);
        script.MouseUp(centre, engine::Time::frameCount() + 2);
        // Four frames cover the press in the second, the release in the third and one more for the
        // close to settle.
        for (int i = 0; i < 4; ++i)
        {
            rt.RunFrame();
        }
        EXPECT_EQ(ads.showingInterstitial(), nullptr);
        EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

} // namespace

// Where a press goes: to the canvas widget under it (which keeps it from
// the game and from the scene's colliders) or, beside the widgets, to the
// game and the collider under the pointer; and drags stay with whatever
// they began on.
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

#include <string>
#include <vector>

namespace
{

using engine::Input;
using engine::Touch;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;
using ui_testing::ScreenOf;
using ui_testing::UiFixture;

// Reads taps the way the game does in its per-frame step: the player jumps
// on a touch that began unless that finger is over the UI; the game starts
// on a press unless the pointer is over the UI.
struct GameProbe : engine::Behaviour
{
    int jumps = 0;
    int starts = 0;
    std::vector<bool> overUiByFrame; // finger 0 or the pointer, while anything is down
    void Update() override
    {
        auto* events = gameObject().runtime().GetSystem<engine::EventSystem>();
        for (const Touch& t : Input::touches())
        {
            if (t.phase == Touch::Phase::BEGAN && !events->IsPointerOverUi(t.fingerId))
            {
                ++jumps;
            }
        }
        const bool pressed =
            Input::GetPointerDown(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == Touch::Phase::BEGAN);
        if (pressed && !events->IsPointerOverUi())
        {
            ++starts;
        }
        if (Input::touchCount() > 0)
        {
            overUiByFrame.push_back(events->IsPointerOverUi(Input::GetTouch(0).fingerId));
        }
    }
};

// A scene object under the pointer: counts the pointer steps it gets.
struct WorldTarget : engine::Behaviour
{
    int downs = 0;
    int drags = 0;
    int ups = 0;
    void OnPointerDown() override
    {
        ++downs;
    }
    void OnPointerDrag() override
    {
        ++drags;
    }
    void OnPointerUp() override
    {
        ++ups;
    }
};

class EventSystemTest : public UiFixture
{
  protected:
    EventSystemTest()
    {
        probe = &rt.CreateObject("Game").AddComponent<GameProbe>();
        engine::GameObject& ground = rt.CreateObject("Ground");
        engine::BoxCollider::Def def;
        def.size = {40.0f, 20.0f};
        def.isTrigger = true;
        ground.AddComponent<engine::BoxCollider>(def);
        world = &ground.AddComponent<WorldTarget>();
        // A button in the middle of the canvas, 200 × 100.
        button = &UiBuilder::CreateButton(root(), "Button", UiLayout::At({0.0f, 0.0f}, {200.0f, 100.0f}), "", "Play");
        button->onClick.push_back([this] { ++clicks; });
    }

    GameProbe* probe = nullptr;
    WorldTarget* world = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

struct PressCase
{
    const char* name;
    bool mouse;
    bool touchesAsPointer;
    Vec2 at; // screen
    int clicks;
    int jumps;
    int starts;
    int worldDowns;
};

class PressTest : public EventSystemTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(PressTest, APressOnAButtonStaysWithTheUiAndOneBesideItReachesTheGame)
{
    const PressCase& c = GetParam();
    input.SetTouchesAsPointer(c.touchesAsPointer);
    Tap(c.at, c.mouse);
    Frame(2);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(probe->jumps, c.jumps) << "the player's jump";
    EXPECT_EQ(probe->starts, c.starts) << "the game's start";
    EXPECT_EQ(world->downs, c.worldDowns);
    EXPECT_EQ(world->ups, c.worldDowns);
}

const Vec2 ON_BUTTON = ScreenOf({90.0f, 40.0f}); // inside, near a corner
const Vec2 BESIDE = ScreenOf({110.0f, 0.0f});    // just right of it
const Vec2 CENTER = ScreenOf({0.0f, 0.0f});

INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
                         ::testing::Values(PressCase{"FingerOnButton", false, false, ON_BUTTON, 1, 0, 0, 0},
                                           PressCase{"FingerBeside", false, false, BESIDE, 0, 1, 1, 0},
                                           PressCase{"TranslatedFingerOnButton", false, true, ON_BUTTON, 1, 0, 0, 0},
                                           PressCase{"TranslatedFingerBeside", false, true, BESIDE, 0, 1, 1, 1},
                                           PressCase{"MouseOnButton", true, false, ON_BUTTON, 1, 0, 0, 0},
                                           PressCase{"MouseBeside", true, false, BESIDE, 0, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheButton)
{
    struct Case
    {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {{"on and on", ON_BUTTON, ScreenOf({-90.0f, -40.0f}), 1},
                          {"on, released beside", ON_BUTTON, BESIDE, 0},
                          {"beside, released on", BESIDE, ON_BUTTON, 0}};
    for (const Case& c : cases)
    {
        clicks = 0;
        FingerDown(0, c.down);
        FingerMove(0, c.up);
        FingerUp(0, c.up);
        Frame();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(EventSystemTest, ADisabledButtonStillKeepsThePressFromTheGame)
{
    button->SetInteractable(false);
    input.SetTouchesAsPointer(true);
    Tap(ON_BUTTON);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->jumps, 0);
    EXPECT_EQ(world->downs, 0);
}

TEST_F(EventSystemTest, AButtonThatHidesItselfKeepsItsReleaseFromTheGame)
{
    button->onClick.push_back([this] { button->gameObject().SetActive(false); });
    FingerDown(0, ON_BUTTON);
    FingerUp(0, ON_BUTTON);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(probe->overUiByFrame.size(), 2u);
    EXPECT_TRUE(probe->overUiByFrame[1]) << "the release frame, after the click hid the button";
    Tap(ON_BUTTON);
    EXPECT_EQ(probe->jumps, 1) << "the button is gone: the next tap there is the game's";
}

TEST_F(EventSystemTest, ADragThatStartsOnAWidgetStaysWithIt)
{
    input.SetTouchesAsPointer(true);
    // A scroll view on the left half with content twice its height.
    engine::ScrollView& view =
        UiBuilder::CreateScrollView(root(), "List", UiLayout::At({-400.0f, 0.0f}, {300.0f, 400.0f}), {300.0f, 800.0f},
                                    false, true, "", {0, 0, 0, 0.5f});
    int ends = 0;
    view.onEndDrag.push_back([&] { ++ends; });
    Frame();
    ASSERT_FLOAT_EQ(view.verticalNormalizedPosition(), 1.0f) << "content starts at its top";

    const Vec2 start = ScreenOf({-400.0f, 0.0f});
    FingerDown(0, start);
    FingerMove(0, start + Vec2{0.0f, -60.0f}); // up the screen: the content follows
    FingerMove(0, ScreenOf({300.0f, 100.0f})); // far outside the view, over the scene
    FingerMove(0, ScreenOf({320.0f, 150.0f}));
    FingerUp(0, ScreenOf({320.0f, 150.0f}));
    Frame();

    EXPECT_EQ(ends, 1);
    EXPECT_LT(view.verticalNormalizedPosition(), 1.0f) << "the content moved";
    EXPECT_EQ(world->downs + world->drags + world->ups, 0) << "the scene behind never saw the finger";
    EXPECT_EQ(probe->jumps, 0);
    for (size_t i = 0; i < probe->overUiByFrame.size(); ++i)
    {
        EXPECT_TRUE(probe->overUiByFrame[i]) << "frame " << i << " of the drag counts as over the UI";
    }
}

TEST_F(EventSystemTest, ADragThatStartsInTheSceneStaysThere)
{
    input.SetTouchesAsPointer(true);
    FingerDown(0, BESIDE);
    FingerMove(0, ON_BUTTON); // over the button
    FingerMove(0, ON_BUTTON + Vec2{5.0f, 0.0f});
    FingerMove(0, ScreenOf({300.0f, 0.0f}));
    FingerUp(0, ScreenOf({300.0f, 0.0f}));
    EXPECT_EQ(world->downs, 1);
    EXPECT_EQ(world->drags, 3) << "every frame the pointer is held after the press";
    EXPECT_EQ(world->ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    ASSERT_EQ(probe->overUiByFrame.size(), 5u);
    // The editor leaves an object where it is while the pointer is over a panel.
    const std::vector<bool> expected{false, true, true, false, false};
    EXPECT_EQ(probe->overUiByFrame, expected);
}

TEST_F(EventSystemTest, ADragOfTheScrollViewTakesThePressFromAButtonInIt)
{
    engine::ScrollView& view = UiBuilder::CreateScrollView(
        root(), "List", UiLayout::At({-400.0f, 0.0f}, {300.0f, 400.0f}), {300.0f, 800.0f}, false, true);
    engine::Button& item = UiBuilder::CreateButton(view.content->gameObject(), "Item",
                                                   UiLayout::At({150.0f, -100.0f}, {200.0f, 80.0f}, {0.0f, 1.0f}), "");
    int itemClicks = 0;
    item.onClick.push_back([&] { ++itemClicks; });
    int ends = 0;
    view.onEndDrag.push_back([&] { ++ends; });
    Frame();
    const Vec2 onItem = ScreenOf({-400.0f, 100.0f});

    Tap(onItem);
    EXPECT_EQ(itemClicks, 1) << "a tap on the item clicks it";

    FingerDown(0, onItem);
    EXPECT_TRUE(item.isPressed());
    FingerMove(0, onItem + Vec2{0.0f, -4.0f}); // within the drag threshold
    EXPECT_TRUE(item.isPressed());
    FingerMove(0, onItem + Vec2{0.0f, -40.0f});
    EXPECT_FALSE(item.isPressed()) << "the drag took the press over";
    FingerMove(0, onItem);
    FingerUp(0, onItem); // back on the item
    EXPECT_EQ(itemClicks, 1) << "no click after a drag";
    EXPECT_EQ(ends, 1);
}

TEST_F(EventSystemTest, TheTopmostCanvasTakesThePress)
{
    // The event system has already seen the canvases when this one comes.
    Frame();
    engine::Canvas& over = UiBuilder::CreateCanvas(rt, "Dialogs", 5);
    engine::Button& dialogButton =
        UiBuilder::CreateButton(over.gameObject(), "Ok", UiLayout::At({0.0f, 0.0f}, {100.0f, 100.0f}), "");
    int dialogClicks = 0;
    dialogButton.onClick.push_back([&] { ++dialogClicks; });
    Frame();
    Tap(ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(clicks, 0);

    over.sortOrder = -5; // now under the first canvas
    Frame();
    Tap(ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ACanvasGroupCanLetThePressThroughOrLockItsButtons)
{
    auto& group = button->gameObject().AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    Frame();
    Tap(ON_BUTTON);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->jumps, 1) << "the press went through the group";

    group.blocksRaycasts = true;
    group.SetInteractable(false);
    Tap(ON_BUTTON);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->jumps, 1) << "locked, but still in the way";
    EXPECT_EQ(button->currentState(), engine::Selectable::State::DISABLED);
}

TEST_F(EventSystemTest, WidgetsScrolledOutOfTheViewportCannotBeHit)
{
    // A viewport 200 high (canvas y -100 to 100) over content 800 high.
    engine::ScrollView& view = UiBuilder::CreateScrollView(
        root(), "List", UiLayout::At({-400.0f, 0.0f}, {300.0f, 200.0f}), {300.0f, 800.0f}, false, true);
    // 300 below the content's top: at canvas y -200 at the start, below the viewport.
    engine::Button& hidden = UiBuilder::CreateButton(
        view.content->gameObject(), "Hidden", UiLayout::At({150.0f, -300.0f}, {200.0f, 80.0f}, {0.0f, 1.0f}), "");
    int hiddenClicks = 0;
    hidden.onClick.push_back([&] { ++hiddenClicks; });
    Frame();
    const Vec2 below = ScreenOf({-400.0f, -200.0f});
    EXPECT_FALSE(events().IsOverUi(below));
    Tap(below);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(probe->jumps, 1);

    // Content moved up by 200 of its 600 hidden: the button in the viewport's middle.
    view.SetVerticalNormalizedPosition(2.0f / 3.0f);
    Frame();
    Tap(ScreenOf({-400.0f, 0.0f}));
    EXPECT_EQ(hiddenClicks, 1);
}

TEST_F(EventSystemTest, ACanvasThatCoversTheScreenTakesEveryPressThatMissesItsWidgets)
{
    engine::Canvas& cover = UiBuilder::CreateCanvas(rt, "Advert", 10);
    int closes = 0;
    engine::Button& close =
        UiBuilder::CreateButton(cover.gameObject(), "Close", UiLayout::At({500.0f, 250.0f}, {80.0f, 80.0f}), "", "x");
    close.onClick.push_back([&] { ++closes; });
    cover.coversScreen = true;
    Frame();
    // The button below, the game and the scene hear nothing; the cover's own widget takes its click.
    Tap(ON_BUTTON, true);
    Tap(BESIDE);
    Tap(ScreenOf({500.0f, 250.0f}), true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->starts, 0);
    EXPECT_EQ(probe->jumps, 0);
    EXPECT_EQ(world->downs, 0);
    EXPECT_EQ(closes, 1);
    // Beyond the canvas too: a point outside the screen's 16:9 view (a letterbox bar).
    EXPECT_TRUE(events().IsOverUi({-20.0f, 360.0f}));

    cover.coversScreen = false;
    Tap(ON_BUTTON, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events().IsOverUi({-20.0f, 360.0f}));
}

// Asks about finger 0 twice in one frame, hiding the button in between.
struct TwiceAsker : engine::Behaviour
{
    engine::GameObject* button = nullptr;
    std::vector<std::pair<bool, bool>> answers; // before and after the button went, per frame with a touch
    void Update() override
    {
        if (Input::touchCount() == 0)
        {
            return;
        }
        auto* events = gameObject().runtime().GetSystem<engine::EventSystem>();
        const int finger = Input::GetTouch(0).fingerId;
        const bool before = events->IsPointerOverUi(finger);
        button->SetActive(false);
        answers.emplace_back(before, events->IsPointerOverUi(finger));
        button->SetActive(true);
    }
};

TEST_F(EventSystemTest, OverTheUiIsAnsweredOnceAFrameAndFollowsAHeldFinger)
{
    auto& asker = rt.CreateObject("Asker").AddComponent<TwiceAsker>();
    asker.button = &button->gameObject();
    // Pressed beside the button, then held over it: over the UI from the frame it is there.
    FingerDown(0, BESIDE);
    FingerMove(0, ON_BUTTON);
    FingerUp(0, ON_BUTTON);
    // Pressed on the button and moved off it: the press is the UI's until its release.
    FingerDown(1, ON_BUTTON);
    FingerMove(1, BESIDE);
    FingerUp(1, BESIDE);
    using Answers = std::vector<std::pair<bool, bool>>;
    EXPECT_EQ(asker.answers,
              (Answers{{false, false}, {true, true}, {true, true}, {true, true}, {true, true}, {true, true}}));
    EXPECT_EQ(clicks, 0);
}

// Records what a widget hears, in order.
struct DragRecorder : engine::Behaviour, engine::DragHandler
{
    std::vector<std::string> heard;
    void OnBeginDrag(const engine::PointerEvent& e) override
    {
        heard.push_back("begin " + std::to_string(e.pointerId));
    }
    void OnDrag(const engine::PointerEvent& e) override
    {
        heard.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(const engine::PointerEvent& e) override
    {
        heard.push_back(std::string("end") + (e.canceled ? " canceled" : ""));
    }
};

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndEndsAtTheReleaseOrCancel)
{
    DragRecorder& recorder = button->gameObject().AddComponent<DragRecorder>();
    FingerDown(2, CENTER);
    FingerMove(2, CENTER + Vec2{6.0f, 0.0f});
    FingerMove(2, CENTER + Vec2{12.0f, 0.0f});
    FingerMove(2, CENTER + Vec2{20.0f, 0.0f});
    FingerUp(2, CENTER + Vec2{20.0f, 0.0f});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin 2", "drag 8", "end"}));
    EXPECT_EQ(clicks, 1) << "a widget dragged by itself keeps its click";

    recorder.heard.clear();
    FingerDown(2, CENTER);
    FingerMove(2, CENTER + Vec2{30.0f, 0.0f});
    input.PushCancelAll();
    Frame();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin 2", "end canceled"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsApart)
{
    engine::Button& other =
        UiBuilder::CreateButton(root(), "Other", UiLayout::At({-300.0f, 0.0f}, {100.0f, 100.0f}), "");
    int otherClicks = 0;
    other.onClick.push_back([&] { ++otherClicks; });
    Frame();
    const Vec2 onOther = ScreenOf({-300.0f, 0.0f});
    input.PushFingerDown(101, CENTER, 1);
    input.PushFingerDown(102, onOther, 2);
    Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(other.isPressed());
    input.PushFingerUp(102, onOther);
    Frame();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPressed());
    input.PushFingerUp(101, CENTER);
    Frame();
    EXPECT_EQ(clicks, 1);
}

} // namespace

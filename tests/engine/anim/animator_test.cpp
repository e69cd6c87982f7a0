// The animator as the game relies on it: transitions by bool, float and
// trigger, exit times, events on the right frame for every publishing
// behaviour, holding while disabled, and events that stop or end their object.
// The controllers are tests/engine/anim/data/anim/*.json, checked against the
// sprite manifest in data/sprites.
#include "engine/anim/animator.h"
#include "engine/anim/animator_parameter.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/sprite_catalog.h"
#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using engine::Animator;
using engine::Behaviour;
using engine::GameObject;
using engine::Runtime;
using engine::SpriteRenderer;

constexpr double FRAME = 1.0 / 60.0;

std::filesystem::path DataDir()
{
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Publishes operations for animation events and notes each call as "tag:Name@frame".
struct Receiver : Behaviour
{
    std::string tag;
    std::vector<std::string>* calls = nullptr;
    const int* frame = nullptr;

    void Listen(const std::string& operation, std::function<void()> action = {})
    {
        Publish(operation, [this, operation, action] {
            calls->push_back(tag + ":" + operation + "@" + std::to_string(*frame));
            if (action)
            {
                action();
            }
        });
    }
};

class AnimatorTest : public ::testing::Test
{
  protected:
    struct Animated
    {
        GameObject& object;
        Animator& anim;
        SpriteRenderer& renderer;
        Receiver& receiver;
    };

    void SetUp() override
    {
        previousAssetDir_ = engine::AssetDir();
        engine::SetAssetDir(DataDir());
    }
    void TearDown() override
    {
        engine::SetAssetDir(previousAssetDir_);
    }

    Animated Make(const std::string& controller, const std::string& name = "o")
    {
        GameObject& o = rt.CreateObject(name);
        auto& renderer = o.AddComponent<SpriteRenderer>();
        auto& anim = o.AddComponent<Animator>(controller);
        return {o, anim, renderer, AddReceiver(o, "r")};
    }
    Receiver& AddReceiver(GameObject& o, const std::string& tag)
    {
        auto& r = o.AddComponent<Receiver>();
        r.tag = tag;
        r.calls = &calls;
        r.frame = &frame;
        return r;
    }
    // Runs frames; `frame` is the number of the frame running (1 for the first).
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            ++frame;
            rt.RunFrame();
        }
    }

    testing_support::LogCapture log;
    Runtime rt;
    int frame = 0;
    std::vector<std::string> calls;

  private:
    std::filesystem::path previousAssetDir_;
};

using Calls = std::vector<std::string>;

TEST_F(AnimatorTest, BoolStartsATurnWhoseLastFrameCallsEveryPublisherOnThatFrame)
{
    Animated a = Make("anim/walker");
    Receiver& second = AddReceiver(a.object, "second");
    Receiver& bystander = AddReceiver(a.object, "bystander");
    int frameAtEvent = -1;
    a.receiver.Listen("Flip", [&] {
        frameAtEvent = a.anim.currentFrame();
        a.anim.SetBool("Flip", false);
    });
    second.Listen("Flip");
    bystander.Listen("Other");

    // The walk loops through its 4 frames at 12 fps: 5 game frames each.
    for (int k = 1; k <= 45; ++k)
    {
        Frames(1);
        ASSERT_EQ(a.renderer.sprite(), "Test/walk");
        ASSERT_EQ(a.renderer.frame(), (k - 1) / 5 % 4) << "game frame " << k;
    }
    a.anim.SetBool("Flip", true);
    Frames(1); // 46: the turn starts on its first frame, turn_c
    EXPECT_EQ(a.anim.stateName(), "Turn");
    EXPECT_EQ(a.renderer.sprite(), "Test/turn");
    EXPECT_EQ(a.renderer.frame(), 2);

    Frames(11); // 57: 11/60 s into the turn, on turn_b
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a.renderer.frame(), 1);

    Frames(1); // 58: 0.2 s, the turn's last frame (turn_a)
    EXPECT_EQ(calls, (Calls{"r:Flip@58", "second:Flip@58"}));
    EXPECT_EQ(frameAtEvent, 0);
    // The event cleared "Flip", so the turn hands back to the walk in the same frame.
    EXPECT_EQ(a.anim.stateName(), "Walk");
    EXPECT_EQ(a.anim.stateTime(), 0.0) << "entered afresh";
    EXPECT_EQ(a.renderer.frame(), 0);

    Frames(60);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AnimatorTest, FloatComparisonsAreStrictAndTriggersWaitUntilATransitionUsesThem)
{
    Animated a = Make("anim/character");
    Frames(1);
    ASSERT_EQ(a.anim.stateName(), "Run");

    // Run -> Jump needs the trigger and Up > 0.5; an unusable trigger stays set.
    a.anim.SetTrigger("Jump");
    Frames(3);
    EXPECT_EQ(a.anim.stateName(), "Run");
    EXPECT_TRUE(a.anim.GetTrigger("Jump"));
    a.anim.SetFloat("Up", 0.5f);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Run");
    a.anim.SetFloat("Up", 0.6f);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Jump");
    EXPECT_FALSE(a.anim.GetTrigger("Jump")) << "the transition it fired consumes it";

    // Nothing leaving Jump tests the trigger: it waits.
    a.anim.SetBool("IsGround", false);
    a.anim.SetTrigger("Jump");
    Frames(2);
    EXPECT_EQ(a.anim.stateName(), "Jump");
    a.anim.SetFloat("Up", 0.0f);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Jump") << "0 is not below 0";
    a.anim.SetFloat("Up", -1.0f);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Fall");
    EXPECT_TRUE(a.anim.GetTrigger("Jump")) << "a transition without it does not consume it";
    a.anim.SetBool("IsGround", true);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Run");
    EXPECT_TRUE(a.anim.GetTrigger("Jump"));

    // The waiting trigger fires as soon as a transition can use it.
    a.anim.SetFloat("Up", 1.0f);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Jump");
    EXPECT_FALSE(a.anim.GetTrigger("Jump"));

    a.anim.SetTrigger("Jump");
    a.anim.ResetTrigger("Jump");
    EXPECT_FALSE(a.anim.GetTrigger("Jump"));
}

// The character's death parameters are fired as triggers by traps and set as
// booleans by explosions; both must play the death once and end it once.
class DeathRouteTest : public AnimatorTest, public ::testing::WithParamInterface<bool>
{
  protected:
    void Kill(Animator& anim)
    {
        if (GetParam())
        {
            anim.SetBool("Dead", true);
        }
        else
        {
            anim.SetTrigger("Dead");
        }
    }
};

TEST_P(DeathRouteTest, DeathFromAnyStatePlaysOnceAndItsEndEventsFireOnce)
{
    Animated a = Make("anim/character");
    a.receiver.Listen("DeadEnd");
    a.receiver.Listen("DeadLastFrame");
    a.anim.SetBool("IsGround", false); // falling
    Frames(3);
    ASSERT_EQ(a.anim.stateName(), "Fall");

    Kill(a.anim);
    Frames(1); // 4
    EXPECT_EQ(a.anim.stateName(), "Dead");
    EXPECT_EQ(a.renderer.sprite(), "Test/dead");
    EXPECT_EQ(a.renderer.frame(), 0);
    EXPECT_FALSE(a.anim.GetTrigger("Dead"));

    // Dying again while dead does not restart the death.
    Kill(a.anim);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Dead");
    EXPECT_NEAR(a.anim.stateTime(), FRAME, 1e-6);

    Frames(200);
    // 5 frames at 10 fps: the last frame shows at 0.4 s, the clip ends at 0.5 s.
    EXPECT_EQ(calls, (Calls{"r:DeadLastFrame@28", "r:DeadEnd@34"}));
    EXPECT_EQ(a.renderer.frame(), 4);
    EXPECT_GT(a.anim.normalizedTime(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TriggerOrBool, DeathRouteTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SetBool" : "SetTrigger"; });

TEST_F(AnimatorTest, ExitTimeOfAOneShotClipLeavesWhenTheClipEnds)
{
    Animated a = Make("anim/door");
    a.receiver.Listen("OnOpen");
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Opening");
    Frames(29); // 30: 29/60 s of the 0.5 s clip
    EXPECT_EQ(a.anim.stateName(), "Opening");
    EXPECT_EQ(a.renderer.frame(), 3);
    EXPECT_EQ(calls, (Calls{"r:OnOpen@16"}));
    Frames(1); // 31: 0.5 s
    EXPECT_EQ(a.anim.stateName(), "Open");
    EXPECT_EQ(a.renderer.sprite(), "Test/idle");
    Frames(100);
    EXPECT_EQ(a.anim.stateName(), "Open");
    EXPECT_EQ(calls.size(), 1u);
}

// A canvas widget has an image, not a world sprite; and a door's animator may
// show its frames on a child while its events reach the door itself.
TEST_F(AnimatorTest, ClipsShowOnACanvasImageAndOnAnotherObjectsPicture)
{
    GameObject& widget = rt.CreateObject("widget");
    auto& image = widget.AddComponent<engine::UiImage>();
    image.sprite = "Scene/picture";
    widget.AddComponent<Animator>("anim/door");

    GameObject& door = rt.CreateObject("door");
    GameObject& slab = rt.CreateObject("slab", &door);
    auto& slabImage = slab.AddComponent<engine::UiImage>();
    auto& doorImage = door.AddComponent<engine::UiImage>();
    doorImage.sprite = "Door/own";
    auto& doorAnim = door.AddComponent<Animator>("anim/door");
    doorAnim.picture = &slab;
    AddReceiver(door, "door").Listen("OnOpen");

    Frames(10); // 10/60 s: clip frame 1
    EXPECT_EQ(image.sprite, "Test/dead");
    EXPECT_EQ(image.frame, 1);
    EXPECT_EQ(slabImage.sprite, "Test/dead");
    EXPECT_EQ(slabImage.frame, 1);
    EXPECT_EQ(doorImage.sprite, "Door/own") << "the door's own picture is left alone";
    Frames(6); // 16: clip frame 2 fires on the door
    EXPECT_EQ(slabImage.frame, 2);
    EXPECT_EQ(calls, (Calls{"door:OnOpen@16"}));
}

TEST_F(AnimatorTest, ExitTimeOfALoopingClipWaitsForItsPointInAPlay)
{
    // "Stop" before the first half-play leaves at it; "Stop" just after
    // it waits for the next play's halfway point.
    Animated early = Make("anim/pulse", "early");
    Animated late = Make("anim/pulse", "late");
    early.receiver.tag = "early";
    late.receiver.tag = "late";
    early.receiver.Listen("Beat");
    early.receiver.Listen("Waited");
    late.receiver.Listen("Beat");
    late.receiver.Listen("Waited");

    Frames(5);
    early.anim.SetBool("Stop", true);
    Frames(5); // 10: 9/60 s of a 1/3 s play
    EXPECT_EQ(early.anim.stateName(), "Pulse");
    Frames(1); // 11: halfway
    EXPECT_EQ(early.anim.stateName(), "Wait");
    EXPECT_EQ(late.anim.stateName(), "Pulse");
    Frames(1);
    late.anim.SetBool("Stop", true);
    Frames(18); // 30
    EXPECT_EQ(late.anim.stateName(), "Pulse");
    Frames(1); // 31: halfway through the second play
    EXPECT_EQ(late.anim.stateName(), "Wait");

    // The timed wait (0.25 s, no sprite) ends with its event and leaves by its exit time.
    Frames(15);
    EXPECT_EQ(late.anim.stateName(), "Still");
    EXPECT_EQ(late.anim.currentFrame(), -1);
    EXPECT_EQ(late.anim.normalizedTime(), 0.0f);
    EXPECT_EQ(late.renderer.sprite(), "Test/walk") << "a state without a clip leaves the picture alone";
    EXPECT_EQ(calls, (Calls{"early:Beat@1", "late:Beat@1", "late:Beat@21", "early:Waited@26", "late:Waited@46"}));
}

// Holding by disabling the animator or by deactivating its object.
class HoldTest : public AnimatorTest, public ::testing::WithParamInterface<bool>
{
  protected:
    void Hold(Animated& a, bool hold)
    {
        if (GetParam())
        {
            a.object.SetActive(!hold);
        }
        else
        {
            a.anim.SetEnabled(!hold);
        }
    }
};

TEST_P(HoldTest, AHeldAnimatorNeitherAdvancesNorFiresAndResumesWhereItStood)
{
    Animated a = Make("anim/door");
    a.renderer.SetSprite("Template/picture");
    a.receiver.Listen("OnOpen");

    // Held from the start, as a door waits for the game to begin.
    Hold(a, true);
    Frames(50);
    EXPECT_EQ(a.renderer.sprite(), "Template/picture");
    EXPECT_EQ(a.anim.stateName(), "Opening");
    EXPECT_EQ(a.anim.stateTime(), 0.0);

    Hold(a, false);
    Frames(1); // 51: enters its entry state
    EXPECT_EQ(a.renderer.sprite(), "Test/dead");
    Frames(10); // 61: 10/60 s, clip frame 1
    EXPECT_EQ(a.renderer.frame(), 1);

    Hold(a, true);
    Frames(100);
    EXPECT_NEAR(a.anim.stateTime(), 10 * FRAME, 1e-6);
    EXPECT_EQ(a.renderer.frame(), 1);
    EXPECT_TRUE(calls.empty());

    Hold(a, false);
    Frames(4); // 165: 14/60 s
    EXPECT_TRUE(calls.empty());
    Frames(1); // 166: 0.25 s, clip frame 2
    EXPECT_EQ(calls, (Calls{"r:OnOpen@166"}));
    EXPECT_EQ(a.renderer.frame(), 2);
    Frames(14);
    EXPECT_EQ(a.anim.stateName(), "Opening");
    Frames(1); // 181: 0.5 s
    EXPECT_EQ(a.anim.stateName(), "Open");
}

INSTANTIATE_TEST_SUITE_P(DisabledOrInactive, HoldTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DeactivatedObject" : "DisabledAnimator"; });

TEST_F(AnimatorTest, AnEventThatDisablesItsAnimatorLeavesTheNextEventForTheResume)
{
    Animated a = Make("anim/twin_events");
    engine::Ref<Animator> anim(&a.anim);
    a.receiver.Listen("First", [&] { a.anim.SetEnabled(false); });
    a.receiver.Listen("Second");
    a.receiver.Listen("AnimationEvent", [&] { rt.Destroy(&a.object); });

    Frames(6); // 6: clip frame 1 at 5/60 s
    EXPECT_EQ(calls, (Calls{"r:First@6"}));
    Frames(10);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NEAR(a.anim.stateTime(), 5 * FRAME, 1e-6);
    EXPECT_EQ(a.renderer.frame(), 1);

    a.anim.SetEnabled(true);
    Frames(1); // 17
    EXPECT_EQ(calls, (Calls{"r:First@6", "r:Second@17"}));

    // The clip ends at 20/60 s; its event destroys the object, which goes at the frame's end.
    Frames(14); // 31
    EXPECT_EQ(calls.back(), "r:AnimationEvent@31");
    EXPECT_FALSE(anim);
    EXPECT_EQ(rt.Find("o"), nullptr);
    Frames(5);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// An event may load another controller in the middle of its animator's step, even when nothing else holds the
// old one any more: the step ends on the old one (no more of its events), and the next plays the new one.
TEST_F(AnimatorTest, AnEventThatLoadsAnotherControllerEndsTheStepOnTheOneItBeganWith)
{
    Animated a = Make("anim/twin_events");
    auto& system = rt.GetOrAddSystem<engine::AnimatorSystem>();
    a.receiver.Listen("First", [&] {
        // The system lets go of every controller it parsed: only the step still holds the old one.
        system.SetSpriteCatalog(engine::ManifestSpriteCatalog::LoadDefault());
        a.anim.SetController("anim/walker");
        EXPECT_FALSE(a.anim.GetBool("Flip")); // loads the new one now
    });
    a.receiver.Listen("Second");
    Frames(6);
    EXPECT_EQ(calls, (Calls{"r:First@6"}));
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Walk");
    EXPECT_EQ(a.anim.stateTime(), 0.0) << "entered afresh";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(AnimatorTest, ParametersReadTheirDefaultsBeforeTheFirstStepAndBadNamesWarnOnce)
{
    // A template's builder may read the animator before the object goes live.
    bool groundInBuilder = false;
    std::string stateInBuilder;
    rt.templates().Register("Test/Character", [&](GameObject& root) {
        root.AddComponent<SpriteRenderer>();
        auto& anim = root.AddComponent<Animator>("anim/character");
        groundInBuilder = anim.GetBool("IsGround");
        stateInBuilder = anim.stateName();
    });
    GameObject* o = rt.templates().Instantiate("Test/Character");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(groundInBuilder);
    EXPECT_EQ(stateInBuilder, "Run");

    Animator& anim = *o->GetComponent<Animator>();
    EXPECT_EQ(anim.GetFloat("Up"), 0.0f);
    EXPECT_TRUE(anim.HasParameter("Dead"));
    EXPECT_FALSE(anim.HasParameter("Nope"));

    anim.SetBool("Nope", true);
    anim.SetBool("Nope", false);
    anim.SetFloat("IsGround", 0.0f);
    EXPECT_TRUE(anim.GetBool("IsGround")) << "a value of the wrong kind is not written";
    EXPECT_EQ(log.Count("Animator on 'Character' (anim/character): no parameter 'Nope'"), 1) << log.Dump();
    EXPECT_EQ(log.Count("Animator on 'Character' (anim/character): parameter 'IsGround' is a bool, not a float"), 1)
        << log.Dump();
    Frames(1);
    EXPECT_EQ(anim.stateName(), "Run");
}

// A looping clip with neither events nor transitions still counts its time, walks its frames through the
// loop, and shows its frame again over a picture someone else changed.
TEST_F(AnimatorTest, AClipWithoutEventsOrTransitionsLoopsItsFramesAndKeepsItsPictureShown)
{
    Animated a = Make("anim/flicker");
    const std::vector<std::pair<int, int>> shownAt = {{1, 0}, {10, 0}, {11, 1}, {40, 3}, {41, 0}, {51, 1}};
    for (const auto& [at, shown] : shownAt)
    {
        Frames(at - frame);
        EXPECT_EQ(a.renderer.sprite(), "Test/walk") << "frame " << at;
        EXPECT_EQ(a.renderer.frame(), shown) << "frame " << at;
        EXPECT_EQ(a.anim.currentFrame(), shown) << "frame " << at;
    }
    EXPECT_NEAR(a.anim.stateTime(), 50 * FRAME, 1e-6) << "the first frame enters the state";
    a.renderer.SetSprite("Test/idle");
    a.renderer.SetFrame(0);
    Frames(1);
    EXPECT_EQ(a.renderer.sprite(), "Test/walk");
    EXPECT_EQ(a.renderer.frame(), 1);
}

// A looping state with neither events nor transitions of its own still leaves by an any-state transition, in
// the frame the trigger is set, halfway through one of its frames, and shows the new state's first frame at once.
TEST_F(AnimatorTest, AnAnyStateTransitionLeavesAStateWithoutWaysOutOfItsOwn)
{
    Animated a = Make("anim/runner");
    Frames(8);
    EXPECT_EQ(a.renderer.frame(), 1);
    a.anim.SetTrigger("Dead");
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Dead");
    EXPECT_EQ(a.renderer.sprite(), "Test/turn");
    EXPECT_EQ(a.renderer.frame(), 2);
    Frames(5);
    EXPECT_EQ(a.renderer.frame(), 1);
}

// A clip frame the picture already shows is not written again, and whatever changed the picture meanwhile is put
// right in the next frame: another writer's frame or sprite, the animator's own state change onto the same clip
// frame number, the picture moved to another object. Run shows clip frame 0 in game frames 1 to 5.
TEST_F(AnimatorTest, APictureShowingItsFrameIsLeftAloneUntilSomethingChangesIt)
{
    Animated a = Make("anim/runner");
    Frames(1);
    const uint64_t written = a.renderer.changes();
    Frames(1);
    EXPECT_EQ(a.renderer.changes(), written) << "nothing new to show";
    a.renderer.SetFrame(3);
    Frames(1);
    EXPECT_EQ(a.renderer.frame(), 0);
    a.renderer.SetSprite("Test/idle");
    Frames(1);
    EXPECT_EQ(a.renderer.sprite(), "Test/walk");
    a.anim.SetTrigger("Dead");
    Frames(1);
    EXPECT_EQ(a.renderer.sprite(), "Test/turn");
    EXPECT_EQ(a.renderer.frame(), 2);
    GameObject& other = rt.CreateObject("other");
    auto& otherRenderer = other.AddComponent<SpriteRenderer>();
    a.anim.picture = &other;
    Frames(1);
    EXPECT_EQ(otherRenderer.sprite(), "Test/turn");
    EXPECT_EQ(otherRenderer.frame(), 2);
}

// A parameter found once by name serves any animator and any controller: the index found in one load is never
// used in another (anim/runner holds the character's "Up" and "IsGround" at other places).
TEST_F(AnimatorTest, AParameterFoundOnceIsFoundAgainOnAnotherAnimatorOrController)
{
    Animated character = Make("anim/character", "Character");
    Animated runner = Make("anim/runner", "Runner");
    engine::AnimatorParameter ground{"IsGround"};
    engine::AnimatorParameter up{"Up"};
    struct Set
    {
        Animator* anim;
        bool ground;
        float up;
    };
    const Set sets[] = {{&character.anim, false, 2.0f},
                        {&runner.anim, false, -1.0f},
                        {&character.anim, true, 3.0f},
                        {&runner.anim, true, 4.0f}};
    for (const Set& set : sets)
    {
        set.anim->SetBool(ground, set.ground);
        set.anim->SetFloat(up, set.up);
        EXPECT_EQ(set.anim->GetBool("IsGround"), set.ground) << set.anim->gameObject().name();
        EXPECT_EQ(set.anim->GetFloat("Up"), set.up) << set.anim->gameObject().name();
    }
    EXPECT_EQ(character.anim.GetFloat("Up"), 3.0f) << "each animator keeps its own values";

    Frames(3);
    const double timeInState = character.anim.stateTime();
    ASSERT_GT(timeInState, 0.0);
    character.anim.SetController("anim/character");
    EXPECT_EQ(character.anim.stateTime(), timeInState) << "the same path again does not start over";
    character.anim.SetController("anim/runner");
    character.anim.SetFloat(up, 5.0f);
    EXPECT_EQ(character.anim.GetFloat("Up"), 5.0f);
    EXPECT_TRUE(character.anim.GetBool("IsGround")) << "the new controller's default, untouched";

    // Missing, or of another kind: warned once as by name, nothing written; the other kind still finds it.
    engine::AnimatorParameter nope{"Nope"};
    character.anim.SetBool(nope, true);
    character.anim.SetTrigger(nope);
    character.anim.SetFloat(ground, 0.0f);
    character.anim.SetFloat(ground, 0.0f);
    EXPECT_TRUE(character.anim.GetBool("IsGround"));
    character.anim.SetBool(ground, false);
    EXPECT_FALSE(character.anim.GetBool("IsGround"));
    EXPECT_EQ(log.Count("Animator on 'Character' (anim/runner): no parameter 'Nope'"), 1) << log.Dump();
    EXPECT_EQ(log.Count("Animator on 'Character' (anim/runner): parameter 'IsGround' is a bool, not a float"), 1)
        << log.Dump();
}

TEST_F(AnimatorTest, AnimatorsShareOneParsedControllerAndKeepTheirOwnState)
{
    Animated a = Make("anim/walker", "a");
    Animated b = Make("anim/walker", "b");
    auto& system = rt.GetOrAddSystem<engine::AnimatorSystem>();
    EXPECT_EQ(system.Controller("anim/walker"), system.Controller("anim/walker"));
    a.anim.SetBool("Flip", true);
    Frames(1);
    EXPECT_EQ(a.anim.stateName(), "Turn");
    EXPECT_EQ(b.anim.stateName(), "Walk");
}

} // namespace

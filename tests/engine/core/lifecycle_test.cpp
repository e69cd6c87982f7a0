// Lifecycle of behaviours and the fixed frame order.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using engine::Behaviour;
using engine::GameObject;
using engine::Runtime;

// Checks when the runtime calls behaviours and systems. Recording types append an entry to one
// global list at each call, and a test compares that list with the exact sequence it expects. A
// test usually builds its scene in the fixture's runtime, clears what the set-up logged, runs
// whole frames and then compares. Where the sequence matters less, as with deferred destruction,
// scene loads, routines and exceptions, small local behaviours keep counters or flags instead.
std::vector<std::string> trace;

struct Recorder : Behaviour
{
    std::string tag = "r";
    // Printed by the create entry, so the trace shows whether the field was set before OnCreate
    // ran: 7 when a template builder got there first, 0 when OnCreate did.
    int configured = 0;
    void OnCreate() override
    {
        trace.push_back(tag + ".create(" + std::to_string(configured) + ")");
    }
    void OnEnable() override
    {
        trace.push_back(tag + ".enable");
    }
    void OnDisable() override
    {
        trace.push_back(tag + ".disable");
    }
    void OnDestroy() override
    {
        trace.push_back(tag + ".destroy");
    }
    void Start() override
    {
        trace.push_back(tag + ".start");
    }
    void PhysicsStep() override
    {
        // std::to_string prints six decimals, so a step of 1/60 s appears as 0.016667 in the
        // expected lists.
        trace.push_back(tag + ".physics(" + std::to_string(engine::Time::deltaTime()) + ")");
    }
    void Update() override
    {
        trace.push_back(tag + ".update");
    }
};

// Logs one entry per system step. The float arguments are ignored, since only the place of each
// call within the frame is compared.
struct StepSystem : engine::System
{
    void FrameBegin() override
    {
        trace.push_back("sys.begin");
    }
    void PhysicsStep(float) override
    {
        trace.push_back("sys.physics");
    }
    void Poll() override
    {
        trace.push_back("sys.poll");
    }
    void Animate(float) override
    {
        trace.push_back("sys.animate");
    }
    void Render() override
    {
        trace.push_back("sys.render");
    }
};

class LifecycleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The list is global and outlives a test, so entries of an earlier test would otherwise
        // stand at the front of the next one's trace.
        trace.clear();
    }
    Runtime rt;
};

TEST_F(LifecycleTest, CreateRunsAfterTheBuilderConfiguredFields)
{
    // The builder sets the field only after AddComponent has returned, so the 7 in the trace shows
    // that OnCreate is held back until the builder is done.
    rt.templates().Register("T", [](GameObject& root) {
        auto& r = root.AddComponent<Recorder>();
        r.configured = 7;
    });
    rt.templates().Instantiate("T");
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create(7)", "r.enable"}));
}

TEST_F(LifecycleTest, FrameOrderAndStartBeforeFirstFrame)
{
    rt.AddSystem<StepSystem>();
    GameObject& o = rt.CreateObject("o");
    o.AddComponent<Recorder>();
    // On an active object AddComponent has already logged create and enable; without this clear
    // they would stand before the first frame's entries.
    trace.clear();
    // Two frames are needed: the first holds the start entry, the second shows that Start does not
    // run again.
    rt.RunFrame();
    rt.RunFrame();
    // Every frame steps physics once, between the start steps and the per-frame steps.
    std::vector<std::string> expected = {
        "sys.begin",   "r.start",     "r.physics(0.016667)", "sys.physics",         "r.update",    "sys.poll",
        "sys.animate", "sys.render",  "sys.begin",           "r.physics(0.016667)", "sys.physics", "r.update",
        "sys.poll",    "sys.animate", "sys.render"};
    EXPECT_EQ(trace, expected);
}

TEST_F(LifecycleTest, AnOverriddenStepReplacesTheBaseStep)
{
    struct Base : Behaviour
    {
        int baseStarts = 0, baseUpdates = 0;
        void Start() override
        {
            ++baseStarts;
        }
        void Update() override
        {
            ++baseUpdates;
        }
    };
    // Overrides Update but not Start, so the three counters tell which body ran for each step: the
    // inherited Start once, the own Update in both frames.
    struct Derived : Base
    {
        int ownUpdates = 0;
        void Update() override
        {
            ++ownUpdates;
        }
    };
    auto& d = rt.CreateObject("o").AddComponent<Derived>();
    rt.RunFrame();
    rt.RunFrame();
    EXPECT_EQ(d.baseStarts, 1); // not overridden: the base step runs
    EXPECT_EQ(d.baseUpdates, 0);
    EXPECT_EQ(d.ownUpdates, 2);
}

// A behaviour without a step of a kind is left out of that pass after its first frame; the others keep their
// steps in creation order, while disabled and enabled again, and with behaviours made during a pass.
TEST_F(LifecycleTest, EachPassCallsTheBehavioursWithThatStepInCreationOrder)
{
    struct OnlyUpdate : Behaviour
    {
        std::string tag;
        void Update() override
        {
            trace.push_back(tag + ".update");
        }
    };
    struct OnlyPhysics : Behaviour
    {
        void PhysicsStep() override
        {
            trace.push_back("b.physics");
        }
    };
    struct Spawner : Behaviour
    {
        // Limits the spawning to the first update; otherwise each frame would add another recorder
        // and the later traces would grow.
        bool spawned = false;
        void Update() override
        {
            trace.push_back("s.update");
            if (!spawned)
            {
                spawned = true;
                // OnCreate and OnEnable run inside AddComponent, before the tag is assigned, so
                // these two entries carry the default tag "r" and only later ones say "late".
                gameObject().runtime().CreateObject("late").AddComponent<Recorder>().tag = "late";
            }
        }
    };
    auto& a = rt.CreateObject("a").AddComponent<OnlyUpdate>();
    a.tag = "a";
    rt.CreateObject("b").AddComponent<OnlyPhysics>();
    rt.CreateObject("s").AddComponent<Spawner>();
    rt.CreateObject("c").AddComponent<OnlyUpdate>().tag = "c";
    // A plain Behaviour overrides no step, so it must leave no entry in any of the traces.
    rt.CreateObject("idle").AddComponent<Behaviour>();
    rt.RunFrame();
    // The recorder made during the update pass is created and enabled at once, but it neither
    // starts nor updates in this frame, although its place at the end of the pass was still to
    // come.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"b.physics", "a.update", "s.update", "r.create(0)", "r.enable", "c.update"}));
    trace.clear();
    a.SetEnabled(false);
    rt.RunFrame();
    // The new recorder starts before the physics pass and then comes last in both passes, as it
    // was created last. Only a's update is missing, because a is disabled.
    EXPECT_EQ(trace, (std::vector<std::string>{"late.start", "b.physics", "late.physics(0.016667)", "s.update",
                                               "c.update", "late.update"}));
    trace.clear();
    a.SetEnabled(true);
    rt.RunFrame();
    // a is back in front of s, at its creation place and not at the end, and the recorder does not
    // start a second time.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.physics", "late.physics(0.016667)", "a.update", "s.update",
                                               "c.update", "late.update"}));
}

// Behaviours that go live only later (a dialog built hidden, an object turned on during a pass) step in their
// creation places from the frame after they started, never out of order and never before their start.
TEST_F(LifecycleTest, ABehaviourThatGoesLiveLaterStepsInItsCreationPlace)
{
    struct Switcher : Behaviour
    {
        GameObject* target = nullptr;
        void PhysicsStep() override
        {
            trace.push_back("s.physics");
            // Acts only while the target is off, so the activation happens in one physics step and
            // the following frame's trace has no second create or enable.
            if (target && !target->activeSelf())
            {
                target->SetActive(true);
            }
        }
    };
    auto& first = rt.CreateObject("first").AddComponent<Recorder>();
    first.tag = "first";
    GameObject& hidden = rt.CreateObject("hidden");
    // The object is turned off before its component is added, so OnCreate and OnEnable wait for
    // the activation and are logged with the tag that was set in the meantime.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>().tag = "hidden";
    GameObject& late = rt.CreateObject("late");
    late.SetActive(false);
    late.AddComponent<Recorder>().tag = "late";
    auto& switcher = rt.CreateObject("switcher").AddComponent<Switcher>();
    auto& last = rt.CreateObject("last").AddComponent<Recorder>();
    last.tag = "last";
    // Lets the active recorders run their Start now, so that their start entries fall into the
    // part that is cleared.
    rt.RunFrame();
    trace.clear();

    // Turned on between frames: it starts and steps in the same frame, between its neighbours.
    hidden.SetActive(true);
    rt.RunFrame();
    // Create and enable come from the SetActive call before the frame, the start entry from the
    // frame itself. From then on the recorder steps between first and the switcher, where it was
    // created.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"hidden.create(0)", "hidden.enable", "hidden.start", "first.physics(0.016667)",
                                        "hidden.physics(0.016667)", "s.physics", "last.physics(0.016667)",
                                        "first.update", "hidden.update", "last.update"}));
    trace.clear();

    // Turned on during the physics pass by an object made after it: no step before its start in the next frame.
    switcher.target = &late;
    rt.RunFrame();
    // The late object was created before the switcher, so its place in the physics pass is already
    // past when it goes live. The update pass is still ahead, but it is left out there too, as it
    // has not started.
    EXPECT_EQ(trace, (std::vector<std::string>{"first.physics(0.016667)", "hidden.physics(0.016667)", "s.physics",
                                               "late.create(0)", "late.enable", "last.physics(0.016667)",
                                               "first.update", "hidden.update", "last.update"}));
    trace.clear();
    rt.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.start", "first.physics(0.016667)", "hidden.physics(0.016667)",
                                               "late.physics(0.016667)", "s.physics", "last.physics(0.016667)",
                                               "first.update", "hidden.update", "late.update", "last.update"}));
}

// Systems keep their order in each step; one that leaves a step empty drops out of that step alone, and one
// added during a step takes that step in the same frame.
TEST_F(LifecycleTest, SystemsStepInTheOrderAddedAndDropOnlyTheStepsTheyLeaveEmpty)
{
    struct Late : engine::System
    {
        void Render() override
        {
            trace.push_back("late.render");
        }
    };
    struct Adder : engine::System
    {
        // Animate runs in each frame, so without this flag the second frame would add another Late
        // and its trace would differ from the first.
        bool added = false;
        void Poll() override
        {
            trace.push_back("adder.poll");
        }
        void Animate(float) override
        {
            if (!added)
            {
                added = true;
                // Render comes after Animate, so the new system already renders in this frame, and
                // after StepSystem because it was added later.
                runtime().AddSystem<Late>();
            }
            trace.push_back("adder.animate");
        }
    };
    rt.AddSystem<Adder>();
    rt.AddSystem<StepSystem>();
    rt.RunFrame();
    rt.RunFrame();
    // Adder overrides neither FrameBegin nor PhysicsStep, so those two steps hold StepSystem
    // alone, while in Poll and Animate Adder comes first. Both frames must give this same list,
    // hence the expected trace is the list twice.
    std::vector<std::string> frame = {"sys.begin",     "sys.physics", "adder.poll", "sys.poll",
                                      "adder.animate", "sys.animate", "sys.render", "late.render"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(trace, expected);
}

// A system is found by its type in the run it belongs to, also when it was asked for before it was added.
TEST_F(LifecycleTest, EachRunFindsItsOwnSystems)
{
    struct Found : engine::System
    {
        int id = 0;
    };
    // Asked on purpose before the system exists: the null answer must not be remembered, as the
    // same query has to succeed once the system is added.
    EXPECT_EQ(rt.GetSystem<Found>(), nullptr);
    rt.AddSystem<StepSystem>();
    rt.AddSystem<Found>().id = 1;
    // A second runtime alive at the same time shows that lookups are kept apart per run: each
    // finds its own id, and the StepSystem of the first is not found in the second.
    Runtime other;
    other.AddSystem<Found>().id = 2;
    ASSERT_NE(rt.GetSystem<Found>(), nullptr);
    EXPECT_EQ(rt.GetSystem<Found>()->id, 1);
    EXPECT_EQ(other.GetSystem<Found>()->id, 2);
    EXPECT_EQ(other.GetSystem<StepSystem>(), nullptr);
    // A query by the base class also matches derived systems; here it gives the StepSystem, which
    // was added first.
    EXPECT_EQ(rt.GetSystem<engine::System>(), rt.GetSystem<StepSystem>());
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame)
{
    struct Killer : Behaviour
    {
        GameObject* victim = nullptr;
        bool victimStillThere = false;
        void Update() override
        {
            if (victim)
            {
                engine::Destroy(victim);
                // Reads the victim after Destroy was called on it, which works only because the
                // object is freed at the end of the frame and not inside the call.
                victimStillThere = victim->name() == "victim";
                // Cleared so that a later update does not touch the victim again, when the pointer
                // would refer to a freed object.
                victim = nullptr;
            }
        }
    };
    GameObject& k = rt.CreateObject("killer");
    auto& killer = k.AddComponent<Killer>();
    GameObject& v = rt.CreateObject("victim");
    auto& rec = v.AddComponent<Recorder>();
    rec.tag = "v";
    GameObject& child = rt.CreateObject("child", &v);
    child.AddComponent<Recorder>().tag = "c";
    engine::Ref<Recorder> ref(&rec);
    // One frame with no victim set lets all recorders start, so a missing v.update in the next
    // frame is due to the destruction and not to a late start.
    rt.RunFrame();
    killer.victim = &v;
    trace.clear();
    rt.RunFrame();
    EXPECT_TRUE(killer.victimStillThere);
    // The victim ran no update in the frame it was destroyed (it comes after the killer).
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "v.update"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "v.destroy"), 1);
    // Only the parent was passed to Destroy; its child goes with it and gets its own OnDestroy,
    // once.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.destroy"), 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.Find("victim"), nullptr);
    EXPECT_EQ(rt.Find("child"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndStatementsAfterItRun)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    static std::string sceneAfterLoad;
    struct Loader : Behaviour
    {
        void Update() override
        {
            gameObject().runtime().scenes().Load("B");
            // Still runs, and still in the old scene.
            sceneAfterLoad = gameObject().runtime().scenes().activeSceneName();
        }
    };
    rt.scenes().Register("A", [](Runtime& r) { r.CreateObject("loader").AddComponent<Loader>(); });
    rt.scenes().Register("B", [](Runtime& r) { r.CreateObject("inB"); });
    rt.scenes().Load("A");
    // Load only records the request. Outside a frame it takes effect here; further down RunFrame
    // applies the pending load itself.
    rt.scenes().ApplyPending();
    EXPECT_EQ(rt.scenes().activeSceneName(), "A");
    // The index follows the order of registration: A is 0 and B is 1.
    EXPECT_EQ(rt.scenes().activeSceneIndex(), 0);
    auto* loader = rt.FindBehaviour<Loader>();
    ASSERT_NE(loader, nullptr);
    engine::Ref<Loader> ref(loader);
    rt.RunFrame();
    // The frame ran to its end in scene A; the change came after it.
    EXPECT_EQ(sceneAfterLoad, "A");
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.scenes().activeSceneName(), "B");
    EXPECT_EQ(rt.scenes().activeSceneIndex(), 1);
    EXPECT_NE(rt.Find("inB"), nullptr);
    EXPECT_EQ(rt.Find("loader"), nullptr);
}

TEST_F(LifecycleTest, ReloadRebuildsTheSceneAndUnknownScenesAreRefused)
{
    testing_support::LogCapture log;
    static int builds = 0;
    // A static keeps its value when the test is repeated in the same process, so the count is set
    // back by hand.
    builds = 0;
    rt.scenes().Register("A", [](Runtime& r) {
        ++builds;
        r.CreateObject("a");
    });
    rt.scenes().Load("A");
    rt.scenes().ApplyPending();
    rt.scenes().Reload();
    rt.RunFrame();
    // One build comes from the first load, the other from the reload applied by the frame.
    EXPECT_EQ(builds, 2);
    // The reload removed the old object before or after building the new one, so one is left and
    // not two.
    EXPECT_EQ(rt.Objects().size(), 1u);
    rt.scenes().Load("Nowhere");
    // An unknown name is turned down in the Load call itself, so nothing is pending for the end of
    // a frame and the current scene stays.
    EXPECT_FALSE(rt.scenes().HasPending());
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossScenesSurviveALoad)
{
    rt.scenes().Register("A", [](Runtime& r) {
        GameObject& keep = r.CreateObject("keeper");
        r.CreateObject("keeperChild", &keep);
        // Only the parent is marked; the child must survive the load because it hangs under a kept
        // object.
        r.KeepAcrossScenes(keep);
        r.CreateObject("plain");
    });
    // Builds nothing, so whatever is found after the load must have come over from A.
    rt.scenes().Register("B", [](Runtime&) {});
    rt.scenes().Load("A");
    rt.scenes().ApplyPending();
    rt.scenes().Load("B");
    rt.RunFrame();
    EXPECT_NE(rt.Find("keeper"), nullptr);
    EXPECT_NE(rt.Find("keeperChild"), nullptr);
    EXPECT_EQ(rt.Find("plain"), nullptr);
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy)
{
    GameObject& parent = rt.CreateObject("parent");
    GameObject& child = rt.CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>();
    rec.tag = "c";
    rt.RunFrame();
    trace.clear();
    parent.SetActive(false);
    // activeSelf is the object's own switch and stays on; activeInHierarchy also depends on the
    // parents, and the component's state follows it.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(rec.isActiveAndEnabled());
    rt.RunFrame(); // no update while inactive
    parent.SetActive(true);
    rt.RunFrame();
    std::erase_if(trace, [](const std::string& s) { return s.starts_with("c.physics"); });
    // Coming back on gives enable but no second create or start; those ran once in the first frame
    // or before it.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.enable", "c.update"}));
    // Created inactive: OnCreate waits for the first activation.
    GameObject& later = rt.CreateObject("later");
    later.SetActive(false);
    later.AddComponent<Recorder>().tag = "l";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "l.create(0)"), 0);
    later.SetActive(true);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "l.create(0)"), 1);
}

TEST_F(LifecycleTest, RoutinesResumeOncePerFrameAndEndWithTheirOwner)
{
    struct Waiter : Behaviour
    {
        std::vector<long> resumedAt;
        // The coroutine reaches its members through the object it was called on, so it must not be
        // resumed after that Waiter is gone.
        engine::Routine Run()
        {
            resumedAt.push_back(engine::Time::frameCount());
            co_await engine::WaitFrames(2);
            resumedAt.push_back(engine::Time::frameCount());
            co_await engine::WaitSeconds(0.5f);
            resumedAt.push_back(engine::Time::frameCount());
            // Never true, so the routine is still suspended when its owner is destroyed below. If
            // it did go on, the -1 would show up in the record.
            co_await engine::WaitUntil{[] { return false; }};
            resumedAt.push_back(-1);
        }
        void Start() override
        {
            StartRoutine(Run());
        }
    };
    GameObject& o = rt.CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    // The last expected resume is in frame 32, so 40 frames leave some in which a wrong extra
    // resume would be seen.
    for (int i = 0; i < 40; ++i)
    {
        rt.RunFrame();
    }
    // Started in frame 0; two frames later; then 30 frames (0.5 s) later.
    EXPECT_EQ(w.resumedAt, (std::vector<long>{0, 2, 32}));
    rt.Destroy(&o);
    rt.RunFrame();
    rt.RunFrame(); // the routine went with its owner; nothing to resume
}

TEST_F(LifecycleTest, AnExceptionInAStepIsLoggedAndTheFrameGoesOn)
{
    testing_support::LogCapture log;
    struct Thrower : Behaviour
    {
        void Update() override
        {
            throw std::runtime_error("boom");
        }
    };
    // Created before the recorder, so it throws earlier in the same update pass; the recorder's
    // update shows that the pass continued past the exception.
    rt.CreateObject("t").AddComponent<Thrower>();
    auto& rec = rt.CreateObject("r").AddComponent<Recorder>();
    rec.tag = "after";
    rt.RunFrame();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after.update"), 1);
}

} // namespace

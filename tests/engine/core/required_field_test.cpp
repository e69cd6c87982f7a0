// A field that a behaviour's template must configure is checked once, at its start: a missing one is one error
// line naming the object, the behaviour and the field, and a debug build stops right there. Optional fields
// and fields that are set say nothing.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace
{

struct Walker : engine::Behaviour
{
    engine::Transform* foot = nullptr;      // required
    engine::Ref<engine::AudioSource> steps; // optional
    int started = 0;
    void Start() override
    {
        ++started;
        Require(foot, "foot");
    }
};

TEST(RequiredFieldTest, ASetFieldSaysNothing)
{
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::GameObject& o = rt.CreateObject("Walker");
    auto& w = o.AddComponent<Walker>();
    w.foot = &rt.CreateObject("Foot", &o).transform();
    rt.RunFrame();
    EXPECT_EQ(w.started, 1);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

TEST(RequiredFieldTest, AMissingFieldIsOneErrorLineNamingTheObjectTheBehaviourAndTheField)
{
    testing_support::LogCapture log;
    engine::Runtime rt;
    auto& w = rt.CreateObject("Left walker").AddComponent<Walker>();
    EXPECT_DEBUG_DEATH(rt.RunFrame(), "required field");
#ifdef NDEBUG
    // A release build goes on, the behaviour's own guards keeping it safe; the miss is reported once.
    rt.RunFrame();
    EXPECT_EQ(w.started, 1);
    ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines()[0].level, engine::Log::Level::ERROR);
    EXPECT_EQ(log.lines()[0].text, "\"Left walker\": Walker needs 'foot', which its template did not set");
#else
    (void)w;
#endif
}

} // namespace

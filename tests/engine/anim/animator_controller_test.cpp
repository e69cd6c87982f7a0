// Faulty controller files: each is reported when it loads, by a line naming
// the file and the fault, once however many animators use it; the animators
// stay inert and the frames go on.
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/sprite_catalog.h"
#include "engine/core/assets.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
using engine::Animator;
using engine::SpriteRenderer;

// Sprites by path, with the names of their frames.
class FakeSpriteCatalog : public engine::SpriteCatalog
{
  public:
    // The transparent std::less<> lets find() take a string_view without building a std::string
    // for each lookup.
    std::map<std::string, std::vector<std::string>, std::less<>> sheets;

    // An unknown sprite gives nullopt, which is distinct from a known sprite with 0 frames.
    std::optional<int> FrameCount(std::string_view sprite) const override
    {
        auto it = sheets.find(sprite);
        return it == sheets.end() ? std::nullopt : std::optional<int>(static_cast<int>(it->second.size()));
    }
    // A frame's index is its position in the sheet's list, so "w3" in w0 to w3 gives 3. Unknown
    // sprite and unknown frame name both give nullopt; FrameCount tells the two apart.
    std::optional<int> FrameIndex(std::string_view sprite, std::string_view frameName) const override
    {
        auto it = sheets.find(sprite);
        if (it == sheets.end())
        {
            return std::nullopt;
        }
        auto name = std::find(it->second.begin(), it->second.end(), frameName);
        return name == it->second.end() ? std::nullopt
                                        : std::optional<int>(static_cast<int>(name - it->second.begin()));
    }
};

// One faulty file and the complaint it has to cause. The name serves as both the file's stem and
// the test's name, so it must be unique and valid in both; the fault is matched as a part of the
// logged line, not as the whole of it.
struct BadFile
{
    const char* name;
    const char* json; // nullptr: no file at all
    const char* fault;
};

// Test/walk is the sheet of four frames that SetUp registers, so frame 7 and "w9" do not exist and
// an event's frame may be 0 to 3. At 10 frames a second the clip lasts 0.4 seconds, which puts an
// event at 0.5 past its end. Messages count transitions and conditions from 1. The fault texts are
// compared literally, so rewording a message in the parser means changing it here too.
const BadFile BAD_FILES[] = {
    {"bad_json", R"({"entry": "A", "states": {"A": {}},)", "invalid JSON: parse error at line 1"},
    {"not_an_object", R"(["A"])", "the file is not a JSON object"},
    {"missing_file", nullptr, "file not found"},
    {"unknown_entry", R"({"entry": "Nope", "states": {"A": {}}})", "entry: unknown state 'Nope'"},
    {"no_states", R"({"entry": "A", "states": {}})", "there must be an object of one or more states"},
    {"to_unknown_state",
     R"({"parameters": {"Go": "trigger"}, "entry": "A", "states": {"A": {}},
         "transitions": [{"from": "A", "to": "Jmp", "conditions": [{"trigger": "Go"}]}]})",
     "transition 1: leads to unknown state 'Jmp'"},
    {"to_nowhere",
     R"({"parameters": {"Go": "trigger"}, "entry": "A", "states": {"A": {}},
         "transitions": [{"from": "A", "conditions": [{"trigger": "Go"}]}]})",
     "transition 1: leads nowhere (no \"to\" state)"},
    {"from_unknown_state",
     R"({"parameters": {"Go": "trigger"}, "entry": "A", "states": {"A": {}, "B": {}},
         "transitions": [{"from": ["A", "C"], "to": "B", "conditions": [{"trigger": "Go"}]}]})",
     "transition 1: comes from unknown state 'C'"},
    {"missing_sprite", R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/nothing", "fps": 10}}}})",
     "state 'A', clip: missing sprite 'Test/nothing'"},
    {"frame_out_of_range",
     R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "frames": [0, 7], "fps": 10}}}})",
     "frame 7 is out of range: sprite 'Test/walk' has 4 frames"},
    {"unknown_frame_name",
     R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "frames": ["w0", "w9"], "fps": 10}}}})",
     "sprite 'Test/walk' has no frame named 'w9'"},
    {"zero_fps", R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "fps": 0}}}})",
     "\"fps\" must be a number above 0"},
    {"bool_test_on_a_float",
     R"({"parameters": {"Up": "float"}, "entry": "A", "states": {"A": {}, "B": {}},
         "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "Up", "equals": true}]}]})",
     "condition 1: parameter 'Up' is a float, not a bool"},
    {"trigger_test_on_a_bool",
     R"({"parameters": {"Open": "bool"}, "entry": "A", "states": {"A": {}, "B": {}},
         "transitions": [{"from": "A", "to": "B", "conditions": [{"trigger": "Open"}]}]})",
     "parameter 'Open' is a bool, not a trigger"},
    {"unknown_parameter",
     R"({"entry": "A", "states": {"A": {}, "B": {}},
         "transitions": [{"from": "A", "to": "B", "conditions": [{"trigger": "Jmp"}]}]})",
     "unknown parameter 'Jmp'"},
    {"bad_parameter_type", R"({"parameters": {"Up": "number"}, "entry": "A", "states": {"A": {}}})",
     "parameter 'Up': type must be \"bool\", \"float\" or \"trigger\""},
    {"bad_default", R"({"parameters": {"Up": {"type": "float", "default": true}}, "entry": "A", "states": {"A": {}}})",
     "parameter 'Up': default must be a number"},
    {"neither_conditions_nor_exit_time",
     R"({"entry": "A", "states": {"A": {}, "B": {}}, "transitions": [{"from": "A", "to": "B"}]})",
     "has neither conditions nor an exit time"},
    {"exit_time_without_a_clip",
     R"({"entry": "A", "states": {"A": {}, "B": {}}, "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
     "state 'A' has no clip, so it has no exit time"},
    {"exit_time_from_any_state",
     R"({"parameters": {"Go": "trigger"}, "entry": "A", "states": {"A": {}, "B": {}},
         "transitions": [{"from": "any", "to": "B", "exitTime": 1, "conditions": [{"trigger": "Go"}]}]})",
     "a transition from any state cannot have an exit time"},
    {"misspelt_key",
     R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "fps": 10}}, "B": {}},
         "transitions": [{"from": "A", "to": "B", "exittime": 1}]})",
     "unknown key 'exittime'"},
    {"event_past_the_last_frame",
     R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "fps": 10,
         "events": [{"frame": 4, "call": "Fire"}]}}}})",
     "\"frame\" must be a frame of the clip (0 to 3) or \"last\""},
    {"event_past_the_end",
     R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Test/walk", "fps": 10,
         "events": [{"time": 0.5, "call": "Fire"}]}}}})",
     "\"time\" must be seconds within the clip"},
    {"event_without_operation",
     R"({"entry": "A", "states": {"A": {"clip": {"length": 1, "events": [{"time": 0.5}]}}}})",
     "\"call\" must name an operation"},
    {"timed_clip_without_length", R"({"entry": "A", "states": {"A": {"clip": {"loop": true}}}})",
     "a clip without a sheet needs a \"length\""},
    {"reserved_state_name", R"({"entry": "any", "states": {"any": {}}})",
     "state 'any': this name is not allowed for a state"},
};

// Gives each case an asset directory of its own and a runtime whose animators look sprites up in a
// fake catalogue, so the outcome does not depend on the shipped art.
class BadControllerTest : public ::testing::TestWithParam<BadFile>
{
  protected:
    void SetUp() override
    {
        // The asset directory is global, so the old one is kept for TearDown to put back.
        previousAssetDir_ = engine::AssetDir();
        engine::SetAssetDir(dir_.path());
        // An ofstream does not create directories. Without this one no file would be written, and
        // every case would fail as "file not found".
        std::filesystem::create_directories(dir_.path() / "anim");
        auto catalog = std::make_shared<FakeSpriteCatalog>();
        catalog->sheets["Test/walk"] = {"w0", "w1", "w2", "w3"};
        // The catalogue has to be in place before the first Animator is added, because the
        // controller is loaded and checked against it at that point.
        rt.GetOrAddSystem<engine::AnimatorSystem>().SetSpriteCatalog(catalog);
    }
    void TearDown() override
    {
        // Without this, later tests would look for their assets in this test's temporary
        // directory.
        engine::SetAssetDir(previousAssetDir_);
    }
    // Counts lines of every level that mention the path anywhere, so a repeated complaint is
    // noticed even if it is worded differently or logged as less than an error.
    int LinesNaming(const std::string& file) const
    {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& line) {
            return line.text.find(file) != std::string::npos;
        }));
    }

    // Members are destroyed in reverse order, so the runtime goes first, while the log capture and
    // the directory still exist. Keep rt declared after both.
    testing_support::TempDir dir_;
    testing_support::LogCapture log;
    engine::Runtime rt;

  private:
    std::filesystem::path previousAssetDir_;
};

// Adds one animator and looks for the complaint, then adds a second on the same file and runs
// frames to see that nothing more is logged. Only then are both animators checked to be inert.
TEST_P(BadControllerTest, FailsAtLoadNamingTheFileAndTheFaultAndLeavesTheAnimatorInert)
{
    const BadFile& bad = GetParam();
    const std::string file = (dir_.path() / "anim" / (std::string(bad.name) + ".json")).string();
    // The case with a null json writes nothing, so the load meets a path with no file behind it.
    if (bad.json)
    {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the animator reads it.
        std::ofstream(file) << bad.json;
    }

    auto& first = rt.CreateObject("first");
    auto& renderer = first.AddComponent<SpriteRenderer>();
    // Set before the Animator is added, as a marker: an animator that showed any frame would
    // replace it, and the last check would notice.
    renderer.SetSprite("Template/picture");
    // The animator is given a path relative to the asset directory and without ".json", while
    // `file` is the full path that the log line has to name.
    auto& anim = first.AddComponent<Animator>("anim/" + std::string(bad.name));
    const std::string expected = "Animator controller " + file + ": ";
    // No frame has run yet, so a match here proves that the fault is reported on loading and not
    // on first use.
    bool found = false;
    for (const auto& line : log.lines())
    {
        // rfind with position 0 can match only at the start, which makes it a prefix test. Level,
        // prefix and fault must all be met by the same line; other lines may stand in the log
        // beside it.
        found = found || (line.level == engine::Log::Level::ERROR && line.text.rfind(expected, 0) == 0 &&
                          line.text.find(bad.fault) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected \"" << expected << "..." << bad.fault << "\" in:\n" << log.Dump();
    // The count is remembered instead of being expected to be 1, since one file may earn several
    // lines. What matters is that it does not grow.
    const int reported = LinesNaming(file);

    // A second user of the same file is not told again; frames go on.
    auto& second = rt.CreateObject("second");
    auto& other = second.AddComponent<Animator>("anim/" + std::string(bad.name));
    for (int i = 0; i < 5; ++i)
    {
        rt.RunFrame();
    }
    // An inert animator has to accept a trigger quietly, even one its file never declared. The
    // call comes before the count is compared, so a complaint naming the file would show there.
    anim.SetTrigger("Go");
    EXPECT_EQ(LinesNaming(file), reported);
    EXPECT_FALSE(anim.isValid());
    EXPECT_FALSE(other.isValid());
    // With no controller there is no current state: the name is empty and the frame is -1, which
    // cannot be mistaken for the valid frame 0.
    EXPECT_EQ(anim.stateName(), "");
    EXPECT_EQ(anim.currentFrame(), -1);
    EXPECT_EQ(renderer.sprite(), "Template/picture");
}

INSTANTIATE_TEST_SUITE_P(Files, BadControllerTest, ::testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Parses one sound controller straight from text, with no file or runtime, and checks how names,
// times and state lists are turned into indices, seconds and lookups per source.
TEST(AnimatorControllerTest, ParsesFramesByNameEventsInTimeOrderAndTransitionsPerSource)
{
    FakeSpriteCatalog catalog;
    catalog.sheets["Test/walk"] = {"w0", "w1", "w2", "w3"};
    std::vector<std::string> faults;
    auto controller = engine::AnimatorController::Parse(R"({
        "parameters": {"Go": "trigger", "Speed": {"type": "float", "default": 2.5}},
        "entry": "B",
        "states": {
            "A": {"clip": {"sheet": "Test/walk", "frames": ["w3", 1], "fps": 4, "loop": true,
                           "events": [{"time": "end", "call": "End"}, {"frame": "last", "call": "Last"},
                                      {"time": 0, "call": "Start"}]}},
            "B": {}
        },
        "transitions": [
            {"from": ["A", "B"], "to": "A", "conditions": [{"trigger": "Go"}, {"float": "Speed", "greater": 1}]},
            {"from": "any", "to": "B", "conditions": [{"float": "Speed", "less": 0}], "toSelf": true}
        ]})",
                                                        catalog, faults);
    // On failure the first fault is printed; the check for empty() keeps front() from being called
    // on an empty vector.
    ASSERT_NE(controller, nullptr) << (faults.empty() ? "" : faults.front());
    // The entry state is an index into states(), not a name. The file enters at "B" although "A"
    // is written first, so taking the first state would fail here.
    EXPECT_EQ(controller->states()[static_cast<size_t>(controller->entryState())].name, "B");
    const auto& clip = *controller->states()[static_cast<size_t>(controller->FindState("A"))].clip;
    // Names and numbers may be mixed in one list: "w3" becomes 3 and the plain 1 stays 1, in the
    // order they are to be played.
    EXPECT_EQ(clip.frames, (std::vector<int>{3, 1}));
    // Two frames at 4 a second last 2 / 4 = 0.5 seconds; the length comes from the frames the clip
    // lists, not from the four in the sheet.
    EXPECT_DOUBLE_EQ(clip.length, 0.5);
    ASSERT_EQ(clip.events.size(), 3u);
    // The file lists End, Last, Start, and the parser sorts them by time. "last" means the moment
    // the final frame begins, 1 / 4 = 0.25, while "end" is the clip's full length, 0.5.
    EXPECT_EQ(clip.events[0].operation, "Start");
    EXPECT_EQ(clip.events[1].operation, "Last");
    EXPECT_DOUBLE_EQ(clip.events[1].time, 0.25);
    EXPECT_EQ(clip.events[2].operation, "End");
    EXPECT_DOUBLE_EQ(clip.events[2].time, 0.5);
    EXPECT_EQ(controller->parameters()[static_cast<size_t>(controller->FindParameter("Speed"))].defaultFloat, 2.5f);
    // The transition written once with two sources is found under both A and B. The one from any
    // state is kept in its own list; if it were added to each state as well, these counts would be
    // 2.
    EXPECT_EQ(controller->TransitionsFrom(controller->FindState("A")).size(), 1u);
    EXPECT_EQ(controller->TransitionsFrom(controller->FindState("B")).size(), 1u);
    ASSERT_EQ(controller->anyStateTransitions().size(), 1u);
    EXPECT_TRUE(controller->anyStateTransitions()[0].toSelf);
}

// Puts one fault in a state and another in a transition, to show that parsing goes on after the
// first and reports both in one pass.
TEST(AnimatorControllerTest, ReportsEveryFaultOfAFile)
{
    FakeSpriteCatalog catalog;
    std::vector<std::string> faults;
    auto controller = engine::AnimatorController::Parse(
        R"({"entry": "A", "states": {"A": {"clip": {"sheet": "Nope", "fps": 1}}, "B": {}},
            "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
        catalog, faults);
    EXPECT_EQ(controller, nullptr);
    // The whole list is compared, so order and number count: states come before transitions, and
    // the broken clip of A does not also draw a complaint about the exit time that depends on it.
    // Parse sees only text, so no file name appears in these messages.
    EXPECT_EQ(faults, (std::vector<std::string>{"state 'A', clip: missing sprite 'Nope'",
                                                "transition 1: leads to unknown state 'C'"}));
}

} // namespace

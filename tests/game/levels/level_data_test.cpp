/*
 * Checks the JSON text form of a level in both directions: LevelData::Create reads it and
 * ToJsonString writes it. A record with finite floats and valid UTF-8 must come back unchanged,
 * floats to the last bit. Text that breaks the format gives no record and one described fault,
 * either in the log or in the caller's string, while a malformed proof costs only the proof.
 * Values that JSON cannot carry are replaced on writing, with a warning. The fixture's log capture
 * lets the tests also require silence where nothing is wrong.
 */
#include "game/levels/level_data.h"

#include "engine/core/log.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace game
{
namespace
{

// The flying trap of the format's own example, written by the editor.
const std::string EXAMPLE_TEXT =
    R"({"backgroundId":0,"background":"Background/Level1/lv1","objects":[{"path":"Traps/…","pos":{"x":2.5,"y":-1.5,"z":0.0},"rot":{"x":0.0,"y":180.0,"z":0.0},"scale":{"x":1.0,"y":1.0,"z":1.0},"target":{"x":4.0,"y":0.0,"z":0.0},"movingMode":1}]})";

// Exposes the representation of a float, because the == operator treats 0.0 and -0.0 as equal and
// would hide a lost sign.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Equality of every field, floats by bit pattern (so -0.0 differs from 0.0).
void ExpectSameBits(const engine::Vec3& a, const engine::Vec3& b, const std::string& where)
{
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << where << ".x";
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << where << ".y";
    EXPECT_EQ(Bits(a.z), Bits(b.z)) << where << ".z";
}

// Compares whole records apart from the proof, which is not looked at here. A fatal failure
// returns only from this helper, and the calling test carries on.
void ExpectSameBits(const LevelData& a, const LevelData& b)
{
    EXPECT_EQ(a.backgroundId, b.backgroundId);
    EXPECT_EQ(a.background, b.background);
    // Has to be fatal: the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i)
    {
        // Gives each failure the name of its member, such as objects[2].rot.y.
        const std::string where = "objects[" + std::to_string(i) + "]";
        EXPECT_EQ(a.objects[i].path, b.objects[i].path) << where;
        ExpectSameBits(a.objects[i].pos, b.objects[i].pos, where + ".pos");
        ExpectSameBits(a.objects[i].rot, b.objects[i].rot, where + ".rot");
        ExpectSameBits(a.objects[i].scale, b.objects[i].scale, where + ".scale");
        ExpectSameBits(a.objects[i].target, b.objects[i].target, where + ".target");
        EXPECT_EQ(a.objects[i].movingMode, b.objects[i].movingMode) << where;
    }
}

// Captures what reading and writing log, so that tests can count lines and compare their wording.
class LevelDataTest : public ::testing::Test
{
  protected:
    testing_support::LogCapture log;
};

// Equality of the bytes fixes more than the values: the order of the members, the absence of white
// space and the spelling of numbers are all part of the written form.
TEST_F(LevelDataTest, ExampleTextReadsAndWritesBackTheSameBytes)
{
    std::optional<LevelData> data = LevelData::Create(EXAMPLE_TEXT);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->backgroundId, 0);
    EXPECT_EQ(data->background, "Background/Level1/lv1");
    ASSERT_EQ(data->objects.size(), 1u);
    const LevelObjectData& trap = data->objects[0];
    EXPECT_EQ(trap.path, "Traps/…");
    EXPECT_EQ(trap.pos, engine::Vec3(2.5f, -1.5f, 0.0f));
    EXPECT_EQ(trap.rot, engine::Vec3(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(trap.scale, engine::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(trap.target, engine::Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(trap.movingMode, MovingMode::CIRCULAR);

    EXPECT_EQ(data->ToJsonString(), EXAMPLE_TEXT);
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

TEST_F(LevelDataTest, NewRecordWritesEveryMemberWithInitialValues)
{
    LevelData data;
    EXPECT_EQ(data.ToJsonString(), R"({"backgroundId":0,"background":"","objects":[]})");

    // An object that does not travel still carries target and movingMode.
    data.objects.emplace_back().path = "Bricks/Brick";
    // A new entry has scale 0 on every axis, not 1, so code that adds an object has to set its
    // scale.
    EXPECT_EQ(data.ToJsonString(),
              R"({"backgroundId":0,"background":"","objects":[{"path":"Bricks/Brick","pos":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("rot":{"x":0.0,"y":0.0,"z":0.0},"scale":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("target":{"x":0.0,"y":0.0,"z":0.0},"movingMode":0}]})");
}

// A float is written with the fewest digits that still read back as the same float, so 0.1 stays
// "0.1" and a third needs "0.33333334". Whole numbers keep a ".0" unless the exponent form is
// used, as in "1e+06".
TEST_F(LevelDataTest, FloatsAreWrittenInTheirShortestForm)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {180.0f, "180.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {2.5f, "2.5"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e6f, "1e+06"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases)
    {
        LevelData data;
        data.objects.emplace_back().pos.x = c.value;
        const std::string text = data.ToJsonString();
        // The search includes the member name before the number and the comma after it, so the
        // whole number has to match and not just its first digits.
        EXPECT_NE(text.find(std::string(R"("pos":{"x":)") + c.text + ","), std::string::npos) << text;

        std::optional<LevelData> back = LevelData::Create(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(Bits(back->objects[0].pos.x), Bits(c.value)) << c.text;
    }
}

TEST_F(LevelDataTest, MovingModeIsWrittenAsItsInteger)
{
    LevelData data;
    data.objects.emplace_back().movingMode = MovingMode::CIRCULAR;
    data.objects.emplace_back().movingMode = MovingMode::STRAIGHT;
    // A value without a name is kept as read, so a hand-written record
    // survives a load and save unchanged.
    data.objects.emplace_back().movingMode = static_cast<MovingMode>(7);
    const std::string text = data.ToJsonString();
    EXPECT_EQ(text.find("CIRCULAR"), std::string::npos);
    EXPECT_EQ(text.find("STRAIGHT"), std::string::npos);

    nlohmann::json parsed = nlohmann::json::parse(text);
    ASSERT_EQ(parsed["objects"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        // Checked apart from the values below, because the JSON library compares numbers across
        // kinds and would accept 1.0 as equal to 1.
        EXPECT_TRUE(parsed["objects"][i]["movingMode"].is_number_integer()) << i;
    }
    EXPECT_EQ(parsed["objects"][0]["movingMode"], 1);
    EXPECT_EQ(parsed["objects"][1]["movingMode"], 0);
    EXPECT_EQ(parsed["objects"][2]["movingMode"], 7);

    std::optional<LevelData> back = LevelData::Create(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->objects[2].movingMode, static_cast<MovingMode>(7));
}

// Random floats over all finite bit patterns, and texts full of what JSON
// must escape, survive a write and a read bit for bit.
TEST_F(LevelDataTest, RandomRecordsSurviveWriteAndRead)
{
    // The fixed seed repeats the same sequence of numbers on every run, so a failing record can be
    // produced again.
    std::mt19937 random(20240611u);
    // Draws any 32-bit pattern and tries again if it is infinite or not a number. Those patterns
    // have all eight exponent bits set, one in 256, so retries are rare. Negative zero and
    // denormal values stay in play.
    auto randomFloat = [&random] {
        for (;;)
        {
            float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
            if (std::isfinite(value))
            {
                return value;
            }
        }
    };
    const std::vector<std::string> pieces = {
        "a",
        "Z",
        "0",
        " ",
        "/",
        "Traps/",
        "\"",
        "\\",
        "\\u0041",
        "\b",
        "\f",
        "\n",
        "\r",
        "\t",
        std::string(1, '\0'),
        "\x01",
        "\x1f",
        "\x7f",
        "é",
        "€",
        "…",
        "\xF0\x9F\x98\x80",
        "\xE2\x80\xA8",
        "{",
        "}",
        "[",
        "]",
        ":",
        ",",
    };
    auto randomText = [&] {
        std::string text;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
        {
            text += pieces[random() % pieces.size()];
        }
        return text;
    };
    // C++ leaves the order in which these three arguments are evaluated to the compiler, so the
    // seed fixes the records for one compiler but not across all of them.
    auto randomVector = [&] { return engine::Vec3(randomFloat(), randomFloat(), randomFloat()); };

    for (int round = 0; round < 300; ++round)
    {
        LevelData data;
        // The cast uses all 32 bits, so about half of the ids are negative.
        data.backgroundId = static_cast<int32_t>(random());
        data.background = randomText();
        const int count = static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i)
        {
            LevelObjectData& entry = data.objects.emplace_back();
            entry.path = randomText();
            entry.pos = randomVector();
            entry.rot = randomVector();
            entry.scale = randomVector();
            entry.target = randomVector();
            // About one entry in four gets an arbitrary number as its mode; the others get 0 in
            // even rounds and 1 in odd ones.
            entry.movingMode = static_cast<MovingMode>(random() % 4 == 0 ? static_cast<int32_t>(random()) : round % 2);
        }

        const std::string text = data.ToJsonString();
        // Standard JSON, one line.
        EXPECT_TRUE(nlohmann::json::accept(text)) << text;
        // A line break inside a text must appear as an escape, so no raw one may be found even
        // when the pieces contained it.
        EXPECT_EQ(text.find('\n'), std::string::npos);

        std::optional<LevelData> back = LevelData::Create(text);
        ASSERT_TRUE(back.has_value()) << text;
        ExpectSameBits(data, *back);
        // Writing the record that was read must give the same text again, so repeated loading and
        // saving does not alter a level.
        EXPECT_EQ(back->ToJsonString(), text);
    }
    // No round may cause a warning, which also shows that no value was replaced on the way.
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

// "Bricks/Brick" stands in the list twice on purpose: equal entries must be neither merged nor
// moved together.
TEST_F(LevelDataTest, ObjectOrderSurvivesWriteAndRead)
{
    LevelData data;
    for (const char* path : {"Traps/Spike", "Bricks/Brick", "Items/Door", "Bricks/Brick", "Items/Treasure"})
    {
        data.objects.emplace_back().path = path;
    }
    std::optional<LevelData> back = LevelData::Create(data.ToJsonString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

// Members are matched by name: absent ones keep initial values, unknown ones
// are ignored, order does not matter.
TEST_F(LevelDataTest, MembersAreMatchedByName)
{
    struct Case
    {
        const char* name;
        const char* text;
        LevelData expected;
    };
    // The expected entry leaves rot at zero, because the texts that describe this trap do not
    // mention it.
    LevelObjectData trap;
    trap.path = "Traps/Saw";
    trap.pos = {1.0f, 2.0f, 3.0f};
    trap.scale = {1.0f, 1.0f, 1.0f};
    trap.target = {0.0f, 4.0f, 0.0f};
    trap.movingMode = MovingMode::CIRCULAR;
    LevelObjectData onlyY;
    onlyY.pos.y = -2.0f;

    // A repeated member replaces the earlier one as a whole and is not merged with it: the two
    // empty objects of the first list vanish, and x is 0 and not 5, because the second pos starts
    // afresh. An unknown number may lie outside the range of a float, such as -1e300, as long as
    // the JSON reader can take it.
    const Case cases[] = {
        {"empty object", "{}", LevelData{}},
        {"empty list", R"({"objects":[]})", LevelData{}},
        {"background only", R"({"background":"Background/Level2/lv3"})", LevelData{0, "Background/Level2/lv3", {}, {}}},
        {"empty entry", R"({"objects":[{}]})", LevelData{0, "", {LevelObjectData{}}, {}}},
        {"vector with one member", R"({"objects":[{"pos":{"y":-2}}]})", LevelData{0, "", {onlyY}, {}}},
        {"reordered members",
         R"({"objects":[{"movingMode":1,"target":{"z":0,"y":4,"x":0},"scale":{"z":1,"y":1,"x":1},)"
         R"("pos":{"z":3,"y":2,"x":1},"path":"Traps/Saw"}],"background":"b","backgroundId":5})",
         LevelData{5, "b", {trap}, {}}},
        {"unknown members of every kind",
         R"({"version":2,"objects":[{"path":"Traps/Saw","colour":"red","pos":{"x":1,"y":2,"z":3,"w":9},)"
         R"("scale":{"x":1,"y":1,"z":1},"target":{"x":0,"y":4,"z":0},"movingMode":1,"speed":1e38,)"
         R"("extra":{"deep":[[1,2],{"a":null}],"flag":true}}],"notes":[null,false,"x",-1e300,1e-400]})",
         LevelData{0, "", {trap}, {}}},
        {"members with other capitals are not ours", R"({"BackgroundId":3,"Objects":[{}]})", LevelData{}},
        {"repeated member: the last one counts",
         R"({"backgroundId":1,"backgroundId":2,"objects":[{},{}],"objects":[{"pos":{"x":5},"pos":{"y":-2}}]})",
         LevelData{2, "", {onlyY}, {}}},
        {"white space and a byte order mark", "\xEF\xBB\xBF \n{ \"backgroundId\" :\t7 }\r\n", LevelData{7, "", {}, {}}},
    };
    for (const Case& c : cases)
    {
        std::optional<LevelData> data = LevelData::Create(c.text);
        ASSERT_TRUE(data.has_value()) << c.name;
        // Compared by bits, so an absent member has to be exactly 0.0 and not -0.0.
        ExpectSameBits(*data, c.expected);
    }
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

// Any JSON number is read, each as the float nearest to its decimal value.
TEST_F(LevelDataTest, NumbersInAnySpellingReadAsTheNearestValue)
{
    struct Case
    {
        const char* number;
        float expected;
    };
    // The integer spelling "-0" loses its sign while "-0.0" keeps it. 16777217 is 2 to the 24th
    // plus 1, halfway between two floats, and goes to the even one, 16777216. 18446744073709551615
    // is 2 to the 64th minus 1 and becomes 2 to the 64th.
    const Case cases[] = {
        {"3", 3.0f},
        {"-0", 0.0f},
        {"-0.0", -0.0f},
        {"1E2", 100.0f},
        {"2.5e-1", 0.25f},
        {"16777217", 16777216.0f},
        {"18446744073709551615", 18446744073709551615.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-40", std::bit_cast<float>(uint32_t{0x000116C2})},
        // Too small for a float: the nearest float is zero.
        {"1e-50", 0.0f},
        {"-1e-400", -0.0f},
        // Just above the midpoint between 1 and the next float: a detour
        // through double would land on the midpoint and round down to 1.
        {"1.0000000596046447754", std::bit_cast<float>(uint32_t{0x3F800001})},
    };
    for (const Case& c : cases)
    {
        const std::string text = std::string(R"({"objects":[{"pos":{"x":)") + c.number + "}}]}";
        std::optional<LevelData> data = LevelData::Create(text);
        ASSERT_TRUE(data.has_value()) << c.number;
        EXPECT_EQ(Bits(data->objects[0].pos.x), Bits(c.expected)) << c.number;
    }

    // Integer members take whole numbers in any spelling.
    for (const char* number : {"-2147483648", "2147483647", "12.0", "1.2e1", "-0"})
    {
        std::optional<LevelData> data = LevelData::Create(std::string(R"({"backgroundId":)") + number + "}");
        ASSERT_TRUE(data.has_value()) << number;
        // A double holds every 32-bit integer exactly, so the comparison loses nothing: "1.2e1"
        // has to give 12, and "-0" equals 0.
        EXPECT_EQ(static_cast<double>(data->backgroundId), std::stod(number)) << number;
    }
}

TEST_F(LevelDataTest, AProofIsKeptAfterTheObjectsAndABrokenOneIsLeftOut)
{
    LevelData level = *LevelData::Create(EXAMPLE_TEXT);
    // The check is taken from the level before the proof is attached, and Proves still accepts the
    // level afterwards, so attaching a proof does not invalidate it.
    level.proof = LevelProof{Replay{{{0, 4}, {61, 65}, {130, 134}}}, LevelProof::CheckOf(level)};
    const std::string text = level.ToJsonString();
    // The example without its closing brace is the expected start of the text. The proof follows
    // as the last member, and the two braces at the end close the proof and the level.
    EXPECT_EQ(text, EXAMPLE_TEXT.substr(0, EXAMPLE_TEXT.size() - 1) +
                        R"(,"proof":{"taps":[[0,4],[61,65],[130,134]],"check":")" + level.proof->check + "\"}}");
    // Comparing the optional with the record also fails when nothing was read, so no separate
    // check is needed.
    ASSERT_EQ(LevelData::Create(text), level);
    EXPECT_TRUE(level.proof->Proves(level));
    // The proof names the objects: another place, or another background, tells them apart or not.
    LevelData moved = level;
    // Moving one object by half a unit is enough for the proof to stop holding.
    moved.objects[0].pos.x += 0.5f;
    EXPECT_FALSE(level.proof->Proves(moved));
    LevelData repainted = level;
    repainted.background = "Background/Level3/lv2";
    repainted.backgroundId = 2;
    // The background plays no part in the check, so a level can be given another picture without a
    // new proof.
    EXPECT_TRUE(level.proof->Proves(repainted));

    // A proof that is not well formed goes, with one warning; the level reads all the same.
    const std::string head = EXAMPLE_TEXT.substr(0, EXAMPLE_TEXT.size() - 1) + R"(,"proof":)";
    // The values vary in the order, length and content of the pairs, in the kind of taps and
    // check, and in the kind of the proof itself.
    for (const char* bad :
         {R"({"taps":[[4,2]]})", R"({"taps":[[1,2],[2,3]]})", R"({"taps":[[1]]})", R"({"taps":[[1,2,3]]})",
          R"({"taps":[["a",2]]})", R"({"taps":[[-1,2]]})", R"({"taps":[[1.5,2]]})", R"({"taps":{"a":1},"check":"x"})",
          R"({"check":[1,{"x":2}]})", "7", "null", R"([[1,2]])", R"({"taps":[[0,999999999]]})"})
    {
        // Cleared for each value, so the single expected line belongs to that value alone.
        log.Clear();
        const std::optional<LevelData> read = LevelData::Create(head + bad + "}");
        ASSERT_TRUE(read) << bad;
        EXPECT_FALSE(read->proof) << bad;
        // The objects come before the proof in the text and must be complete even though the proof
        // was dropped.
        EXPECT_EQ(read->objects, level.objects) << bad;
        EXPECT_EQ(log.lines().size(), 1u) << bad << log.Dump();
        EXPECT_TRUE(log.Contains("the proof is left out")) << bad;
    }
    // Members it does not know are passed over, and a whole number in any spelling is a frame.
    const std::optional<LevelData> lenient = LevelData::Create(head + R"({"by":"me","taps":[[0,4e0]],"check":"c"}})");
    ASSERT_TRUE(lenient && lenient->proof);
    EXPECT_EQ(lenient->proof->replay.taps, (std::vector<Replay::Tap>{{0, 4}}));
    // The check is kept just as the text has it. Reading looks at the form of a proof, and whether
    // it fits the level is asked separately with Proves.
    EXPECT_EQ(lenient->proof->check, "c");
}

// Reading is all or nothing outside the proof: one fault anywhere gives no record instead of a
// partly filled one. The message names the first offending member by its path, counting objects
// from 0.
TEST_F(LevelDataTest, BadTextGivesNoRecordAndOneLogLine)
{
    struct Case
    {
        std::string text;
        std::string fault;
    };
    // A hundred thousand open brackets would take a reader that calls itself for each level far
    // down the stack, so this also checks that reading stops early.
    const std::string deep(100000, '[');
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i)
    {
        // The same depth made of objects, which passes the check of the top level and so has to be
        // stopped by the nesting limit.
        deepObjects += R"({"a":)";
    }
    // Each fault is a part of the message, not all of it. An array at the top is reported by its
    // kind even when it is never closed, so that check comes before the end of the text is
    // reached. Numbers are quoted as they were written, such as 1e39. 4294967297 is 2 to the 32nd
    // plus 1, and cutting it to 32 bits would give 1, the number of CIRCULAR. The last text is two
    // bytes over the size limit and is refused although its JSON is valid.
    const Case cases[] = {
        {"", "the text is empty"},
        {"   ", "not valid JSON"},
        {"not json", "not valid JSON"},
        {R"({"objects":[})", "not valid JSON"},
        {R"({"backgroundId":0)", "not valid JSON"},
        {"{} {}", "not valid JSON"},
        {R"({"background":"Background/)"
         "\xFF"
         R"("})",
         "not valid JSON"},
        {R"({"background":"\ud800"})", "not valid JSON"},
        {"{\"background\":\"a\nb\"}", "not valid JSON"},
        {R"({"objects":[{"pos":{"x":NaN}}]})", "not valid JSON"},
        {R"({"objects":[{"pos":{"x":01}}]})", "not valid JSON"},
        {"[]", "the top level must be an object, found an array"},
        {"5", "the top level must be an object, found a number"},
        {R"("level")", "the top level must be an object, found a string"},
        {"null", "the top level must be an object, found null"},
        {R"({"objects":5})", "objects must be an array, found a number"},
        {R"({"objects":{}})", "objects must be an array, found an object"},
        {R"({"objects":[{},5]})", "objects[1] must be an object, found a number"},
        {R"({"objects":[{},{},{},{"pos":"x"}]})", "objects[3].pos must be an object, found a string"},
        {R"({"objects":[{"pos":{"x":"1"}}]})", "objects[0].pos.x must be a number, found a string"},
        {R"({"objects":[{"rot":{"z":null}}]})", "objects[0].rot.z must be a number, found null"},
        {R"({"objects":[{"scale":[1,1,1]}]})", "objects[0].scale must be an object, found an array"},
        {R"({"objects":[{"path":true}]})", "objects[0].path must be a string, found a boolean"},
        {R"({"objects":[{"movingMode":"CIRCULAR"}]})", "objects[0].movingMode must be an integer, found a string"},
        {R"({"background":null})", "background must be a string, found null"},
        {R"({"background":["a"]})", "background must be a string, found an array"},
        {R"({"backgroundId":"0"})", "backgroundId must be an integer, found a string"},
        {R"({"objects":[{"pos":{"x":1e39}}]})", "objects[0].pos.x is out of the range of a float, found 1e39"},
        {R"({"objects":[{"target":{"y":-3.5e38}}]})",
         "objects[0].target.y is out of the range of a float, found -3.5e38"},
        // Beyond a double the JSON reader itself gives up, wherever the number is.
        {R"({"objects":[{"pos":{"x":1e999}}]})", "number overflow parsing '1e999' at byte"},
        {R"({"unknown":-1e400})", "number overflow parsing '-1e400' at byte"},
        {R"({"backgroundId":2147483648})", "backgroundId must be a 32-bit integer, found 2147483648"},
        {R"({"backgroundId":-2147483649})", "backgroundId must be a 32-bit integer, found -2147483649"},
        {R"({"backgroundId":1.5})", "backgroundId must be a 32-bit integer, found 1.5"},
        {R"({"backgroundId":1e10})", "backgroundId must be a 32-bit integer, found 1e10"},
        {R"({"objects":[{"movingMode":4294967297}]})",
         "objects[0].movingMode must be a 32-bit integer, found 4294967297"},
        {R"({"objects":[{"movingMode":99999999999999999999}]})",
         "objects[0].movingMode must be a 32-bit integer, found 99999999999999999999"},
        {deep, "the top level must be an object, found an array"},
        {deepObjects, "a is nested more than 64 levels deep"},
        {R"({"x":)" + deep, "x is nested more than 64 levels deep"},
        {R"({"objects":[{"extra":)" + deep, "objects[0].extra is nested more than 64 levels deep"},
        {std::string(LevelData::MAX_TEXT_BYTES, ' ') + "{}", "more than the limit of 4194304"},
    };
    for (const Case& c : cases)
    {
        // Some texts are very long, so failure messages show only the first 60 characters.
        const std::string shown = c.text.substr(0, 60);
        log.Clear();
        EXPECT_FALSE(LevelData::Create(c.text).has_value()) << shown;
        // Fatal, because the lines below read the first log entry and need it to exist.
        ASSERT_EQ(log.lines().size(), 1u) << shown << "\n" << log.Dump();
        EXPECT_EQ(log.lines()[0].level, engine::Log::Level::ERROR) << shown;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the line.
        EXPECT_EQ(log.lines()[0].text.rfind("Level text rejected: ", 0), 0u) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.fault), std::string::npos) << shown << "\n" << log.lines()[0].text;

        // The other form reports the same fault to the caller and logs nothing.
        log.Clear();
        std::string error;
        EXPECT_FALSE(LevelData::Create(c.text, &error).has_value()) << shown;
        EXPECT_NE(error.find(c.fault), std::string::npos) << shown << "\n" << error;
        EXPECT_TRUE(log.lines().empty()) << shown;
    }
}

// Each limit is tried with the largest input that passes and with the next one up, so a comparison
// that is off by one fails on one side.
TEST_F(LevelDataTest, LimitsAreInclusive)
{
    // 64 levels: the level object and 63 arrays inside an unknown member.
    const std::string deepest = R"({"x":)" + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_TRUE(LevelData::Create(deepest).has_value());
    const std::string tooDeep = R"({"x":)" + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_FALSE(LevelData::Create(tooDeep).has_value());

    // The two braces and the limit less 2 spaces make a text of exactly the allowed size, and the
    // one space added below takes it over.
    std::string longest = "{}" + std::string(LevelData::MAX_TEXT_BYTES - 2, ' ');
    EXPECT_TRUE(LevelData::Create(longest).has_value());
    longest += ' ';
    EXPECT_FALSE(LevelData::Create(longest).has_value());
    // Only the two refused texts may have logged an error.
    EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();
}

// A float that is not finite has no JSON form: the text stays valid JSON,
// the value is written as 0.0 and the writer says which member it was.
TEST_F(LevelDataTest, NonFiniteFloatsAreWrittenAsZero)
{
    LevelData data;
    // An unremarkable entry goes first, so that the faulty one has index 1 and the messages must
    // show the right index.
    data.objects.emplace_back();
    LevelObjectData& entry = data.objects.emplace_back();
    entry.pos.x = std::numeric_limits<float>::quiet_NaN();
    entry.rot.y = -std::numeric_limits<float>::infinity();
    entry.scale = {1.0f, 1.0f, 1.0f};

    const std::string text = data.ToJsonString();
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    std::optional<LevelData> back = LevelData::Create(text);
    ASSERT_TRUE(back.has_value());
    // Only the bad members needed replacing; the others were 0 from the start, so both vectors
    // read back as zero.
    EXPECT_EQ(back->objects[1].pos, engine::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(back->objects[1].rot, engine::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(back->objects[1].scale, engine::Vec3(1.0f, 1.0f, 1.0f));

    // One line for each bad member, in the order in which the members are written: pos before rot.
    // They are warnings and not errors, because a usable text still comes out.
    ASSERT_EQ(log.lines().size(), 2u) << log.Dump();
    EXPECT_EQ(log.lines()[0].level, engine::Log::Level::WARNING);
    EXPECT_EQ(log.lines()[0].text, "Level record: objects[1].pos.x is not a number, written as 0.0");
    EXPECT_EQ(log.lines()[1].text, "Level record: objects[1].rot.y is infinite, written as 0.0");
}

// The byte FF never occurs in UTF-8, and C3 opens a two-byte character whose second byte is
// absent. Each is replaced by one U+FFFD, the bytes EF BF BD, so the original bytes are lost and
// such a record does not come back equal.
TEST_F(LevelDataTest, TextThatIsNotUtf8IsWrittenAsValidJson)
{
    LevelData data;
    data.background = "Background/\xFF";
    data.objects.emplace_back().path = "Traps/\xC3";

    const std::string text = data.ToJsonString();
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    std::optional<LevelData> back = LevelData::Create(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->background, "Background/\xEF\xBF\xBD");
    EXPECT_EQ(back->objects[0].path, "Traps/\xEF\xBF\xBD");

    // One warning for each text, naming the member: the background first, since it is written
    // before the objects.
    ASSERT_EQ(log.lines().size(), 2u) << log.Dump();
    EXPECT_EQ(log.lines()[0].text, "Level record: background is not valid UTF-8, bad bytes written as U+FFFD");
    EXPECT_EQ(log.lines()[1].text, "Level record: objects[0].path is not valid UTF-8, bad bytes written as U+FFFD");
}

} // namespace
} // namespace game

// Starting levels, the lives-and-gems rule, the map's unlock decision, the
// display form of level numbers, and building the play scene from a record.
#include "game/levels/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_list.h"
#include "game/objects/item.h"
#include "game/objects/trap.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using game::Attributes;
using game::GameManager;
using game::LevelManager;
using testing_support::AppHarness;
using testing_support::FixtureLevel;
using testing_support::PlayScene;

// Parses the listed text and writes it back out, so a comparison with a loaded record is between
// two strings from the same writer and differences in the source text's spacing don't count. Both
// results are dereferenced unchecked, so the level must be one the list holds and can parse.
std::string RecordOf(int level)
{
    return game::LevelData::Create(*game::LevelList::Text(level))->ToJsonString();
}

// One starting balance and what PlayLevel must leave behind. When `starts` is false the fallback
// must run once and no scene may be queued.
struct PlayLevelCase
{
    const char* name;
    int lives, gems;
    int livesAfter, gemsAfter;
    bool paid;
    bool starts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct; otherwise a failing case prints as raw bytes.
void PrintTo(const PlayLevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayLevelTest : public ::testing::TestWithParam<PlayLevelCase>
{
};

TEST_P(PlayLevelTest, RefillsLivesWithAGemWhenTwoOrFewerAreLeft)
{
    const PlayLevelCase& c = GetParam();
    AppHarness h;
    Attributes::lives(c.lives);
    Attributes::gems(c.gems);
    int fallbacks = 0;
    // The call only queues the scene. Everything up to the pending check is therefore read before
    // any scene switch happens.
    LevelManager::PlayLevel(7, [&] { ++fallbacks; });

    EXPECT_EQ(LevelManager::level, 7);
    EXPECT_EQ(Attributes::lives(), c.livesAfter);
    EXPECT_EQ(Attributes::gems(), c.gemsAfter);
    EXPECT_EQ(GameManager::isPaidLives, c.paid);
    EXPECT_EQ(fallbacks, c.starts ? 0 : 1);
    EXPECT_EQ(h.runtime().scenes().HasPending(), c.starts);
    // A refused start must leave no record behind, and the checks below would dereference it, so
    // the case ends here.
    if (!c.starts)
    {
        EXPECT_FALSE(LevelManager::data);
        return;
    }
    ASSERT_TRUE(LevelManager::data);
    EXPECT_EQ(LevelManager::data->ToJsonString(), RecordOf(7));
    h.runtime().scenes().ApplyPending();
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "GamePlay");
}

// A refill sets lives to three, it does not add a fixed number: 2 lives and 4 gems become 3 and 3,
// while 0 lives and 2 gems become 3 and 1. Without a gem, one life is still enough to start, and
// only zero lives runs the fallback. The names become part of the test names, so they must be
// unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(LivesAndGems, PlayLevelTest,
                         ::testing::Values(PlayLevelCase{"TwoLivesFourGems", 2, 4, 3, 3, true, true},
                                           PlayLevelCase{"ThreeLivesSpendNothing", 3, 0, 3, 0, false, true},
                                           PlayLevelCase{"OneLifeNoGemStillPlays", 1, 0, 1, 0, false, true},
                                           PlayLevelCase{"NoLifeNoGemRunsTheFallback", 0, 0, 0, 0, false, false},
                                           PlayLevelCase{"NoLifeTwoGems", 0, 2, 3, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 0 and below stop at once; levels the list does not hold (past the
// levels shipped so far, or past the last) write a line. Either way only
// `level` changes.
TEST(LevelOutsideTheListTest, ChangesOnlyTheLevelNumber)
{
    // The list is read while a harness is alive, and that harness is gone before the loop builds
    // its own. Size plus one is the first number past the list, since levels count from 1.
    int pastTheList = 0;
    {
        AppHarness h;
        pastTheList = static_cast<int>(game::LevelList::levels().size()) + 1;
    }
    for (int n : {0, -3, pastTheList, LevelManager::maxLevel + 1})
    {
        SCOPED_TRACE("level " + std::to_string(n));
        // A fresh harness each round starts the log empty, so the error count belongs to this
        // level alone.
        AppHarness h;
        // One life and two gems would normally trigger a refill to 3 and 1. Finding them unchanged
        // shows that the level is checked before anything is paid.
        Attributes::lives(1);
        Attributes::gems(2);
        int fallbacks = 0;
        LevelManager::PlayLevel(n, [&] { ++fallbacks; });

        EXPECT_EQ(LevelManager::level, n);
        EXPECT_EQ(Attributes::lives(), 1);
        EXPECT_EQ(Attributes::gems(), 2);
        EXPECT_FALSE(GameManager::isPaidLives);
        EXPECT_FALSE(LevelManager::data);
        EXPECT_FALSE(h.runtime().scenes().HasPending());
        // The fallback answers a lack of lives, not a missing level, so it stays silent here.
        EXPECT_EQ(fallbacks, 0);
        EXPECT_EQ(h.log().ErrorCount(), n >= 1 ? 1 : 0) << h.log().Dump();
    }
}

TEST(PlayLevelZeroTest, DoesNothingElseEvenWithoutLives)
{
    AppHarness h;
    Attributes::lives(0);
    Attributes::gems(5);
    // A different number beforehand makes the 0 read below something the call itself wrote.
    LevelManager::level = 12;
    LevelManager::PlayLevel(0);
    EXPECT_EQ(LevelManager::level, 0);
    EXPECT_EQ(Attributes::lives(), 0);
    EXPECT_EQ(Attributes::gems(), 5);
    EXPECT_FALSE(h.runtime().scenes().HasPending());
}

struct UnlockCase
{
    int level;
    int highest;
    bool unlock;
};

// Finishing 20 with 21 as the highest level answers true, with 35 false. Highest may be at most
// one past the finished level: 10 with 11 passes, 10 with 12 does not. Levels 29 and 89 count as
// well as 30 and 90, while 21 with 22 is false although 22 is the newest.
TEST(IsShowUnlockNewLevelTest, OnlyAFinalLevelWhoseNextLevelWasNotOpenYet)
{
    const UnlockCase cases[] = {
        {20, 21, true}, {20, 35, false}, {21, 22, false}, {30, 31, true}, {29, 30, true}, {10, 11, true},
        {10, 10, true}, {10, 12, false}, {90, 90, true},  {89, 90, true}, {1, 2, false},  {0, 1, false},
    };
    AppHarness h;
    for (const UnlockCase& c : cases)
    {
        // Both inputs are overwritten each round, which is why one harness can serve all the
        // cases.
        h.app().store().SetInt(game::Strings::CURRENT_LEVEL, c.highest);
        LevelManager::level = c.level;
        EXPECT_EQ(LevelManager::IsShowUnlockNewLevel(), c.unlock) << "level " << c.level << ", highest " << c.highest;
    }
}

// A multiple of thirty closes its set instead of opening the next: 60 is "2 - 30", and 61 starts
// "3 - 1". Level 0 follows the same pattern and gives "0 - 30"; computing from (level - 1) / 30
// with C++ truncation would give "1 - 0" instead.
TEST(LevelToStringTest, SetsOfThirty)
{
    const std::pair<int, const char*> cases[] = {{1, "1 - 1"},  {5, "1 - 5"},   {29, "1 - 29"}, {30, "1 - 30"},
                                                 {31, "2 - 1"}, {35, "2 - 5"},  {54, "2 - 24"}, {60, "2 - 30"},
                                                 {61, "3 - 1"}, {89, "3 - 29"}, {90, "3 - 30"}, {0, "0 - 30"}};
    for (const auto& [level, text] : cases)
    {
        EXPECT_EQ(LevelManager::LevelToString(level), text) << level;
    }
}

TEST(UnlockLevelTest, RecordsTheLevelAndShowsTheMap)
{
    AppHarness h;
    LevelManager::UnlockLevel(31);
    EXPECT_EQ(LevelManager::unlockLevel, 31);
    h.runtime().scenes().ApplyPending();
    EXPECT_EQ(h.runtime().scenes().activeSceneName(), "MapSelector");
}

// ---------------------------------------------------------------- building the play scene

class LevelLoadTest : public ::testing::Test
{
  protected:
    // Looks the renderer up through the current manager on every call, so it follows a restarted
    // scene. Valid only once a scene with a manager is loaded.
    engine::SpriteRenderer& background()
    {
        return *LevelManager::instance->background.get();
    }
    std::vector<std::string> PlacedPaths()
    {
        std::vector<std::string> out;
        for (game::Item* item : h.runtime().FindAll<game::Item>())
        {
            out.push_back(item->path);
        }
        return out;
    }
    // Must stay declared before `play`, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    AppHarness h;
    PlayScene play{h};
};

TEST_F(LevelLoadTest, AnEmptyBackgroundKeepsTheScenesOwn)
{
    FixtureLevel level;
    level.Floor(-0.72f, 0.72f);
    play.Start(level.data);
    // Kept as a copy, because the scene is started twice more before it is compared.
    const std::string own = background().sprite();
    EXPECT_FALSE(own.empty());

    level.data.background = "Background/Level2/lv1";
    play.Start(level.data);
    EXPECT_EQ(background().sprite(), "Background/Level2/lv1");
    // Three bricks, not six: starting again replaces what the previous start placed.
    EXPECT_EQ(PlacedPaths().size(), 3u);
    // Going back to an empty name after a set one shows that the earlier record's sprite does not
    // linger.
    level.data.background.clear();
    play.Start(level.data);
    EXPECT_EQ(background().sprite(), own);
}

TEST_F(LevelLoadTest, NoObjectsGiveAnEmptyLevelThatStillPlays)
{
    play.Start(game::LevelData{});
    EXPECT_TRUE(PlacedPaths().empty());
    EXPECT_EQ(h.log().ErrorCount(), 0) << h.log().Dump();
    play.Tap();
    h.Step(2);
    EXPECT_EQ(GameManager::GetState(), game::GameState::PLAYING);
}

TEST_F(LevelLoadTest, NoRecordIsLoggedAndTheSceneStillWorks)
{
    // The scene is loaded directly because `play.Start` needs a record to hand over.
    LevelManager::data.reset();
    h.LoadScene("GamePlay");
    h.Step();
    EXPECT_EQ(h.log().Count("Level data not found!!!"), 1) << h.log().Dump();
    EXPECT_TRUE(PlacedPaths().empty());
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::GetState(), game::GameState::START);
}

TEST_F(LevelLoadTest, EntriesThatNameNoPlaceableTemplateAreSkippedAndTheRestIsBuilt)
{
    // A template that places an object with no item behaviour.
    h.runtime().templates().Register("Test/Plain", [](engine::GameObject&) {});
    FixtureLevel level;
    // The two bad entries sit between good ones, so stopping at the first failure would lose the
    // spike. They fail differently: entry 1 has no template, entry 2 yields an object without an
    // item. The logged numbers are zero-based positions in the record.
    level.Add("Bricks/Level1/Floor", -0.72f, -3.24f)
        .Add("Bricks/Level9/Nothing", 0.0f, -3.24f)
        .Add("Test/Plain", 0.0f, 0.0f)
        .Add("Traps/Spike", 0.72f, -2.52f);
    play.Start(level.data);

    EXPECT_EQ(PlacedPaths(), (std::vector<std::string>{"Bricks/Level1/Floor", "Traps/Spike"}));
    EXPECT_EQ(h.runtime().FindAll<game::Trap>().size(), 1u);
    // PlacedPaths sees only items and would miss a leftover plain object, so it is looked up by
    // name.
    EXPECT_EQ(h.runtime().Find("Plain"), nullptr) << "the unplaceable instance is removed";
    EXPECT_EQ(h.log().Count("Level object 1 'Bricks/Level9/Nothing' skipped: no such template"), 1) << h.log().Dump();
    EXPECT_EQ(h.log().Count("Level object 2 'Test/Plain' skipped: its template has no item"), 1) << h.log().Dump();
}

// Loading a record first clears what the scene holds under the manager,
// every one of those objects; what a record placed is at the scene root.
TEST_F(LevelLoadTest, LoadingClearsEveryObjectUnderTheManager)
{
    FixtureLevel level;
    level.Floor(-0.72f, 0.72f);
    play.Start(level.data);
    ASSERT_NE(LevelManager::instance, nullptr);
    engine::GameObject& manager = LevelManager::instance->gameObject();
    // Several children, since a loop that removes while iterating could skip some and still pass
    // with one.
    for (int i = 0; i < 3; ++i)
    {
        h.runtime().CreateObject("Held" + std::to_string(i), &manager);
    }
    ASSERT_EQ(manager.transform().children().size(), 3u);
    // Called on the living manager, without restarting the scene, so the first load's bricks at
    // the root survive and the count below is 3 + 3.
    LevelManager::instance->Load(level.data);
    h.Step();
    EXPECT_TRUE(manager.transform().children().empty());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(h.runtime().Find("Held" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(PlacedPaths().size(), 6u) << "the first load's three bricks and the second's";
}

TEST_F(LevelLoadTest, PlacementTakesPositionScaleAndRotationFromTheRecord)
{
    FixtureLevel level;
    level.Add("Traps/Spike", 1.44f, -2.52f);
    // The axes all differ in rotation and in scale, so a mix-up between them would show. Angles
    // are compared with a tolerance because conversion can round them; the scale must come through
    // exactly.
    level.data.objects[0].rot = {0.0f, 180.0f, 90.0f};
    level.data.objects[0].scale = {2.0f, 0.5f, 1.0f};
    play.Start(level.data);
    auto traps = h.runtime().FindAll<game::Trap>();
    ASSERT_EQ(traps.size(), 1u);
    const engine::Transform& t = traps[0]->transform();
    EXPECT_FLOAT_EQ(t.position().x, 1.44f);
    EXPECT_FLOAT_EQ(t.position().y, -2.52f);
    EXPECT_EQ(t.localScale(), (engine::Vec3{2.0f, 0.5f, 1.0f}));
    EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(traps[0]->gameObject().parent(), nullptr) << "placed at the scene root, not under the manager";
}

} // namespace

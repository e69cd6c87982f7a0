/*
 * Checks how saved progress, money, settings and purchases behave by going through Attributes on
 * one side and the raw key-value store on the other. A value is written through one side and read
 * through the other, so clamping, defaults and the meaning of stored numbers show up separately
 * for reads and writes. The fixture registers a store on a temporary file and a hand-moved clock
 * as services of a runtime, and Attributes works on whatever is registered there. Replacing or
 * removing the store in mid-test therefore imitates a restart or a missing store.
 */
#include "game/state/attributes.h"

#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/state/strings.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace game
{
namespace
{

using engine::KeyValueStore;
using engine::LocalDateTime;

LocalDateTime At(const char* text)
{
    std::optional<LocalDateTime> value = LocalDateTime::Parse(text);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value. A
    // bad text fails the test and yields a default time.
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(LocalDateTime());
}

// Runs each test on a fresh store file and a manual clock, the services of a bare run. Stored values are
// checked through the raw store under the literal key names, which are the saved format.
class AttributesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Reopen();
        rt.services().Set<engine::Clock>(&clock);
        // A static flag, so it outlives each test and is reset both before and after.
        GameManager::isPaidLives = false;
    }
    void TearDown() override
    {
        GameManager::isPaidLives = false;
    }

    // Closes the store and opens the file again, as the next run of the game would.
    void Reopen()
    {
        // The services are given a plain pointer, so it is withdrawn before the store it points to
        // is destroyed.
        rt.services().Set<KeyValueStore>(nullptr);
        // The old store is closed before the same file is opened again, so what is read afterwards
        // comes from the file.
        store.reset();
        store = KeyValueStore::Open(dir.path() / "quarrapin.db");
        ASSERT_TRUE(store->IsPersistent());
        rt.services().Set<KeyValueStore>(store.get());
    }

    // Members are destroyed in reverse order: the runtime goes first, then the clock and the store
    // it points to, and the folder with the store's file last.
    testing_support::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    engine::ManualClock clock{At("2026-12-23 14:05:09")};
    engine::Runtime rt;
};

TEST_F(AttributesTest, FreshInstallReadsTheDefaultsWithoutWriting)
{
    EXPECT_EQ(Attributes::gems(), 10);
    EXPECT_EQ(Attributes::lives(), 3);
    EXPECT_EQ(Attributes::highest_level(), 1);
    EXPECT_EQ(Attributes::GetStars(5), 0);
    EXPECT_EQ(Attributes::selectedPlayer(), 0);
    EXPECT_TRUE(Attributes::GetPlayer(0));
    EXPECT_FALSE(Attributes::GetPlayer(1));
    EXPECT_TRUE(Attributes::soundOn());
    EXPECT_TRUE(Attributes::settingShowInfo());
    EXPECT_EQ(Attributes::diamonMachineTime(), clock.Now());

    // Checked after all the reads above, so a getter that saved its default would leave its key
    // here.
    for (const char* key : {"Diamonds", "Lives", "canPlayLevel", "star_at_level_5", "SelectedPlayer",
                            "PurchasedPlayer0", "PurchasedPlayer1", "SettingSound", "SettingShowInfo", "TargetTime"})
    {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
}

TEST_F(AttributesTest, EveryWriteIsInTheStoreFileAtOnce)
{
    Attributes::gems(4);
    Attributes::lives(2);
    Attributes::highest_level(7);
    Attributes::SetStars(6, 3);
    Attributes::selectedPlayer(2);
    Attributes::PurchasedPlayer(2);
    Attributes::soundOn(false);
    Attributes::settingShowInfo(false);
    Attributes::diamonMachineTime(At("2026-12-23 18:05:09"));

    // Nothing is saved explicitly before this, so each setter must have written its value by
    // itself.
    Reopen();
    EXPECT_EQ(Attributes::gems(), 4);
    EXPECT_EQ(Attributes::lives(), 2);
    EXPECT_EQ(Attributes::highest_level(), 7);
    EXPECT_EQ(Attributes::GetStars(6), 3);
    EXPECT_EQ(Attributes::selectedPlayer(), 2);
    EXPECT_TRUE(Attributes::GetPlayer(2));
    EXPECT_FALSE(Attributes::soundOn());
    EXPECT_FALSE(Attributes::settingShowInfo());
    EXPECT_EQ(Attributes::diamonMachineTime(), At("2026-12-23 18:05:09"));
}

// The setter stores any number as it is. The getter turns a negative one into 0 and writes that 0
// back, so reading can change the store.
TEST_F(AttributesTest, GemsAreWrittenUnclampedAndANegativeCountIsCorrectedOnRead)
{
    Attributes::gems(1000);
    EXPECT_EQ(store->GetInt("Diamonds"), 1000);

    store->SetInt("Diamonds", -4);
    EXPECT_EQ(Attributes::gems(), 0);
    // The -99 is returned only for a missing value, which tells a stored 0 from an absent key.
    EXPECT_EQ(store->GetInt("Diamonds", -99), 0);

    Attributes::gems(-2);
    EXPECT_EQ(store->GetInt("Diamonds"), -2);
    EXPECT_EQ(Attributes::gems(), 0);
    EXPECT_EQ(store->GetInt("Diamonds", -99), 0);
}

// The opposite of gems: the setter limits the count to 0..3 and the getter returns what it finds,
// so the 7 put in directly below comes back as 7.
TEST_F(AttributesTest, LivesAreStoredClampedAndReadAsStored)
{
    struct Case
    {
        int written;
        int stored;
    };
    const Case cases[] = {{5, 3}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {INT_MAX, 3}, {INT_MIN, 0}};
    for (const Case& c : cases)
    {
        Attributes::lives(c.written);
        EXPECT_EQ(store->GetInt("Lives", -99), c.stored) << "written " << c.written;
        EXPECT_EQ(Attributes::lives(), c.stored) << "written " << c.written;
    }
    store->SetInt("Lives", 7);
    EXPECT_EQ(Attributes::lives(), 7);
}

TEST_F(AttributesTest, HighestLevelOnlyRises)
{
    Attributes::highest_level(0);
    EXPECT_FALSE(store->HasKey("canPlayLevel")) << "0 is not above an absent value";

    Attributes::highest_level(5);
    EXPECT_EQ(store->GetInt("canPlayLevel"), 5);
    Attributes::highest_level(3);
    EXPECT_EQ(store->GetInt("canPlayLevel"), 5);
    EXPECT_EQ(Attributes::highest_level(), 5);
    Attributes::highest_level(6);
    EXPECT_EQ(Attributes::highest_level(), 6);

    // Absent counts as 0, not as the default 1 that reading gives.
    store->SetString("canPlayLevel", "not a number");
    // Text under the key reads as 0 here, and 1 > 0, so the write goes through. Against the
    // default of 1 it would be refused and the text would stay.
    Attributes::highest_level(1);
    EXPECT_EQ(store->GetInt("canPlayLevel"), 1);
}

// Reading stops at 90, but the stored number is left alone: 120 reads as 90 and is still 120
// afterwards.
TEST_F(AttributesTest, HighestLevelReadsCappedWithoutChangingTheStore)
{
    struct Case
    {
        int stored;
        int read;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {45, 45}, {90, 90}, {91, 90}, {120, 90}, {INT_MAX, 90}};
    for (const Case& c : cases)
    {
        store->SetInt("canPlayLevel", c.stored);
        EXPECT_EQ(Attributes::highest_level(), c.read) << "stored " << c.stored;
        EXPECT_EQ(store->GetInt("canPlayLevel"), c.stored);
    }
    // Whether a write raises the level is decided against the stored value, not the capped read.
    store->SetInt("canPlayLevel", 120);
    Attributes::highest_level(95);
    // 95 is above the capped read of 90 but below the stored 120. Comparing with the capped read
    // would have lowered the store to 95.
    EXPECT_EQ(store->GetInt("canPlayLevel"), 120);
}

TEST_F(AttributesTest, StarsNeverFallAndUseOneKeyPerLevel)
{
    Attributes::SetStars(4, 2);
    Attributes::SetStars(4, 1);
    EXPECT_EQ(store->GetInt("star_at_level_4"), 2);
    EXPECT_EQ(Attributes::GetStars(4), 2);
    Attributes::SetStars(4, 3);
    EXPECT_EQ(Attributes::GetStars(4), 3);

    // The key for level 12 begins with the key for level 1, so this shows that the two don't mix.
    Attributes::SetStars(12, 1);
    EXPECT_EQ(store->GetInt("star_at_level_12"), 1);
    EXPECT_FALSE(store->HasKey("star_at_level_1"));
    EXPECT_EQ(Attributes::GetStars(1), 0);

    Attributes::SetStars(7, 0);
    EXPECT_FALSE(store->HasKey("star_at_level_7")) << "0 stars is not better than none";
}

// The stored numbers run against intuition: 0 is on and 1 is off. They are part of the save
// format, so swapping them would invert the settings of existing saves.
TEST_F(AttributesTest, FlagsStoreZeroForOnAndOneForOff)
{
    struct Case
    {
        const char* key;
        std::function<void(bool)> write;
        std::function<bool()> read;
    };
    const Case cases[] = {
        {"SettingSound", [](bool on) { Attributes::soundOn(on); }, [] { return Attributes::soundOn(); }},
        {"SettingShowInfo", [](bool on) { Attributes::settingShowInfo(on); },
         [] { return Attributes::settingShowInfo(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        c.write(false);
        EXPECT_EQ(store->GetInt(c.key, -99), 1);
        EXPECT_FALSE(c.read());
        c.write(true);
        EXPECT_EQ(store->GetInt(c.key, -99), 0);
        EXPECT_TRUE(c.read());
        // Only 0 means on.
        store->SetInt(c.key, 2);
        EXPECT_FALSE(c.read());
    }
    // Ties the named constants to the literal numbers checked above.
    EXPECT_EQ(Strings::ON, 0);
    EXPECT_EQ(Strings::OFF, 1);
}

TEST_F(AttributesTest, CharactersAreOwnedOnceBought)
{
    EXPECT_FALSE(Attributes::GetPlayer(2));
    Attributes::PurchasedPlayer(2);
    // 0 marks a character as owned, as with the flags; an absent key or a 1 means not owned.
    EXPECT_EQ(store->GetInt("PurchasedPlayer2", -99), 0);
    EXPECT_TRUE(Attributes::GetPlayer(2));
    EXPECT_FALSE(Attributes::GetPlayer(1));
    EXPECT_FALSE(Attributes::GetPlayer(12)) << "12 is not 1 followed by 2";

    store->SetInt("PurchasedPlayer3", 1);
    EXPECT_FALSE(Attributes::GetPlayer(3));

    // Character 0 is always owned, whatever the store says.
    store->SetInt("PurchasedPlayer0", 1);
    EXPECT_TRUE(Attributes::GetPlayer(0));

    // Character 3 is marked as not owned above, yet it can be selected: the setter doesn't check
    // ownership.
    Attributes::selectedPlayer(3);
    EXPECT_EQ(store->GetInt("SelectedPlayer"), 3);
    EXPECT_EQ(Attributes::selectedPlayer(), 3);
}

// A payment takes one gem whatever the number of lives, and sets the lives instead of adding to
// them: 1 life and a payment for 2 gives 2, not 3. Without a gem, lives and flag stay as they
// were.
TEST_F(AttributesTest, PayLivesSpendsOneGem)
{
    struct Case
    {
        const char* name;
        int gems;
        int lives;
        int ammount;
        int gemsAfter;
        int livesAfter;
        bool paid;
    };
    const Case cases[] = {
        {"one gem, clamped lives", 1, 0, 5, 0, 3, true},
        {"several gems", 4, 1, 2, 3, 2, true},
        {"no gem", 0, 0, 5, 0, 0, false},
        {"negative gems read as none", -3, 1, 3, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Otherwise the flag set by a paying case would still be true in the cases that don't pay.
        GameManager::isPaidLives = false;
        store->SetInt("Diamonds", c.gems);
        store->SetInt("Lives", c.lives);
        Attributes::PayLives(c.ammount);
        EXPECT_EQ(store->GetInt("Diamonds", -99), c.gemsAfter);
        EXPECT_EQ(store->GetInt("Lives", -99), c.livesAfter);
        EXPECT_EQ(GameManager::isPaidLives, c.paid);
    }
}

TEST_F(AttributesTest, GemMachineTimeIsStoredAsTextAndAbsentReadsAsNow)
{
    EXPECT_EQ(Attributes::diamonMachineTime(), At("2026-12-23 14:05:09"));
    clock.Advance(90);
    // 90 seconds after 14:05:09. An absent time follows the clock on each read and is never stored
    // by reading.
    EXPECT_EQ(Attributes::diamonMachineTime(), At("2026-12-23 14:06:39"));
    EXPECT_FALSE(store->HasKey("TargetTime"));

    Attributes::diamonMachineTime(clock.Now().AddHours(4));
    EXPECT_EQ(store->GetString("TargetTime"), "2026-12-23 18:06:39");
    clock.Advance(3600);
    // Once stored, the time stands still: the clock has moved on an hour and the answer is the
    // same.
    EXPECT_EQ(Attributes::diamonMachineTime(), At("2026-12-23 18:06:39"));
}

TEST_F(AttributesTest, UnreadableGemMachineTimeReadsAsNow)
{
    // Covers plain words, an empty text, a missing time, a month 13, a 30 February and trailing
    // text after a valid time.
    const char* texts[] = {
        "soon", "", "2026-12-23", "2026-13-23 14:05:09", "2026-02-30 10:00:00", "2026-12-23 14:05:09 and more"};
    testing_support::LogCapture log;
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        store->SetString("TargetTime", text);
        // Each new text must bring its own single report, so the lines of the previous one are
        // dropped.
        log.Clear();
        EXPECT_EQ(Attributes::diamonMachineTime(), clock.Now());
        clock.Advance(1);
        // The second read comes a second later and still equals the clock, so the fallback isn't
        // frozen at the first read.
        EXPECT_EQ(Attributes::diamonMachineTime(), clock.Now());
        // Read every frame by the menu: reported once, not on every read.
        EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains("TargetTime")) << log.Dump();
        EXPECT_EQ(store->GetString("TargetTime"), text) << "a read does not repair the text";
    }
    // A number where text is expected also falls back to the current time.
    store->SetInt("TargetTime", 5);
    EXPECT_EQ(Attributes::diamonMachineTime(), clock.Now());
}

TEST_F(AttributesTest, WithoutAStoreTheGameKeepsWorkingInMemory)
{
    testing_support::LogCapture log;
    rt.services().Set<KeyValueStore>(nullptr);
    Attributes::lives(1);
    EXPECT_EQ(Attributes::lives(), 1);
    Attributes::PurchasedPlayer(4);
    EXPECT_TRUE(Attributes::GetPlayer(4));
    // Four calls without a store, but one warning for the whole lapse.
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines()[0].level, engine::Log::Level::WARNING);

    // Back on the real store nothing of that was written to it; a new lapse is reported again.
    rt.services().Set<KeyValueStore>(store.get());
    EXPECT_FALSE(store->HasKey("Lives"));
    EXPECT_FALSE(Attributes::GetPlayer(4));
    rt.services().Set<KeyValueStore>(nullptr);
    // The life count set during the first lapse is still there: the values in memory outlast the
    // return to the real store.
    EXPECT_EQ(Attributes::lives(), 1);
    EXPECT_EQ(log.lines().size(), 2u) << log.Dump();
}

} // namespace
} // namespace game

/*
 * Reads and writes the player's stored values through Store(), which looks the key-value store up
 * on each call, so a newly set store is used from the next read or write on. Getters supply a
 * default for a missing key and some also bound the result; a few setters clamp or compare before
 * they write. PayLives changes two values as one by running the ordinary getters and setters
 * inside Atomically.
 */
#include "game/state/attributes.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/state/strings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace game
{
namespace
{

// The store of the run in progress, or a process-wide in-memory stand-in while none is set (before boot, in tools), so
// the game keeps working; the lapse is reported once each time it starts.
engine::KeyValueStore& Store()
{
    static bool usingStandIn = false;
    if (engine::KeyValueStore* store = engine::CurrentService<engine::KeyValueStore>())
    {
        usingStandIn = false;
        return *store;
    }
    // Made on the first call without a store and kept until the process ends, so values written in
    // one lapse are still there in the next. Nothing here copies them into a real store.
    static std::unique_ptr<engine::KeyValueStore> standIn = engine::KeyValueStore::OpenInMemory();
    if (!usingStandIn)
    {
        usingStandIn = true;
        engine::Log::Warning("No key-value store is set; progress is kept in memory only");
    }
    return *standIn;
}

std::string NumberedKey(const char* prefix, int number)
{
    return prefix + std::to_string(number);
}

bool ReadFlag(const char* key)
{
    // A stored number other than ON reads as off, not just OFF.
    return Store().GetInt(key, Strings::ON) == Strings::ON;
}

void WriteFlag(const char* key, bool on)
{
    Store().SetInt(key, on ? Strings::ON : Strings::OFF);
}

} // namespace

int Attributes::gems()
{
    int value = Store().GetInt(Strings::DIAMONDS, DEFAULT_DIAMONDS);
    if (value < 0)
    {
        Store().SetInt(Strings::DIAMONDS, 0);
        return 0;
    }
    return value;
}

void Attributes::gems(int value)
{
    // Written as given: a negative value stays in the store until the next gems() read sets it to
    // 0.
    Store().SetInt(Strings::DIAMONDS, value);
}

int Attributes::lives()
{
    return Store().GetInt(Strings::LIVES, DEFAULT_LIVES);
}

void Attributes::lives(int value)
{
    // DEFAULT_LIVES is also the most lives a player can hold.
    Store().SetInt(Strings::LIVES, std::clamp(value, 0, DEFAULT_LIVES));
}

int Attributes::highest_level()
{
    // The cap applies to the returned value only; a larger stored number stays as it is for
    // storedHighestLevel().
    return std::min(Store().GetInt(Strings::CURRENT_LEVEL, START_LEVEL), LevelManager::maxLevel);
}

void Attributes::highest_level(int value)
{
    // An absent key counts as 0 here, so writing 1 to an empty store creates the key. With 5
    // stored, 3 is ignored and 6 is written.
    if (storedHighestLevel() < value)
    {
        Store().SetInt(Strings::CURRENT_LEVEL, value);
    }
}

void Attributes::SetHighestLevelExactly(int value)
{
    Store().SetInt(Strings::CURRENT_LEVEL, value);
}

int Attributes::storedHighestLevel()
{
    return Store().GetInt(Strings::CURRENT_LEVEL, 0);
}

engine::LocalDateTime Attributes::diamonMachineTime()
{
    engine::KeyValueStore& store = Store();
    if (store.HasKey(Strings::TARGET_TIME))
    {
        std::string text = store.GetString(Strings::TARGET_TIME);
        if (std::optional<engine::LocalDateTime> value = engine::LocalDateTime::Parse(text))
        {
            return *value;
        }
        // Read every frame by the gem machine: report each unreadable text once, not every read.
        static std::optional<std::string> reported;
        // An empty optional differs from every string, so the first unreadable text is reported
        // even if it is empty.
        if (reported != text)
        {
            reported = text;
            engine::Log::Warning(std::string("Stored \"") + Strings::TARGET_TIME + "\" is not a date and time (\"" +
                                 text + "\"); reading it as now");
        }
    }
    if (const engine::Clock* clock = engine::CurrentService<engine::Clock>())
    {
        return clock->Now();
    }
    return engine::SystemClock().Now();
}

void Attributes::diamonMachineTime(const engine::LocalDateTime& value)
{
    Store().SetString(Strings::TARGET_TIME, value.ToString());
}

bool Attributes::settingShowInfo()
{
    return ReadFlag(Strings::SETTING_SHOW_INFO);
}

void Attributes::settingShowInfo(bool value)
{
    WriteFlag(Strings::SETTING_SHOW_INFO, value);
}

bool Attributes::soundOn()
{
    return ReadFlag(Strings::SETTING_SOUNDS);
}

void Attributes::soundOn(bool value)
{
    WriteFlag(Strings::SETTING_SOUNDS, value);
}

int Attributes::selectedPlayer()
{
    return Store().GetInt(Strings::SELECTED_PLAYER, 0);
}

void Attributes::selectedPlayer(int value)
{
    Store().SetInt(Strings::SELECTED_PLAYER, value);
}

int Attributes::GetStars(int level)
{
    return Store().GetInt(NumberedKey(Strings::STARS_LEVEL, level), 0);
}

void Attributes::SetStars(int level, int stars)
{
    // Strictly greater, so an equal result causes no write: with 2 stored, 3 is written but 2 is
    // not.
    if (stars > GetStars(level))
    {
        Store().SetInt(NumberedKey(Strings::STARS_LEVEL, level), stars);
    }
}

bool Attributes::GetPlayer(int id)
{
    if (id == 0)
    {
        return true;
    }
    // The default is OFF, unlike in ReadFlag: a missing purchase key has to read as not owned.
    return Store().GetInt(NumberedKey(Strings::PURCHASED_PLAYER, id), Strings::OFF) == Strings::ON;
}

void Attributes::PurchasedPlayer(int id)
{
    Store().SetInt(NumberedKey(Strings::PURCHASED_PLAYER, id), Strings::ON);
}

void Attributes::PayLives(int ammount)
{
    bool paid = false;
    bool kept = Atomically([&] {
        // Reset on each run, because the change may run twice: a first run that took a gem must
        // not leave this true if the second finds none.
        paid = false;
        int owned = gems();
        if (owned < 1)
        {
            return;
        }
        gems(owned - 1);
        lives(ammount);
        paid = true;
    });
    // A kept change alone does not prove payment, since the early return without a gem writes
    // nothing. The mark is set out here because undoing the store's writes would not undo it.
    if (kept && paid)
    {
        GameManager::isPaidLives = true;
    }
}

bool Attributes::Atomically(const std::function<void()>& change)
{
    return Store().Atomically(change);
}

} // namespace game

#pragma once
// The player's lasting progress and settings: gems, lives, the highest playable level, stars per level, owned
// and selected characters, the gem machine's time and the sound and info settings.
//
// Every read goes to the run's engine::KeyValueStore service and every write goes straight through to it; there is no
// cache and no save step. A missing key reads as its default. Each value is a getter and setter pair under the
// same name: Attributes::gems() reads, Attributes::gems(5) writes.
#include "engine/store/clock.h"

#include <functional>

namespace game
{

class Attributes
{
  public:
    // Gems owned. A negative stored count reads as 0 and is corrected in the store.
    static int gems();
    static void gems(int value);

    // Lives left; written clamped to 0..3, read as stored.
    static int lives();
    static void lives(int value);

    // Highest level the player may play, read capped at the number of levels. Writing only ever raises it.
    static int highest_level();
    static void highest_level(int value);
    // Writes the highest level as given, also lower (the editor's developer field).
    static void SetHighestLevelExactly(int value);
    // The same key as stored, uncapped, 0 when absent: the map pages by it, and
    // its value past the last level (91) says that every level is done.
    static int storedHighestLevel();

    // When the gem machine is full; absent or unreadable text reads as the current time of the run's
    // engine::Clock service.
    static engine::LocalDateTime diamonMachineTime();
    static void diamonMachineTime(const engine::LocalDateTime& value);

    // Whether the information dialog is shown after lives were paid with a gem.
    static bool settingShowInfo();
    static void settingShowInfo(bool value);

    // Sound on or off for music and every effect.
    static bool soundOn();
    static void soundOn(bool value);

    // Id of the played character: 0 the scene's own, N >= 1 the N-th extra character.
    static int selectedPlayer();
    static void selectedPlayer(int value);

    // Best stars (0..3) on a level; SetStars keeps the better of the stored and the given value.
    static int GetStars(int level);
    static void SetStars(int level, int stars);

    // Whether character id is owned; character 0 always is.
    static bool GetPlayer(int id);
    static void PurchasedPlayer(int id);

    // Buys lives for one gem: with at least one gem, marks the play as paid, takes the gem and sets lives to
    // ammount (clamped like any lives write). Without a gem nothing changes. The gem and the lives change
    // together or not at all.
    static void PayLives(int ammount);

    // Runs `change` as one store transaction: every value it writes is kept, or none is (a kill or a full disk
    // in the middle leaves them all as they were). Every game action that changes more than one value goes
    // through it: paying for lives, the outcome of a play, a purchase in the shop. `change` may run a second
    // time (see engine::KeyValueStore::Atomically), so it holds only reads and writes of stored values. Returns
    // whether the change was kept.
    //
    //   Attributes::Atomically([&] { Attributes::gems(Attributes::gems() - price); Attributes::PurchasedPlayer(id); });
    static bool Atomically(const std::function<void()>& change);

  private:
    static constexpr int DEFAULT_DIAMONDS = 10;
    static constexpr int START_LEVEL = 1;
    static constexpr int DEFAULT_LIVES = 3;
};

} // namespace game

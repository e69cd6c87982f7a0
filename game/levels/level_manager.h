#pragma once
// Fills the play scene with the level to be played, and holds the level
// progression of the whole run: which level is played, which record the
// play scene loads, which door the map opens next. Its statics start a
// level from anywhere and format level numbers for display.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/levels/level_data.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine
{
class SpriteRenderer;
}

namespace game
{

class AssetLevelData;
class Item;

class LevelManager : public engine::Behaviour
{
  public:
    static inline int level = 0;
    static inline std::optional<LevelData> data;
    static inline int unlockLevel = -1;
    // The record came from the level editor (a play-test): the play scene
    // offers the way back, and the play touches none of the player's
    // progress (stars, highest level, lives, gems).
    static inline bool isPlayTest = false;
    // The lives of the play-test in progress, in place of the player's.
    static constexpr int PLAY_TEST_LIVES = 3;
    static inline int playTestLives = PLAY_TEST_LIVES;
    static constexpr int maxLevel = 90;
    static inline LevelManager* instance = nullptr;

    // Scene configuration: shows the level's background picture.
    engine::Ref<engine::SpriteRenderer> background;

    static void PlayLevel(int level, const std::function<void()>& fallback = nullptr);
    // Play-tests a record of the editor: full test lives, and "GamePlay" loads it.
    static void PlayTest(std::optional<LevelData> record);
    static bool IsShowUnlockNewLevel();
    static void UnlockLevel(int level);
    static std::string LevelToString(int level);
    // A level's place within its set of 30: 1 to 30 (level 30 and level 60 are both 30).
    static int LevelInSet(int level);

    void Load(const std::optional<LevelData>& data);
    // Makes each entry's template at its own place and hands its item to
    // `place`, in order. An entry that cannot be placed (beyond the level
    // limits, no such template, a template with no item) is skipped with one
    // log line. The play scene and the editor both build a record so.
    static void InstantiateItems(const LevelData& record,
                                 const std::function<void(Item&, const LevelObjectData&)>& place);
    void Load(AssetLevelData* data);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Back to the values of a fresh start of the application.
    static void ResetStatics();

  private:
    static constexpr std::array<int, 16> finalLevels = {10, 20, 24, 29, 30, 40, 50, 54, 59, 60, 70, 75, 80, 85, 89, 90};
    void Clear();
};

} // namespace game

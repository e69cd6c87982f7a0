// The map of levels as a player meets it: which doors stand open, rooms of
// chests that slide out and come back, chests that start their levels (or
// do nothing without lives and gems), the unlock sequence after a group's
// last level, a door whose levels are still to come, and the ending after
// level 90.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/render/screen.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/large_chest.h"
#include "game/ui/map_selector.h"
#include "game/ui/pyramid_door.h"
#include "game/ui/room_controller.h"
#include "game/ui/room_slide.h"
#include "game/ui/scroll_controller.h"
#include "game/ui/small_chest.h"
#include "game/ui/toast.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using game::Attributes;
using game::LevelManager;
using game::MapSelector;
using game::PyramidDoor;
using testing_support::AppHarness;
using testing_support::PlayScene;

// Serves both as the scene to load and as the name compared with the active scene.
constexpr const char* MAP = "MapSelector";

// Tests set the progress, purse and pending unlock first and call Open after that, since the
// doors, chests and unlock sequence are checked against the state the map was opened with.
class MapTest : public ::testing::Test
{
  protected:
    engine::KeyValueStore& store()
    {
        return h.app().store();
    }
    // Stores the highest level that may be played, so the levels below it count as finished: 14
    // means 13 are done and 14 is open, and 91 means that level 90 is completed.
    void Reached(int canPlayLevel)
    {
        store().SetInt(game::Strings::CURRENT_LEVEL, canPlayLevel);
    }
    // Loads the map and runs its first frame.
    void Open()
    {
        h.LoadScene(MAP);
        h.Step();
    }
    std::string scene()
    {
        return h.runtime().scenes().activeSceneName();
    }
    MapSelector& map()
    {
        // Dereferenced unchecked, so a map must be loaded. Call it again after every load instead
        // of keeping the reference, as each load brings a new map.
        return *MapSelector::instance;
    }
    // Finds a door by the level that opens it, which is also the first level behind it: 11 for the
    // room of levels 11 to 20.
    PyramidDoor& Door(int activeValue)
    {
        for (PyramidDoor* d : h.runtime().FindAll<PyramidDoor>())
        {
            if (d->activeValue == activeValue)
            {
                return *d;
            }
        }
        // ASSERT macros work only in functions returning void, so the failure is recorded here and
        // some door is returned to keep the reference valid.
        ADD_FAILURE() << "no door for level " << activeValue;
        return *h.runtime().FindAll<PyramidDoor>().front();
    }
    bool ShownClosed(PyramidDoor& door)
    {
        // Closed means that the slab and its border are both showing. If either is hidden, the
        // door does not count as closed.
        return door.door->activeSelf() && door.border->activeSelf();
    }
    // A control of the map's own canvas.
    GameObject& MapWidget(const std::string& name)
    {
        // Searches from the parent of the scroll controller, which holds the map's own controls,
        // so that a control inside a room is not meant here.
        return Widget(map().scrollController->transform().parent()->gameObject(), name);
    }
    // Shows the page the door is on, then clicks it as a player taps it.
    void Tap(PyramidDoor& door)
    {
        // Pages run from 0 at the bottom to 3 at the summit and the scroll position from 0 to 1,
        // so page 1 stands at 1/3 and page 3 at 1. The position is set directly, without a glide,
        // so the click can follow at once.
        map().scrollController->scrollRect->SetVerticalNormalizedPosition(
            static_cast<float>(game::ScrollController::PageOf(door.activeValue)) / 3.0f);
        Click(*AppHarness::FindWidget(door.gameObject(), "Pyramid"));
    }
    // Pass 0 or 1 frames when the test goes on to wait for a scene change, so that the change is
    // not used up here.
    void Click(GameObject& widget, int frames = 3)
    {
        h.ClickWidget(widget);
        h.Step(frames);
    }
    GameObject& Widget(const GameObject& root, const std::string& name)
    {
        GameObject* w = AppHarness::FindWidget(root, name);
        EXPECT_NE(w, nullptr) << name;
        // Returns the root when nothing is found, so a failed lookup is reported by name and the
        // test goes on with a valid reference.
        return w ? *w : const_cast<GameObject&>(root);
    }
    // Taps a door and waits for its room to stand in place.
    game::RoomController& OpenRoom(PyramidDoor& door)
    {
        Tap(door);
        // Read after the tap, because the room is made by the door's first opening. Use this for
        // open doors only: a shut door makes no room, and the pointer is dereferenced below.
        game::RoomController* room = door.roomController.get();
        EXPECT_NE(room, nullptr) << "door " << door.activeValue;
        // Time for the slide to finish; a tap on a chest that is still moving could miss it.
        h.Step(30);
        return *room;
    }
    game::LargeChest& Chest(game::RoomController& room, int level)
    {
        // The chest's root carries the level in its name, as in Chest14, while the picture inside
        // it is plain Chest.
        return *Widget(room.gameObject(), "Chest" + std::to_string(level)).GetComponent<game::LargeChest>();
    }
    std::vector<std::string> StarPictures(const game::LargeChest& chest)
    {
        std::vector<std::string> out;
        for (const auto& s : chest.stars)
        {
            out.push_back(s->sprite);
        }
        return out;
    }
    // Clicks the chest's picture: the button of a chest is its parent's.
    void TapChest(game::LargeChest& chest)
    {
        Click(Widget(chest.gameObject(), "Chest"));
    }
    bool StepUntilSceneChange(int frames)
    {
        return h.StepUntilSceneChange(frames);
    }
    engine::HeadlessAudioBackend& audio()
    {
        return *engine::HeadlessAudioBackend::Of(h.runtime());
    }
    int DoorSoundCalls(engine::HeadlessAudioBackend::Call::Kind kind)
    {
        // Counts calls on the door's own source, so button clicks and the map's music do not
        // disturb the numbers.
        return audio().Count(kind, map().sfx.get());
    }

    AppHarness h;
    // Needs the harness to exist first, so the order of these two members matters.
    PlayScene play{h};
};

using Kind = engine::HeadlessAudioBackend::Call::Kind;
const std::vector<std::string> NO_STARS{"UI/StarEmpty", "UI/StarEmpty", "UI/StarEmpty"};

// Nothing is stored beforehand, so this also fixes the defaults: level 1 may be played and no
// stars are earned.
TEST_F(MapTest, ANewPlayerFindsOnlyTheFirstDoorOpenAndEveryLaterChestLocked)
{
    Open();
    EXPECT_EQ(h.analytics().reports.size(), 1u);
    EXPECT_EQ(h.analytics().reports.at(0).kind, "screen");
    EXPECT_EQ(h.analytics().reports.at(0).nameOrCategory, "MapSelector");

    auto doors = h.runtime().FindAll<PyramidDoor>();
    // One door for level 1 and one for each of the 16 unlocks listed in the test of every unlock
    // below.
    EXPECT_EQ(doors.size(), 17u);
    for (PyramidDoor* d : doors)
    {
        const bool first = d->activeValue == 1;
        EXPECT_EQ(d->isActive, first) << d->activeValue;
        EXPECT_EQ(ShownClosed(*d), !first) << d->activeValue;
    }
    auto markers = h.runtime().FindAll<game::SmallChest>();
    EXPECT_EQ(markers.size(), 90u);
    for (game::SmallChest* c : markers)
    {
        EXPECT_EQ(c->gameObject().GetComponent<engine::UiImage>()->sprite,
                  c->level == 1 ? "Map/ChestSmall" : "Map/ChestLocked")
            << c->level;
    }

    // Tap instead of OpenRoom, which would report a failure for a door without a room.
    Tap(Door(11));
    EXPECT_TRUE(h.runtime().FindAll<game::RoomController>().empty()) << "a shut door opens nothing";
    game::RoomController& room = OpenRoom(Door(1));
    EXPECT_TRUE(Chest(room, 1).button->interactable());
    for (int level = 2; level <= 10; ++level)
    {
        game::LargeChest& chest = Chest(room, level);
        EXPECT_FALSE(chest.button->interactable()) << level;
        EXPECT_EQ(StarPictures(chest), NO_STARS) << level;
    }
    TapChest(Chest(room, 2));
    EXPECT_FALSE(h.runtime().scenes().HasPending()) << "a locked chest starts nothing";

    // The room gets its 30 frames to slide away before the map's own back button is pressed.
    Click(Widget(room.gameObject(), "Close"), 30);
    Click(MapWidget("BackButton"));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MapTest, TheMenusSoundSwitchMutesTheDoorAndTheMusicAndPersists)
{
    // Set before the map opens, so the two checks below show that the map takes over the stored
    // choice by itself.
    Attributes::soundOn(false);
    Open();
    EXPECT_TRUE(map().sfx->mute());
    EXPECT_TRUE(map().music->mute());
    h.Step(60); // the menu, set open in the scene, has folded away
    // Forty frames let the panel unfold, as the rectangles are measured next and must be at rest.
    Click(MapWidget("MenuButton"), 40);
    GameObject& sound = MapWidget("SoundButton");
    // Side by side in the open panel, and clear of the button that closes it.
    auto rect = [&](const std::string& name) {
        return MapWidget(name).GetComponent<engine::RectTransform>()->screenRect();
    };
    const engine::RectF s = rect("SoundButton"), home = rect("HomeButton"), close = rect("MenuButton");
    // From left to right: sound, home, then the button that closes the panel. Touching edges are
    // allowed, overlap is not.
    EXPECT_LE(s.x + s.width, home.x);
    EXPECT_LE(home.x + home.width, close.x);
    EXPECT_EQ(sound.GetComponent<engine::UiImage>()->sprite, "UI/ButtonSoundOff");
    Click(sound);
    EXPECT_TRUE(Attributes::soundOn());
    EXPECT_FALSE(map().sfx->mute());
    EXPECT_FALSE(map().music->mute());
    EXPECT_EQ(sound.GetComponent<engine::UiImage>()->sprite, "UI/ButtonSoundOn");
    Click(MapWidget("HomeButton"));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MapTest, AnOpenDoorSlidesOutItsRoomAndASecondTapReusesIt)
{
    // Level 25 lies beyond the whole room of 11 to 20, so the door is open and its chests count as
    // finished.
    Reached(25);
    Attributes::SetStars(11, 3);
    Attributes::SetStars(12, 2);
    Open();
    PyramidDoor& door = Door(11);
    EXPECT_TRUE(door.isActive);
    EXPECT_FALSE(ShownClosed(door)) << "its entrance stands open";

    game::RoomController& room = OpenRoom(door);
    EXPECT_TRUE(room.isShown());
    EXPECT_TRUE(room.animator->GetBool(game::RoomController::SLIDE_OUT));
    EXPECT_FLOAT_EQ(room.gameObject().GetComponent<game::RoomSlide>()->shown(), 1.0f);
    EXPECT_EQ(StarPictures(Chest(room, 11)),
              (std::vector<std::string>{"UI/StarFilled", "UI/StarFilled", "UI/StarFilled"}));
    EXPECT_EQ(StarPictures(Chest(room, 12)),
              (std::vector<std::string>{"UI/StarFilled", "UI/StarFilled", "UI/StarEmpty"}));

    // Two frames are enough for the animator to get the order to close, but not for the slide to
    // end. The room must still be active then, or it would vanish instead of sliding.
    Click(Widget(room.gameObject(), "Close"), 2);
    EXPECT_TRUE(room.isShown()) << "it slides away first";
    EXPECT_FALSE(room.animator->GetBool(game::RoomController::SLIDE_OUT));
    h.Step(30);
    EXPECT_FALSE(room.isShown());

    game::RoomController& again = OpenRoom(door);
    // The same object as before, and one room in the whole scene: opening again shows the room
    // kept by the door and does not build a second.
    EXPECT_EQ(&again, &room);
    EXPECT_EQ(h.runtime().FindAll<game::RoomController>().size(), 1u);
    EXPECT_TRUE(again.isShown());
    // A tap beside the panel closes it too.
    auto& input = engine::ScriptedInput::Of(h.runtime());
    // The press and the release are scripted for two successive frames, near the left edge where
    // the panel does not reach.
    input.MouseDown({30.0f, 700.0f}, engine::Time::frameCount());
    input.MouseUp({30.0f, 700.0f}, engine::Time::frameCount() + 1);
    h.Step(30);
    EXPECT_FALSE(room.isShown());
}

TEST_F(MapTest, AChestShowsItsPlaceInItsSetOfThirty)
{
    // Opens every door used in the cases below, the last of which, 60, has to be below or at this
    // level.
    Reached(61);
    Open();
    struct Case
    {
        int door;
        int level;
        const char* text;
    };
    // The number starts again after each thirty levels and is padded to two digits: 31 is the
    // first of the second set and reads 01, while 60 closes that set and reads 30.
    for (const Case c :
         {Case{30, 30, "30"}, Case{31, 31, "01"}, Case{60, 60, "30"}, Case{55, 59, "29"}, Case{1, 5, "05"}})
    {
        game::RoomController& room = OpenRoom(Door(c.door));
        EXPECT_EQ(Chest(room, c.level).levelText->text, c.text) << c.level;
        // Closed and given time to slide away, so that this room does not cover the next door to
        // be tapped.
        room.Close();
        h.Step(30);
    }
}

TEST_F(MapTest, AReachedButUnfinishedChestShowsNoStarsAndStartsItsLevel)
{
    // A star on level 11 but none on 14 separates a chest that is finished from one that is merely
    // reached.
    Reached(14);
    Attributes::SetStars(11, 1);
    Open();
    game::RoomController& room = OpenRoom(Door(11));
    game::LargeChest& chest = Chest(room, 14);
    EXPECT_EQ(StarPictures(chest), NO_STARS);
    EXPECT_TRUE(chest.button->interactable());
    EXPECT_FALSE(Chest(room, 15).button->interactable());
    TapChest(chest);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(LevelManager::level, 14);
}

// What the player owns when tapping a chest, and whether the level may start. Unlike Play in the
// main menu, a life without a gem is enough here.
struct Purse
{
    const char* name;
    int lives;
    int gems;
    bool starts;
};

class ChestPurseTest : public MapTest, public ::testing::WithParamInterface<Purse>
{
};

TEST_P(ChestPurseTest, AChestStartsItsLevelOnlyWithALifeOrAGem)
{
    const Purse& c = GetParam();
    // Level 3 lies well below this, so the chest is unlocked and only the purse can stop it.
    Reached(5);
    Attributes::lives(c.lives);
    Attributes::gems(c.gems);
    Open();
    game::RoomController& room = OpenRoom(Door(1));
    TapChest(Chest(room, 3));
    // The tap already ran a few frames, so the load may be waiting or may be done; either one
    // counts as a start.
    EXPECT_EQ(h.runtime().scenes().HasPending() || scene() == "GamePlay", c.starts);
    if (!c.starts)
    {
        EXPECT_EQ(scene(), MAP);
        EXPECT_EQ(Attributes::lives(), c.lives);
        EXPECT_EQ(Attributes::gems(), c.gems);
        // Still the initial value, so the chest turned the tap down before any level was chosen.
        EXPECT_EQ(LevelManager::level, 0) << "not even asked";
    }
}

INSTANTIATE_TEST_SUITE_P(Purses, ChestPurseTest,
                         ::testing::Values(Purse{"NoLivesNoGemsDoesNothing", 0, 0, false},
                                           Purse{"AGemBuysTheLives", 0, 1, true}, Purse{"ALifeIsEnough", 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapTest, SmallChestsShowTheStarsEarnedOrALockedChest)
{
    Reached(4);
    Attributes::SetStars(3, 2);
    Open();
    auto marker = [&](int level) -> game::SmallChest& {
        for (game::SmallChest* c : h.runtime().FindAll<game::SmallChest>())
        {
            if (c->level == level)
            {
                return *c;
            }
        }
        // The lambda must return a reference, so a missing marker ends the test with an exception,
        // which GoogleTest reports as a failure.
        throw std::runtime_error("no small chest");
    };
    // The small chests show stars by switching objects on and off, whereas the large ones swap
    // pictures, so here the active flags are read.
    auto shown = [](const game::SmallChest& c) {
        std::vector<bool> out;
        for (const auto& s : c.stars)
        {
            out.push_back(s->gameObject().activeSelf());
        }
        return out;
    };
    EXPECT_EQ(shown(marker(3)), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(shown(marker(4)), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(marker(4).gameObject().GetComponent<engine::UiImage>()->sprite, "Map/ChestSmall");
    EXPECT_EQ(marker(5).gameObject().GetComponent<engine::UiImage>()->sprite, "Map/ChestLocked");
}

// Plays the whole chain from the end of level 10: the result's Next button, the map, the glide,
// the door's animation and the start of level 11. Each stage is checked before the next can begin.
TEST_F(MapTest, FinishingLevelTenForTheFirstTimeUnlocksDoorElevenAndStartsLevelEleven)
{
    Reached(10);
    // Last seen on page 1 (shown as stored, beyond the farthest page): the map glides down to page 0.
    store().SetInt(game::Strings::MAP_POSITION, 1);
    LevelManager::PlayLevel(10);
    // The level's scene must be there before its manager can be asked to finish it.
    ASSERT_TRUE(StepUntilSceneChange(3));
    h.Step();
    play.gm().FinishLevel(true); // as the treasure's animation ends it
    h.Step(20);
    // No frames here, so the change to the map is left for the wait on the next line.
    Click(Widget(play.hud().gameObject(), "Next"), 0);
    ASSERT_TRUE(StepUntilSceneChange(3));
    ASSERT_EQ(scene(), MAP);
    h.Step();
    EXPECT_EQ(LevelManager::unlockLevel, -1) << "consumed by the door";

    PyramidDoor& door = Door(11);
    engine::Animator& unlock = *door.gameObject().GetComponent<engine::Animator>();
    engine::ScrollView& view = *map().scrollController->scrollRect.get();
    EXPECT_TRUE(map().isUnlocking);
    EXPECT_FALSE(door.isActive);
    EXPECT_TRUE(ShownClosed(door));
    EXPECT_FALSE(unlock.enabled()) << "not before the glide ends";
    // Page 1 stands at 1/3, so a value above 0.3 shows that the glide has hardly begun and did not
    // jump to its end.
    EXPECT_GT(view.verticalNormalizedPosition(), 0.3f);

    // Until the level starts, back and every door are refused.
    const int loads = h.runtime().scenes().loadCount();
    Click(MapWidget("BackButton"), 1);
    // The door's animator is switched on when the glide has arrived, which makes it the signal to
    // wait for.
    ASSERT_TRUE(h.StepUntil([&] { return unlock.enabled(); }, 120));
    EXPECT_EQ(view.verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(store().GetInt(game::Strings::MAP_POSITION, -1), 0);
    // Clicked directly and not with Tap, which would set the scroll position and disturb the view
    // during the unlock.
    Click(*AppHarness::FindWidget(Door(1).gameObject(), "Pyramid"), 1);
    Click(*AppHarness::FindWidget(door.gameObject(), "Pyramid"), 1);
    Click(MapWidget("BackButton"), 1);
    EXPECT_TRUE(h.runtime().FindAll<game::RoomController>().empty());
    EXPECT_EQ(h.runtime().scenes().loadCount(), loads);
    EXPECT_FALSE(h.runtime().scenes().HasPending());

    // The slab shakes, unlocks and rises, with the door sound, and the level starts.
    auto* slab = door.door->GetComponent<engine::UiImage>();
    // Records a picture number when it differs from the last one, so a picture held for many
    // frames gives a single entry.
    std::vector<int> frames;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Has to come first: once the level has loaded, the slab belongs to a destroyed scene
            // and must not be read.
            if (h.runtime().scenes().loadCount() > loads)
            {
                return true; // the map and its slab are gone
            }
            if (frames.empty() || frames.back() != slab->frame)
            {
                frames.push_back(slab->frame);
            }
            return false;
        },
        240));
    EXPECT_GE(frames.size(), 5u) << "shake, unlock, rise, open";
    EXPECT_EQ(frames.back(), 5) << "it ends open";
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(LevelManager::level, 11);
    // Exactly one load, so neither the refused presses nor the end of the animation started a
    // second one.
    EXPECT_EQ(h.runtime().scenes().loadCount(), loads + 1);
}

class DoorSoundTest : public MapTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DoorSoundTest, TheUnlockPlaysTheDoorSoundFromItsStartAndStopsItOnlyWithSoundOn)
{
    const bool soundOn = GetParam();
    Attributes::soundOn(soundOn);
    Reached(11);
    // Asks for the unlock directly, as the end of level 10 would, without playing the level.
    LevelManager::unlockLevel = 11;
    Open();
    engine::AudioSource* sfx = map().sfx.get();
    int played = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The checks run in the frame where the count goes up. Later the sound would have
            // moved on, and its position could no longer show that it began at the start.
            if (DoorSoundCalls(Kind::PLAY) > played)
            {
                played = DoorSoundCalls(Kind::PLAY);
                EXPECT_EQ(audio().OwnClip(*sfx), "sound/pyramid_door");
                EXPECT_TRUE(audio().IsAudible(*sfx));
                EXPECT_LT(sfx->time(), 0.05);
            }
            // The wait ends at the first stop on this source. It is asserted for both parameters,
            // so the silent run must reach a stop as well.
            return DoorSoundCalls(Kind::STOP) > 0;
        },
        200));
    EXPECT_EQ(played, soundOn ? 1 : 0);
    EXPECT_TRUE(map().isUnlocking) << "stopped just before the level starts";
}

INSTANTIATE_TEST_SUITE_P(Sound, DoorSoundTest, ::testing::Bool());

// Every level whose completion sends the player to the map has a door after
// it, on the page the map then glides to, and that door plays its unlock.
TEST_F(MapTest, EveryUnlockTheLevelEndCanAskForHasItsDoorOnThePageTheMapGlidesTo)
{
    // Filled by asking the level manager about each level in turn instead of listing doors by
    // hand, then compared with the expected list.
    std::vector<int> requests;
    for (int level = 1; level <= LevelManager::maxLevel; ++level)
    {
        LevelManager::level = level;
        // The state right after a first completion: the finished level is the current one and the
        // next has just become playable.
        Reached(level + 1);
        if (LevelManager::IsShowUnlockNewLevel())
        {
            requests.push_back(level + 1);
        }
    }
    // Change this list together with the groups of levels. It is an assertion because the loop
    // below loads a map and looks for a door for each entry.
    ASSERT_EQ(requests, (std::vector<int>{11, 21, 25, 30, 31, 41, 51, 55, 60, 61, 71, 76, 81, 86, 90, 91}));
    for (int request : requests)
    {
        store().SetInt(game::Strings::CURRENT_LEVEL, request);
        LevelManager::unlockLevel = request;
        Open();
        EXPECT_EQ(LevelManager::unlockLevel, -1) << request;
        PyramidDoor& door = Door(request);
        engine::Animator& unlock = *door.gameObject().GetComponent<engine::Animator>();
        // Measured only after the animator is on, because until then the page is still gliding and
        // the door's place on the screen is not final.
        ASSERT_TRUE(h.StepUntil([&] { return unlock.enabled(); }, 300)) << request;
        const engine::RectF r = door.door->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.y, 0.0f) << "door " << request << " is on the screen when it opens";
        EXPECT_LE(r.y + r.height, static_cast<float>(engine::Screen::height())) << request;
    }
}

TEST_F(MapTest, ADoorWhoseLevelsAreNotBuiltYetOpensAndLeavesTheMapUsable)
{
    std::vector<std::string> ten;
    for (int level = 1; level <= 10; ++level)
    {
        ten.push_back(*game::LevelList::Text(level));
    }
    // Replaces the list with its first ten levels, so level 11 is reached but missing whatever the
    // real list holds.
    game::LevelList::Use(ten);
    Reached(11);
    LevelManager::unlockLevel = 11;
    Open();
    PyramidDoor& door = Door(11);
    // With no level to load, the end of the unlock shows in this flag going back to false; were it
    // to stay true, back and the doors would remain refused.
    ASSERT_TRUE(h.StepUntil([&] { return !map().isUnlocking; }, 240));
    EXPECT_TRUE(door.isActive);
    EXPECT_FALSE(ShownClosed(door));
    EXPECT_FALSE(h.runtime().scenes().HasPending()) << "no level to start";
    EXPECT_TRUE(map().toast->gameObject().activeSelf());
    EXPECT_EQ(map().toast->message->text, "More levels are coming soon!");
    EXPECT_TRUE(h.log().Contains("Level 11 is not in the level list"));

    // The chest of the level says so too; the map's back control works again.
    game::RoomController& room = OpenRoom(door);
    // The message now names the level, so it differs from the one after the unlock and must come
    // from this tap.
    TapChest(Chest(room, 11));
    EXPECT_FALSE(h.runtime().scenes().HasPending());
    EXPECT_EQ(map().toast->message->text, "Level 1 - 11 is coming soon!");
    room.Close();
    h.Step(30);
    Click(MapWidget("BackButton"));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MapTest, AfterLevelNinetyTheLastDoorOpensOnTheEndingAndNoLevelStarts)
{
    Reached(91); // level 90 completed
    // One page below the summit, so the map has to glide up to page 3 to reach the last door.
    store().SetInt(game::Strings::MAP_POSITION, 2);
    Attributes::SetStars(1, 3);
    Attributes::SetStars(2, 2);
    // The three results add up to 3 + 2 + 1 = 6 stars, out of 90 levels with 3 each, which gives
    // the 6 / 270 checked below.
    Attributes::SetStars(90, 1);
    // Set so that a request for level 91 would leave a trace: the value must still be 90 at the
    // end.
    LevelManager::level = 90;
    LevelManager::unlockLevel = 91;
    Open();
    PyramidDoor& door = Door(91);
    EXPECT_TRUE(map().isUnlocking);
    EXPECT_TRUE(ShownClosed(door));
    ASSERT_TRUE(h.StepUntil([&] { return !map().isUnlocking; }, 400));
    EXPECT_EQ(store().GetInt(game::Strings::MAP_POSITION, -1), 3) << "the summit";
    EXPECT_GE(DoorSoundCalls(Kind::PLAY), 1);
    EXPECT_TRUE(door.isActive);
    EXPECT_FALSE(ShownClosed(door));
    game::RoomController* ending = door.roomController.get();
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->isShown());
    EXPECT_EQ(Widget(ending->gameObject(), "Stars").GetComponent<engine::UiText>()->text, "6 / 270");
    // Another 60 frames after the ending has appeared, to catch a level that would start late.
    h.Step(60);
    EXPECT_EQ(scene(), MAP);
    EXPECT_FALSE(h.runtime().scenes().HasPending());
    EXPECT_EQ(LevelManager::level, 90) << "level 91 was never asked for";
    EXPECT_FALSE(h.log().Contains("Level 91"));

    Click(Widget(ending->gameObject(), "Menu"));
    EXPECT_EQ(scene(), "MainMenu");
}

// The two sides of the limit: reaching level 90 leaves the last door shut, and completing it makes
// the stored value 91 and opens it.
struct Summit
{
    const char* name;
    int canPlayLevel;
    bool open;
};

class SummitDoorTest : public MapTest, public ::testing::WithParamInterface<Summit>
{
};

TEST_P(SummitDoorTest, TheLastDoorStandsOpenOnceLevelNinetyIsDoneAndShowsTheEnding)
{
    const Summit& c = GetParam();
    Reached(c.canPlayLevel);
    Open();
    PyramidDoor& door = Door(91);
    EXPECT_EQ(door.isActive, c.open);
    EXPECT_EQ(ShownClosed(door), !c.open);
    Tap(door);
    h.Step(30);
    game::RoomController* room = door.roomController.get();
    // A shut door may have no room at all, so a null pointer counts as not shown.
    EXPECT_EQ(room != nullptr && room->isShown(), c.open);
    EXPECT_FALSE(h.runtime().scenes().HasPending());
}

INSTANTIATE_TEST_SUITE_P(Summits, SummitDoorTest,
                         ::testing::Values(Summit{"LevelNinetyReachedStaysShut", 90, false},
                                           Summit{"LevelNinetyDoneOpens", 91, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace
{

TEST_F(MapTest, ATenLevelRoomShowsFiveChestsAtATimeWithArrowsToItsEnds)
{
    // Makes all ten chests of the room playable, so the tap on the last one can start its level.
    Reached(20);
    Open();
    game::RoomController& room = OpenRoom(Door(11));
    GameObject& back = Widget(room.gameObject(), "Back");
    GameObject& next = Widget(room.gameObject(), "Next");
    auto onScreen = [&](int level) {
        const engine::RectF r =
            Widget(Chest(room, level).gameObject(), "Chest").GetComponent<engine::RectTransform>()->screenRect();
        // The rectangle alone is not enough, because a chest clipped by the strip may still lie
        // within the 1280 units of width. The raycast at its centre must also hit this chest's
        // picture.
        return r.x >= 0.0f && r.x + r.width <= 1280.0f &&
               room.gameObject().GetComponent<engine::Canvas>()->Raycast({r.x + r.width / 2, r.y + r.height / 2}) ==
                   &Widget(Chest(room, level).gameObject(), "Chest");
    };
    EXPECT_FALSE(back.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_TRUE(onScreen(15));
    EXPECT_FALSE(onScreen(16)) << "clipped by the strip";

    // Moves the strip from levels 11 to 15 on to 16 to 20. Each end hides the arrow that would
    // lead beyond it.
    Click(next);
    EXPECT_TRUE(back.activeSelf());
    EXPECT_FALSE(next.activeSelf());
    EXPECT_TRUE(onScreen(20));
    EXPECT_FALSE(onScreen(15));
    TapChest(Chest(room, 20));
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(LevelManager::level, 20);
}

} // namespace

namespace
{

TEST_F(MapTest, TheBackKeyClosesAnOpenRoomFirstAndIsRefusedWhileADoorUnlocks)
{
    Reached(12);
    Open();
    game::RoomController& room = OpenRoom(Door(11));
    auto& input = engine::ScriptedInput::Of(h.runtime());
    // One press, one step back: the first closes the room and keeps the map, and the second, after
    // the slide, leaves for the main menu.
    input.Back(engine::Time::frameCount());
    h.Step(30);
    EXPECT_FALSE(room.isShown());
    EXPECT_EQ(scene(), MAP);
    input.Back(engine::Time::frameCount());
    ASSERT_TRUE(StepUntilSceneChange(3));
    EXPECT_EQ(scene(), "MainMenu");

    // The map was left, so it is opened afresh with an unlock waiting. The room from the first map
    // is not to be used from here on.
    LevelManager::unlockLevel = 11;
    Open();
    // Without a running unlock the press below would leave the map by right, so the premise is
    // asserted first.
    ASSERT_TRUE(map().isUnlocking);
    input.Back(engine::Time::frameCount());
    h.Step(20);
    EXPECT_EQ(scene(), MAP);
    EXPECT_FALSE(h.runtime().scenes().HasPending());
}

} // namespace

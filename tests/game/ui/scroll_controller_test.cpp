// The paged map view: releases of a drag snap to a page (one at most, never
// past the farthest unlocked page, read from "canPlayLevel"), the page is
// stored in "MapPosition", and ScrollTo glides to the farthest page at a
// quarter of the map a second before running its action once.
#include "game/ui/scroll_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_builder.h"
#include "game/state/strings.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using engine::Vec2;
using testing_support::AppHarness;

// Four pages of a 720-high view: 2160 units (and screen pixels) hidden.
constexpr float HIDDEN = 3.0f * 720.0f;
constexpr float PAGE = 1.0f / 3.0f;

class ScrollControllerTest : public ::testing::Test
{
  protected:
    // A full-screen vertical view over four pages, as the map has it, with
    // the stored highest level and page (none when absent).
    void Build(std::optional<int> canPlayLevel, std::optional<int> storedPage)
    {
        engine::KeyValueStore* store = &h.app().store();
        if (canPlayLevel)
        {
            store->SetInt(game::Strings::CURRENT_LEVEL, *canPlayLevel);
        }
        if (storedPage)
        {
            store->SetInt(game::Strings::MAP_POSITION, *storedPage);
        }
        engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(h.runtime(), "Canvas");
        view = &engine::UiBuilder::CreateScrollView(canvas.gameObject(), "Pages", engine::UiLayout::Fill(), {}, false,
                                                    true);
        view->inertia = false;
        engine::RectTransform& content = *view->content.get();
        content.anchorMin = {0.0f, 0.0f};
        content.anchorMax = {1.0f, 4.0f};
        content.pivot = {0.5f, 0.0f};
        content.sizeDelta = {};
        content.anchoredPosition = {};
        scroll = &view->gameObject().AddComponent<game::ScrollController>();
        h.Step();
    }
    float position() const
    {
        return view->verticalNormalizedPosition();
    }
    int stored()
    {
        return h.app().store().GetInt(game::Strings::MAP_POSITION, -1);
    }
    // Finger 0 drags the view by `by` of its normalised height (up the map is
    // down the screen) in a few moves and lets go; the view's position when
    // the finger went up.
    float DragBy(float by)
    {
        auto& input = engine::ScriptedInput::Of(h.runtime());
        const Vec2 from{640.0f, 200.0f};
        const long f = engine::Time::frameCount();
        input.Press(0, from, f);
        for (int i = 1; i <= 4; ++i)
        {
            input.Move(0, {from.x, from.y + by * HIDDEN * static_cast<float>(i) / 4.0f}, f + i);
        }
        h.Step(5);
        const float released = position();
        input.Release(0, engine::Time::frameCount());
        h.Step();
        return released;
    }
    // Steps until the glide ends; the frames it took.
    int Glide(int maxFrames = 400)
    {
        int frames = 0;
        while (scroll->isScrolling && frames < maxFrames)
        {
            h.Step();
            ++frames;
        }
        return frames;
    }

    AppHarness h;
    engine::ScrollView* view = nullptr;
    game::ScrollController* scroll = nullptr;
};

struct Release
{
    const char* name;
    std::optional<int> canPlayLevel;
    int fromPage;
    float releasedAt; // normalised, where the finger lets go
    int page;         // where the view then settles and what is stored
};

class DragReleaseTest : public ScrollControllerTest, public ::testing::WithParamInterface<Release>
{
};

TEST_P(DragReleaseTest, SnapsToAPageAtSpeedOneAndStoresIt)
{
    const Release& c = GetParam();
    Build(c.canPlayLevel, c.fromPage);
    ASSERT_NEAR(position(), c.fromPage * PAGE, 1e-5f);
    const float released = DragBy(c.releasedAt - c.fromPage * PAGE);
    ASSERT_NEAR(released, c.releasedAt, 1e-3f) << "the drag itself lands where meant";
    EXPECT_EQ(scroll->currentPosition(), c.page);
    const int frames = Glide() + 1; // the release frame already moved it once
    EXPECT_NEAR(position(), c.page * PAGE, 1e-6f);
    EXPECT_EQ(stored(), c.page);
    // A constant one whole map a second: a frame moves it 1/60.
    const int expected = static_cast<int>(std::ceil(std::fabs(c.page * PAGE - released) * 60.0f - 0.06f));
    EXPECT_NEAR(frames, std::max(1, expected), 1) << "from " << released;
}

INSTANTIATE_TEST_SUITE_P(Releases, DragReleaseTest,
                         ::testing::Values(Release{"AThirdOfTheWayGoesOnToPageOne", 45, 0, 0.33f, 1},
                                           Release{"TowardsALockedPageFallsBackToTheFarthest", 45, 1, 0.5f, 1},
                                           Release{"ALittleShortOfAFortiethSpringsBack", 90, 0, 0.02f, 0},
                                           Release{"ALittleBeyondAFortiethMoves", 90, 0, 0.03f, 1},
                                           Release{"AcrossTwoPagesMovesOne", 90, 0, 0.62f, 1},
                                           Release{"DownTheMapGoesBackAPage", 90, 2, 0.6f, 1},
                                           Release{"NothingStoredKeepsTheFirstPage", std::nullopt, 0, 0.3f, 0},
                                           Release{"AfterTheLastLevelTheSummitOpens", 91, 2, 0.8f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollControllerTest, ScrollToGlidesSlowlyToTheFarthestPageThenRunsTheActionOnce)
{
    Build(75, 0);
    int runs = 0;
    scroll->ScrollTo([&] {
        ++runs;
        EXPECT_NEAR(position(), 2 * PAGE, 1e-6f) << "the action runs where the glide ends";
    });
    float last = position();
    int frames = 0;
    while (scroll->isScrolling && frames < 400)
    {
        h.Step();
        ++frames;
        ASSERT_GE(position(), last) << "towards the top only";
        ASSERT_LE(position() - last, 0.25f / 60.0f + 1e-5f) << "a quarter of the map a second";
        last = position();
    }
    // Two thirds of the map at a quarter a second: 2.67 s.
    EXPECT_NEAR(frames / 60.0f, 2.0f / 3.0f / 0.25f, 2.0f / 60.0f);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(scroll->currentPosition(), 2);
    h.Step(30);
    EXPECT_EQ(runs, 1);
}

TEST_F(ScrollControllerTest, ScrollToDuringADragGlideWaitsForThatGlideAndKeepsItsPage)
{
    Build(90, 0);
    DragBy(0.1f); // d = 0.4: on to page 1, a glide of about 14 frames
    ASSERT_TRUE(scroll->isScrolling);
    int runs = 0;
    scroll->ScrollTo([&] { ++runs; });
    Glide();
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(position(), PAGE, 1e-6f) << "the glide ends at its own page, not the farthest";
    EXPECT_EQ(stored(), 1);
    h.Step(30);
    EXPECT_FALSE(scroll->isScrolling);
    EXPECT_EQ(runs, 1);

    // A later ScrollTo replaces a pending action that never ran.
    int first = 0, second = 0;
    DragBy(-0.2f);
    scroll->ScrollTo([&] { ++first; });
    scroll->ScrollTo([&] { ++second; });
    Glide();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

class StoredPageTest : public ScrollControllerTest, public ::testing::WithParamInterface<int>
{
};

// Page 3 is past the farthest unlocked page 1; 9 is not on the map at all (a
// damaged store), so the view stays on the map's last page.
TEST_P(StoredPageTest, AStoredPageBeyondTheFarthestShowsAsStoredUntilTheNextDragBringsItBack)
{
    Build(40, GetParam());
    EXPECT_NEAR(position(), 1.0f, 1e-6f);
    EXPECT_EQ(scroll->currentPosition(), 1);
    DragBy(-0.01f);
    Glide();
    EXPECT_NEAR(position(), PAGE, 1e-6f);
    EXPECT_EQ(stored(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredPageTest, ::testing::Values(3, 9));

} // namespace

// Scroll views: normalised positions both ways, clamping at the edges, a
// drag that moves the content and ends with one end-of-drag event (what
// the paged map snaps on), and the glide after a release.
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

#include <cmath>
#include <vector>

namespace
{

using engine::ScrollView;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;
using ui_testing::ScreenOf;
using ui_testing::UiFixture;

class ScrollViewTest : public UiFixture
{
  protected:
    // A 400 × 300 view at the canvas centre over 1000 × 1200 content.
    ScrollView& Make(bool horizontal, bool vertical)
    {
        ScrollView& v = UiBuilder::CreateScrollView(root(), "View", UiLayout::At({}, {400, 300}), {1000, 1200},
                                                    horizontal, vertical);
        v.inertia = false;
        v.onValueChanged.push_back([this](Vec2 p) { reported.push_back(p); });
        v.onEndDrag.push_back([this] { ++ends; });
        v.onBeginDrag.push_back([this] { ++begins; });
        return v;
    }
    // Drags finger 0 from the view's centre by `by` screen pixels in `steps` moves.
    void Drag(Vec2 by, int steps = 4)
    {
        const Vec2 from = ScreenOf({0, 0});
        FingerDown(0, from);
        for (int i = 1; i <= steps; ++i)
        {
            FingerMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        FingerUp(0, from + by);
    }

    std::vector<Vec2> reported;
    int ends = 0;
    int begins = 0;
};

TEST_F(ScrollViewTest, NormalisedPositionsPlaceTheContent)
{
    ScrollView& v = Make(true, true);
    // Hidden: 600 across, 900 up and down. Vertical 0 is the content's bottom, 1 its top.
    struct Case
    {
        Vec2 position;
        Vec2 contentOffset; // of the content's lower-left corner from the view's
    };
    const Case cases[] = {{{0, 1}, {0, -900}},
                          {{0, 0}, {0, 0}},
                          {{1, 0}, {-600, 0}},
                          {{0.5f, 0.5f}, {-300, -450}},
                          {{0.25f, 2.0f / 3.0f}, {-150, -600}}};
    EXPECT_FLOAT_EQ(v.normalizedPosition().x, 0.0f) << "built at the content's top-left";
    EXPECT_FLOAT_EQ(v.normalizedPosition().y, 1.0f);
    for (const Case& c : cases)
    {
        v.SetNormalizedPosition(c.position);
        const engine::UiRect view = v.viewBounds(), content = v.contentBounds();
        EXPECT_NEAR(content.x - view.x, c.contentOffset.x, 0.01f) << c.position.x << "," << c.position.y;
        EXPECT_NEAR(content.y - view.y, c.contentOffset.y, 0.01f) << c.position.x << "," << c.position.y;
        EXPECT_NEAR(v.horizontalNormalizedPosition(), c.position.x, 1e-5f);
        EXPECT_NEAR(v.verticalNormalizedPosition(), c.position.y, 1e-5f);
    }
    v.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(v.horizontalNormalizedPosition(), 0.25f, 1e-5f) << "one axis set leaves the other";
    EXPECT_EQ(reported.size(), 5u) << "every change reported once (the first case is where it stood)";
    EXPECT_EQ(ends, 0) << "setting a position is no drag";
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerAndEndsOnce)
{
    ScrollView& v = Make(false, true);
    v.SetVerticalNormalizedPosition(0.5f);
    Frame();
    reported.clear();
    // 90 screen pixels up the screen move the content up 90: 0.1 of the 900 hidden, towards the bottom end.
    Drag({0, -90});
    EXPECT_NEAR(v.verticalNormalizedPosition(), 0.4f, 1e-4f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(v.isDragging());
    EXPECT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.4f, 1e-4f);
    // Sideways movement does nothing on a vertical view.
    Drag({-200, 0});
    EXPECT_NEAR(v.verticalNormalizedPosition(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(v.horizontalNormalizedPosition(), 0.0f);
    EXPECT_EQ(ends, 2);
}

TEST_F(ScrollViewTest, TheEndOfADragSeesTheReleasedPositionAndMaySnapIt)
{
    // Four pages on a vertical view, as the level map has them: 0, 1/3, 2/3, 1.
    ScrollView& v = Make(false, true);
    v.inertia = true;
    v.SetVerticalNormalizedPosition(0.0f);
    std::vector<float> seenAtEnd;
    v.onEndDrag.push_back([&] {
        const float at = v.verticalNormalizedPosition();
        seenAtEnd.push_back(at);
        v.SetVerticalNormalizedPosition(std::round(at * 3.0f) / 3.0f);
    });
    Frame();
    Drag({0, 270}); // down the screen by 0.3 of the 900 hidden: towards the top
    ASSERT_EQ(seenAtEnd.size(), 1u);
    EXPECT_NEAR(seenAtEnd[0], 0.3f, 1e-4f);
    Frame(30);
    EXPECT_NEAR(v.verticalNormalizedPosition(), 1.0f / 3.0f, 1e-5f) << "snapped, and no glide after it";
}

TEST_F(ScrollViewTest, DraggingStopsAtTheEdges)
{
    ScrollView& v = Make(true, true);
    Frame();
    Drag({-3000, -3000}); // far left and up: the content's right and bottom edges meet the view's
    EXPECT_FLOAT_EQ(v.horizontalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(v.verticalNormalizedPosition(), 0.0f);
    Drag({3000, 3000});
    EXPECT_FLOAT_EQ(v.horizontalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(v.verticalNormalizedPosition(), 1.0f);
    v.movementType = ScrollView::MovementType::UNRESTRICTED;
    Drag({0, 300});
    EXPECT_GT(v.verticalNormalizedPosition(), 1.0f) << "unrestricted content can leave the edges";
}

TEST_F(ScrollViewTest, AShortPressIsNoDragAndMovesNothing)
{
    ScrollView& v = Make(false, true);
    v.SetVerticalNormalizedPosition(0.5f);
    Frame();
    Drag({0, -6}, 2); // within the drag threshold
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(v.verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollViewTest, EveryDragEndsAlsoWhenTheFingerIsTakenAway)
{
    ScrollView& v = Make(false, true);
    Frame();
    FingerDown(0, ScreenOf({0, 0}));
    FingerMove(0, ScreenOf({0, 60}));
    EXPECT_TRUE(v.isDragging());
    input.PushCancelAll();
    Frame();
    EXPECT_FALSE(v.isDragging());
    EXPECT_EQ(ends, 1);
}

TEST_F(ScrollViewTest, WithInertiaTheContentGlidesOnUntilStoppedOrSet)
{
    ScrollView& v = Make(false, true);
    v.inertia = true;
    v.SetVerticalNormalizedPosition(0.5f);
    Frame();
    Drag({0, -30}, 6); // 5 pixels a frame up the screen
    const float released = v.verticalNormalizedPosition();
    EXPECT_GT(v.velocity().y, 0.0f) << "the content moves on upwards, as the finger went";
    Frame(10);
    const float glided = v.verticalNormalizedPosition();
    EXPECT_LT(glided, released);
    Frame(600);
    EXPECT_FLOAT_EQ(v.velocity().y, 0.0f) << "slowed down to a stop";
    const float stopped = v.verticalNormalizedPosition();
    EXPECT_LT(stopped, glided);
    EXPECT_GT(stopped, 0.0f);

    Drag({0, 120}, 6);
    v.SetVerticalNormalizedPosition(0.75f); // as a paged view snaps after the release
    Frame(10);
    EXPECT_FLOAT_EQ(v.verticalNormalizedPosition(), 0.75f) << "a set position stops the glide";
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysPut)
{
    ScrollView& v = UiBuilder::CreateScrollView(root(), "Small", UiLayout::At({}, {400, 300}), {200, 100}, true, true);
    Frame();
    const engine::UiRect before = v.contentBounds();
    EXPECT_FLOAT_EQ(v.normalizedPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(v.normalizedPosition().y, 0.0f) << "nothing hidden: nothing to scroll";
    Drag({100, 100});
    EXPECT_EQ(v.contentBounds(), before);
    v.SetNormalizedPosition({1, 0});
    EXPECT_EQ(v.contentBounds(), before);
}

} // namespace

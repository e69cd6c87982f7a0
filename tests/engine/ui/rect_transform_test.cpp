// Rect transforms laid out on the canvas and then onto screens of other
// sizes: the 1280 × 720 canvas scales uniformly to fit the letterboxed 16:9
// viewport and widens at that scale to the whole screen, so a widget
// anchored at the middle keeps its place over the view while one anchored
// to an edge or a corner goes to the screen's own.
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

#include <cmath>
#include <functional>

namespace
{

using engine::RectF;
using engine::RectTransform;
using engine::Screen;
using engine::UiRect;
using engine::Vec2;
using ui_testing::UiFixture;

struct ScreenCase
{
    int width, height;
    RectF viewport; // where the 16:9 area lies
};

const ScreenCase SCREENS[] = {
    {1280, 720, {0, 0, 1280, 720}},    // the reference
    {1600, 720, {160, 0, 1280, 720}},  // wider: bars left and right
    {1280, 1024, {0, 152, 1280, 720}}, // taller: bars top and bottom
    {1920, 1200, {0, 60, 1920, 1080}}, // 1.5 times, with bars
    {640, 360, {0, 0, 640, 360}},      // half size
};

class RectTransformTest : public UiFixture
{
  protected:
    RectTransform& Rect(const std::string& name, engine::GameObject* parent = nullptr)
    {
        return engine::UiBuilder::CreateRect(parent ? *parent : root(), name, engine::UiLayout::At({}, {100, 100}));
    }
};

void ExpectRect(const RectF& got, const RectF& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_F(RectTransformTest, WidgetsAnchoredToTheEdgesFollowTheScreenAndCentredOnesTheView)
{
    // Top-right corner button: 20 in from both edges.
    RectTransform& corner = Rect("Corner");
    corner.SetAnchors({1, 1}, {1, 1});
    corner.pivot = {1, 1};
    corner.anchoredPosition = {-20, -20};
    corner.sizeDelta = {100, 50};
    // A panel filling the canvas less margins (left 10, bottom 20, right 30, top 40).
    RectTransform& panel = Rect("Panel");
    panel.Stretch(10, 20, 30, 40);
    // A child in the top-left corner of a 400 × 400 box drawn at half scale.
    RectTransform& box = Rect("Box");
    box.sizeDelta = {400, 400};
    box.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    RectTransform& inBox = Rect("InBox", &box.gameObject());
    inBox.SetAnchors({0, 1}, {0, 1});
    inBox.pivot = {0, 1};

    struct WidgetCase
    {
        RectTransform* rect;
        // On a canvas root of this size: lower-left origin, y up.
        std::function<UiRect(float w, float h)> canvas;
    };
    const WidgetCase widgets[] = {{&corner,
                                   [](float w, float h) {
                                       return UiRect{w - 120, h - 70, 100, 50};
                                   }},
                                  {&panel,
                                   [](float w, float h) {
                                       return UiRect{10, 20, w - 40, h - 60};
                                   }},
                                  {&box,
                                   [](float w, float h) {
                                       return UiRect{w / 2 - 100, h / 2 - 100, 200, 200};
                                   }},
                                  {&inBox, [](float w, float h) {
                                       return UiRect{w / 2 - 100, h / 2 + 50, 50, 50};
                                   }}};
    for (const ScreenCase& s : SCREENS)
    {
        Screen::Set(s.width, s.height);
        const float k = s.viewport.height / 720.0f;
        const float rootW = static_cast<float>(s.width) / k;
        const float rootH = static_cast<float>(s.height) / k;
        for (const WidgetCase& w : widgets)
        {
            const std::string what =
                w.rect->gameObject().name() + " on " + std::to_string(s.width) + "x" + std::to_string(s.height);
            const UiRect want = w.canvas(rootW, rootH);
            const UiRect c = w.rect->canvasRect();
            EXPECT_NEAR(c.x, want.x, 0.01f) << what;
            EXPECT_NEAR(c.y, want.y, 0.01f) << what;
            EXPECT_NEAR(c.width, want.width, 0.01f) << what;
            EXPECT_NEAR(c.height, want.height, 0.01f) << what;
            const RectF onScreen{want.x * k, (rootH - want.y - want.height) * k, want.width * k, want.height * k};
            ExpectRect(w.rect->screenRect(), onScreen, what);
            // The rectangle's centre on the screen is its local centre.
            const UiRect local = w.rect->rect();
            const Vec2 centre =
                w.rect->ScreenToLocalPoint({onScreen.x + onScreen.width / 2, onScreen.y + onScreen.height / 2});
            EXPECT_NEAR(centre.x, local.center().x, 0.01f) << what;
            EXPECT_NEAR(centre.y, local.center().y, 0.01f) << what;
            EXPECT_TRUE(w.rect->ContainsScreenPoint({onScreen.x + 1, onScreen.y + 1})) << what;
            EXPECT_FALSE(w.rect->ContainsScreenPoint({onScreen.x - 1, onScreen.y + 1})) << what;
        }
        // The middle stays over the middle of the view; a corner widget sits by the screen's corner.
        const RectF box = widgets[2].rect->screenRect();
        EXPECT_NEAR(box.x + box.width / 2, s.viewport.x + s.viewport.width / 2, 0.01f);
        EXPECT_NEAR(widgets[0].rect->screenRect().x + widgets[0].rect->screenRect().width, s.width - 20 * k, 0.01f);
    }
}

TEST_F(RectTransformTest, TheCanvasCoversTheScreenAtTheViewportsScale)
{
    for (const ScreenCase& s : SCREENS)
    {
        Screen::Set(s.width, s.height);
        const RectF whole{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        ExpectRect(canvas->screenRect(), whole, std::to_string(s.width) + "x" + std::to_string(s.height));
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s.viewport.height / 720.0f);
    }
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentsSize)
{
    RectTransform& parent = Rect("Parent");
    parent.sizeDelta = {600, 300};
    RectTransform& bar = Rect("Bar", &parent.gameObject());
    // The top third of the parent, full width less 50 on each side.
    bar.SetAnchors({0, 2.0f / 3.0f}, {1, 1});
    bar.sizeDelta = {-100, 0};
    EXPECT_FLOAT_EQ(bar.width(), 500.0f);
    EXPECT_FLOAT_EQ(bar.height(), 100.0f);
    parent.sizeDelta = {900, 600};
    EXPECT_FLOAT_EQ(bar.width(), 800.0f);
    EXPECT_FLOAT_EQ(bar.height(), 200.0f);

    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 300.0f);
    EXPECT_FLOAT_EQ(bar.width(), 300.0f);
    EXPECT_FLOAT_EQ(bar.sizeDelta.x, -600.0f);
    const UiRect inParent = bar.rectInParent();
    EXPECT_FLOAT_EQ(inParent.center().x, 0.0f) << "shrunk about its pivot";
    EXPECT_FLOAT_EQ(inParent.y + inParent.height, 300.0f) << "still at the parent's top edge";
}

TEST_F(RectTransformTest, ThePivotIsWhereTheAnchoredPositionPutsIt)
{
    struct Case
    {
        Vec2 pivot;
        UiRect canvas;
    };
    // A 200 × 100 rect anchored at the canvas centre, anchored position (0, 0).
    const Case cases[] = {{{0.5f, 0.5f}, {540, 310, 200, 100}},
                          {{0, 0}, {640, 360, 200, 100}},
                          {{1, 1}, {440, 260, 200, 100}},
                          {{0, 1}, {640, 260, 200, 100}}};
    RectTransform& r = Rect("R");
    r.sizeDelta = {200, 100};
    for (const Case& c : cases)
    {
        r.pivot = c.pivot;
        EXPECT_EQ(r.canvasRect(), c.canvas) << c.pivot.x << "," << c.pivot.y;
    }
}

TEST_F(RectTransformTest, AWidgetScaledToNothingHasNoArea)
{
    RectTransform& r = Rect("Closing dialog");
    r.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    const RectF s = r.screenRect();
    EXPECT_FLOAT_EQ(s.width, 0.0f);
    EXPECT_FALSE(r.ContainsScreenPoint({640, 360}));
}

} // namespace

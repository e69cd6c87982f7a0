// Text: world labels through the render system and the drawing API the UI uses.
#include "tests/engine/render/render_fixture.h"

#include "engine/render/font_library.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"

#include <gtest/gtest.h>

namespace
{
using namespace render_testing;
using engine::RectF;
using engine::TextStyle;

// Measures text by the pixels it leaves: a test places a label or adds an overlay, runs a frame
// and reads back the box of changed pixels, so the checks need no knowledge of the glyph shapes.
class TextTest : public RenderFixture
{
  protected:
    // The bounding box of pixels that differ from the background within a region.
    RectF Ink(int x0, int y0, int x1, int y1, uint32_t background = BACKGROUND)
    {
        // The box starts inside out, so a region without ink leaves maxX below minX, which even a
        // single pixel of ink cannot do.
        int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                if (Px(x, y) != background)
                {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        }
        if (maxX < minX)
        {
            return {};
        }
        // Both ends are inclusive, hence the + 1: ink in columns 10 to 12 gives x 10 and width 3,
        // and x + width is the first column past the ink.
        return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                static_cast<float>(maxY - minY + 1)};
    }

    engine::TextRenderer& Label(const std::string& text, engine::Vec3 at)
    {
        engine::GameObject& o = rt.CreateObject("label");
        o.transform().SetPosition(at);
        auto& t = o.AddComponent<engine::TextRenderer>();
        t.text = text;
        return t;
    }
};

TEST_F(TextTest, WorldLabelIsAnchoredAtItsPositionInItsColour)
{
    // The expected centre fits 100 pixels to the world unit from a screen centre of (640, 360),
    // with y turned over: 640 + 2 × 100 and 360 - 1 × 100.
    engine::TextRenderer& t = Label("Quarrapin", {2.0f, 1.0f, 0.0f});
    t.color = {1, 1, 0, 1};
    t.fontSize = 40;
    Frame();
    // Centred on (840, 260).
    RectF ink = Ink(600, 150, 1100, 380);
    // This comes first and ends the test on failure: with no ink the box is all zeros and the
    // checks after it would measure nothing.
    ASSERT_GT(ink.width, 100.0f);
    EXPECT_NEAR(ink.x + ink.width / 2, 840.0f, 6.0f);
    EXPECT_NEAR(ink.y + ink.height / 2, 260.0f, 10.0f);
    EXPECT_LT(ink.height, 50.0f);
    // Somewhere in the word the ink is the label's full colour.
    bool yellow = false;
    for (int x = static_cast<int>(ink.x); x < ink.x + ink.width && !yellow; ++x)
    {
        for (int y = static_cast<int>(ink.y); y < ink.y + ink.height && !yellow; ++y)
        {
            yellow = Px(x, y) == Rgb(255, 255, 0);
        }
    }
    EXPECT_TRUE(yellow);

    // Left-aligned text starts at the anchor; right-aligned ends there.
    t.align = TextStyle::Align::LEFT;
    Frame();
    EXPECT_NEAR(Ink(600, 150, 1280, 380).x, 840.0f, 5.0f);
    t.align = TextStyle::Align::RIGHT;
    Frame();
    RectF right = Ink(400, 150, 1100, 380);
    EXPECT_NEAR(right.x + right.width, 840.0f, 5.0f);
}

TEST_F(TextTest, LabelsSortWithSpritesAndScaleWithTheView)
{
    AddSolidSprite("Test/Box", 400, 100, BLUE);
    engine::SpriteRenderer& box = Place("Test/Box", {0, 0, 0});
    engine::TextRenderer& t = Label("HELLO", {0, 0, 0});
    t.color = {1, 1, 1, 1};
    Frame();
    // With BLUE as the background, ink means label pixels over the box; the region is exactly the
    // box, 400 × 100 about (640, 360).
    EXPECT_GT(Ink(440, 310, 840, 410, BLUE).width, 50.0f) << "the later label draws over the box";
    box.sortingOrder = 1;
    Frame();
    EXPECT_EQ(Ink(440, 310, 840, 410, BLUE).width, 0.0f) << "a higher sorting order covers the label";
    box.sortingOrder = 0;
    Frame();
    float normal = Ink(440, 310, 840, 410, BLUE).width;
    t.transform().SetLocalScale({2, 2, 1});
    Frame();
    float twice = Ink(440, 310, 840, 410, BLUE).width;
    // Ink is counted only inside the box, so the doubled word must still fit its 400 pixels or the
    // ratio would come out too small.
    EXPECT_NEAR(twice / normal, 2.0f, 0.2f);
}

TEST_F(TextTest, DrawTextAlignsInABoxWrapsAndIsCached)
{
    engine::Renderer& r = *render->renderer();
    TextStyle style;
    style.size = 30;
    style.color = {1, 1, 1, 1};
    style.align = TextStyle::Align::RIGHT;
    style.verticalAlign = TextStyle::VerticalAlign::BOTTOM;
    const RectF box{100, 100, 400, 200};
    // The overlay holds style and box by reference and runs inside each frame, so it is removed
    // before style changes below; otherwise this text would be drawn again in the new style.
    int id = render->AddOverlay(0, [&](engine::Renderer& rr) { rr.DrawText("Level 12", style, box); });
    Frame();
    RectF ink = Ink(0, 0, 700, 400);
    // The box spans x 100..500 and y 100..300, so right-aligned ink ends near 500 and
    // bottom-aligned ink near 300.
    EXPECT_NEAR(ink.x + ink.width, 500.0f, 4.0f);
    EXPECT_NEAR(ink.y + ink.height, 300.0f, 10.0f);
    EXPECT_GT(ink.y, 250.0f);
    EXPECT_EQ(r.stats().textBuilds, 1);
    Frame();
    // The counter covers one frame, not the whole run, so it falls back to 0 after the build.
    EXPECT_EQ(r.stats().textBuilds, 0) << "the same text is drawn from its cached texture";
    EXPECT_EQ(r.stats().texts, 1);
    render->RemoveOverlay(id);

    // Wrapping: a long sentence in a narrow box takes several lines, none wider than the box.
    style.align = TextStyle::Align::LEFT;
    style.verticalAlign = TextStyle::VerticalAlign::TOP;
    style.wrap = true;
    const std::string sentence = "tap to jump over the spikes and reach the door";
    engine::Vec2 size = engine::Renderer::MeasureText(sentence, style, 200);
    EXPECT_LE(size.x, 200.0f);
    int lineHeight = engine::FontLibrary::LineHeight(false, 30);
    EXPECT_GE(size.y, 3.0f * lineHeight);
    // A box height of 0 does not cut the text: the lines run down from y 100 as far as they need.
    render->AddOverlay(0, [&](engine::Renderer& rr) { rr.DrawText(sentence, style, {100, 100, 200, 0}); });
    Frame();
    RectF wrapped = Ink(0, 0, 1280, 720);
    EXPECT_LE(wrapped.x + wrapped.width, 301.0f);
    EXPECT_NEAR(wrapped.height, size.y, lineHeight);
}

TEST_F(TextTest, LineBreaksFollowNewlinesAndWords)
{
    // Each line holds one word, so the newlines alone account for the split; the empty line
    // between two of them is kept as an empty string.
    EXPECT_EQ(engine::FontLibrary::BreakLines("a\nb\n\nc", false, 20, 0),
              (std::vector<std::string>{"a", "b", "", "c"}));
    // Each word alone fits, two do not.
    auto lines = engine::FontLibrary::BreakLines("WWWW WWWW WWWW", false, 20, 100);
    EXPECT_EQ(lines, (std::vector<std::string>{"WWWW", "WWWW", "WWWW"}));
    // A word wider than the box keeps its own line.
    lines = engine::FontLibrary::BreakLines("x WWWWWWWWWWWWWWW y", false, 20, 40);
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "WWWWWWWWWWWWWWW", "y"}));
    EXPECT_EQ(engine::FontLibrary::Measure("", false, 20), engine::Vec2{});
}

} // namespace

// The main menu's pieces lie on the screen and clear of each other, and of
// the adverts, on a 16:9, a 20:9 and a 4:3 screen: corner pieces hang from
// their corners, the middle from the middle, so no shape of screen pushes
// one onto another.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"
#include "engine/services/local_advertising_view.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/levels/scenes.h"
#include "game/state/strings.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using testing_support::AppHarness;

// The name ends up in the test's own name as well as in failure messages, so it has to be unique
// and made of letters, digits or underscores.
struct ScreenSize
{
    const char* name;
    int width;
    int height;
};

class MainMenuLayoutTest : public ::testing::TestWithParam<ScreenSize>
{
  protected:
    void TearDown() override
    {
        // The size is set through a static call and is not tied to the harness. TearDown runs even
        // after a failed ASSERT, so the size never carries over into the next test.
        engine::Screen::Reset();
    }
};

// Decides which pieces may cover each other: the shop may lie over the menu, while an advert may
// touch neither.
enum class Layer
{
    MENU,
    SHOP,  // over the menu, which its veil dims
    ADVERT // over everything
};

struct Piece
{
    std::string name;
    engine::RectF rect;
    Layer layer;
};

// The comparisons are strict, so pieces that only share an edge do not overlap: with one from x 0
// to 10 and the next starting at 10, 10 < 10 is false.
bool Overlap(const engine::RectF& a, const engine::RectF& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(MainMenuLayoutTest, EveryPieceIsOnTheScreenAndClearOfTheOthers)
{
    const ScreenSize& size = GetParam();
    AppHarness h;
    h.LoadScene(game::Scenes::MAIN_MENU);
    h.Step();
    engine::GameObject* canvas = h.runtime().Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    // The shop open, as a player sees it once it has popped open.
    engine::GameObject* shop = AppHarness::FindWidget(*canvas, "ShopDialog");
    ASSERT_NE(shop, nullptr);
    shop->SetActive(true);
    // Thirty steps are half a second, enough for the opening to finish before anything is
    // measured.
    h.Step(30);
    // No step follows the change of size, so the test relies on screenRect() working from the
    // current screen size when it is called.
    engine::Screen::Set(size.width, size.height);

    std::vector<Piece> pieces;
    // A missing widget fails here and leaves only the lambda, so the remaining pieces are still
    // gathered and compared. The rectangle is stored by value, as it was at this moment.
    auto add = [&](engine::GameObject& root, const std::string& name, Layer layer) {
        engine::GameObject* piece = AppHarness::FindWidget(root, name);
        ASSERT_NE(piece, nullptr) << name;
        pieces.push_back({name, piece->GetComponent<engine::RectTransform>()->screenRect(), layer});
    };
    for (const char* name :
         {"TopBar", "SoundButton", "EditorButton", "Logo", "PlayButton", "MapButton", "ShopButton", "GemMachine",
          "GemMachineDisplay", "CharacterPreview", "TakeGemReminder", "OpenShopReminder"})
    {
        add(*canvas, name, Layer::MENU);
    }
    // The shop's pieces (its title ribbon on the panel's top edge).
    add(*shop, "Ribbon", Layer::SHOP);
    add(*shop, "Close", Layer::SHOP);
    add(*shop, "CharactersTab", Layer::SHOP);
    add(*shop, "GemsTab", Layer::SHOP);
    add(*shop, "Gems", Layer::SHOP);
    add(*shop, "CharactersPage", Layer::SHOP);
    // The top banner stays up; the bottom one shows while the shop is open.
    using Ads = engine::AdvertisingService;
    // The adverts' places are computed from the same width and height, so they can be compared
    // with the widgets without showing an advert.
    engine::LocalAdvertisingView::Layout ads =
        engine::LocalAdvertisingView::LayoutFor({static_cast<float>(size.width), static_cast<float>(size.height)});
    pieces.push_back({"top advert", ads.Banner(Ads::Size::STANDARD, Ads::Position::TOP), Layer::ADVERT});
    pieces.push_back({"bottom advert", ads.Banner(Ads::Size::SCREEN_WIDE, Ads::Position::BOTTOM), Layer::ADVERT});

    for (const Piece& p : pieces)
    {
        // The limits are inclusive: on the 1280 wide screen a piece whose right edge is exactly
        // 1280 still passes.
        EXPECT_GE(p.rect.x, 0.0f) << p.name;
        EXPECT_GE(p.rect.y, 0.0f) << p.name;
        EXPECT_LE(p.rect.x + p.rect.width, static_cast<float>(size.width)) << p.name;
        EXPECT_LE(p.rect.y + p.rect.height, static_cast<float>(size.height)) << p.name;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Starting at i + 1 takes each pair once and never compares a piece with itself.
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            // PlayButton and Close are on different layers and may overlap; PlayButton and the
            // bottom advert may not, because one of them is an advert.
            bool mustClear = a.layer == b.layer || a.layer == Layer::ADVERT || b.layer == Layer::ADVERT;
            if (mustClear)
            {
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " and " << b.name << " on " << size.name;
            }
        }
    }
}

TEST(MainMenuTopBarTest, TheLongestLevelLineAndAThreeDigitGemCountEachKeepToOneLine)
{
    AppHarness h;
    // Both values are stored before the scene loads, so the menu's texts are made from them.
    h.app().store().SetInt(game::Strings::CURRENT_LEVEL, 90);
    h.app().store().SetInt(game::Strings::DIAMONDS, 999);
    h.LoadScene(game::Scenes::MAIN_MENU);
    h.Step();
    engine::GameObject* canvas = h.runtime().Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* name : {"LevelText", "GemText"})
    {
        engine::GameObject* widget = AppHarness::FindWidget(*canvas, name);
        ASSERT_NE(widget, nullptr) << name;
        const engine::UiText& text = *widget->GetComponent<engine::UiText>();
        // An empty text would fit any width and pass the checks below without showing anything.
        ASSERT_FALSE(text.text.empty()) << name;
        const engine::Vec2 needed = text.preferredSize();
        EXPECT_LE(needed.x, widget->GetComponent<engine::RectTransform>()->width()) << text.text;
        // One line needs about one line height and two need about two, so 1.5 separates them with
        // room for rounding: at a line height of 40 the limit is 60, which 40 passes and 80 does
        // not.
        EXPECT_LT(needed.y, 1.5f * text.lineHeight()) << text.text << " wraps";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuLayoutTest,
                         ::testing::Values(ScreenSize{"Wide16By9", 1280, 720}, ScreenSize{"Phone20By9", 2400, 1080},
                                           ScreenSize{"Tablet4By3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The main menu and its shop drawn offscreen in each state a player meets:
// the machine ready and counting down, the first visit's reminder and shop
// hint, the shop's entries in each state and its gem tab, and the banner
// dialog with a picture served over HTTP. Each state draws what it adds
// where it adds it. With QUARRAPIN_SHOT_DIR set, every picture
// is also saved there as a PNG, to look at.
#include "engine/core/assets.h"
#include "engine/net/curl/curl_http_client.h"
#include "engine/store/key_value_store.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/banner_dialog.h"
#include "game/ui/main_menu.h"
#include "tests/support/local_http_server.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/screen_shots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace
{
using game::Attributes;
using testing_support::AppHarness;
using testing_support::MenuScene;

class MenuScreensTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(shots.ok());
    }
    void Shot(const std::string& name)
    {
        shots.Shot(name);
    }
    uint32_t Px(int x, int y)
    {
        return shots.Px(x, y);
    }

    AppHarness h;
    MenuScene menu{h};
    testing_support::ScreenShots shots{h, "menu"};
};

TEST_F(MenuScreensTest, TheMachineShowsItsOfferOrItsCountdown)
{
    menu.TutorialSeen();
    menu.Open();
    Shot("machine_ready");
    // The ready badge on the machine's dome.
    uint32_t badge = Px(222, 343);
    menu.SetTargetIn(4 * 3600 + 1800);
    menu.Open();
    Shot("machine_counting_down");
    EXPECT_EQ(menu.Text("GemMachineText"), "4:30:00");
    EXPECT_NE(Px(222, 343), badge) << "no badge while counting down";
}

TEST_F(MenuScreensTest, TheFirstVisitPointsAtTheMachineThenAtTheShop)
{
    menu.TutorialSeen();
    menu.Open();
    h.Step(30);
    uint32_t plainAboveMachine = Px(160, 180);
    uint32_t plainAboveShop = Px(855, 300);

    h.app().store().SetInt(game::Strings::SHOW_MENU_TUTORIAL, 0);
    menu.Open();
    Shot("tutorial_reminder");
    EXPECT_NE(Px(160, 180), plainAboveMachine) << "the reminder's bubble";
    menu.Click("GemMachine");
    Shot("tutorial_shop_hint");
    EXPECT_EQ(Px(160, 180), plainAboveMachine);
    EXPECT_NE(Px(855, 300), plainAboveShop) << "the shop hint's bubble";
}

TEST_F(MenuScreensTest, TheShopShowsEachEntryStateAndTheGemTab)
{
    menu.TutorialSeen();
    menu.SetTargetIn(4 * 3600 + 1800);
    menu.Open();
    h.Step(30);
    uint32_t menuMiddle = Px(640, 330);
    menu.OpenShop();
    Shot("shop_fresh_install");
    EXPECT_NE(Px(640, 330), menuMiddle) << "the shop's cards";

    // Bolt owned, Hop still for sale, Quarra selected.
    Attributes::gems(25);
    menu.Click("Character1/Buy");
    Shot("shop_owned_and_for_sale");
    ASSERT_TRUE(Attributes::GetPlayer(1));
    menu.Click("Character1/Buy");
    Shot("shop_robot_selected");
    ASSERT_EQ(Attributes::selectedPlayer(), 1);

    uint32_t cards = Px(640, 330);
    menu.Click("GemsTab");
    Shot("shop_gem_tab_counting_down");
    EXPECT_NE(Px(640, 330), cards) << "the gem tab's page";
    EXPECT_EQ(menu.Text("MachineState"), "Next gem in 0:30:00");
    h.clock().Advance(3600);
    Shot("shop_gem_tab_ready");
    EXPECT_EQ(menu.Text("MachineState"), "1 gem is ready in the machine!");
}

TEST_F(MenuScreensTest, TheBannerShowsThePictureTheServiceNames)
{
    // The game's title picture stands in for a promotional banner.
    std::ifstream in(engine::AssetDir() / "sprites/UI/Logo.png", std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(picture.empty());
    testing_support::LocalHttpServer server;
    server.server().Get("/orvelservices", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"result":"SUCCESS","error":0,"url_store":"https://store.example","content":")" +
                          server.Url("/logo.png") + R"("})",
                      "application/json");
    });
    server.server().Get("/logo.png",
                        [&](const httplib::Request&, httplib::Response& r) { r.set_content(picture, "image/png"); });
    ASSERT_TRUE(server.Start());
    engine::CurlHttpClient http;
    h.services().Set<engine::HttpClient>(&http);
    game::MainMenu::bannerBaseUrl = server.Url("/");
    menu.TutorialSeen();
    game::MainMenu::bannerChance = 0;
    menu.Open();
    h.Step(30);
    uint32_t plain = Px(640, 400);

    game::MainMenu::bannerChance = 100;
    menu.Open();
    ASSERT_TRUE(h.StepUntil([&] { return !menu.menu().IsBannerLoading(); }, 5'000'000));
    ASSERT_TRUE(menu.menu().banner->isOpen());
    Shot("banner_dialog");
    EXPECT_NE(Px(640, 400), plain) << "the picture over the menu";
}

} // namespace

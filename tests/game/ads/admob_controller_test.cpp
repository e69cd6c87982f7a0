// When adverts are requested, shown and hidden.
#include "game/ads/admob_controller.h"
#include "game/levels/scenes.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{
using game::AdmobController;
using game::Scenes;
using testing_support::AppHarness;

class AdmobControllerTest : public ::testing::Test
{
  protected:
    // Both scenes ask for a controller as they are built, so loading the second one tests that the
    // first instance is kept. The step runs the controller's start, where the SDK and the top
    // banner are set up.
    void SetUp() override
    {
        h.runtime().scenes().Register(Scenes::MAIN_MENU, [](engine::Runtime&) { AdmobController::CreateInstance(); });
        h.runtime().scenes().Register(Scenes::GAME_PLAY, [](engine::Runtime&) { AdmobController::CreateInstance(); });
        h.LoadScene(Scenes::MAIN_MENU);
        h.Step();
    }
    AppHarness h;
};

TEST_F(AdmobControllerTest, CreatedOnceAndKeptAcrossScenes)
{
    // The address is kept to prove that the same object, not an equal one, is there after the
    // scene change.
    AdmobController* first = AdmobController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Admob");
    Scenes::Load(Scenes::GAME_PLAY);
    h.Step(2);
    EXPECT_EQ(AdmobController::instance, first);
    EXPECT_EQ(h.runtime().FindAll<AdmobController>().size(), 1u);
    auto& ads = h.ads();
    // Bottom banner and interstitial at creation, then the SDK and the top banner at start.
    std::vector<std::string> expected = {"CreateBanner " + AdmobController::NATIVE_BANNER_ID,
                                         "LoadBanner 0",
                                         "HideBanner 0",
                                         "CreateInterstitial " + AdmobController::INTER_ID,
                                         "LoadInterstitial 0",
                                         "Initialize " + first->appId,
                                         "CreateBanner " + first->TOP_BANNER_ID,
                                         "LoadBanner 1"};
    // The copy below reads eight entries, so there must be at least that many; further calls may
    // follow them. A longer expected list needs the 8 changed too.
    ASSERT_GE(ads.calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(ads.calls.begin(), ads.calls.begin() + 8), expected);
    // Banners are numbered in order of creation: 0 is the bottom one, 1 the top one. Interstitials
    // are counted apart, also from 0.
    EXPECT_EQ(ads.banners[0].size, engine::AdvertisingService::Size::SCREEN_WIDE);
    EXPECT_EQ(ads.banners[0].position, engine::AdvertisingService::Position::BOTTOM);
    EXPECT_EQ(ads.banners[1].position, engine::AdvertisingService::Position::TOP);
}

TEST_F(AdmobControllerTest, TheBottomBannerIsHiddenByTheNextSceneChangeAndTheTopStays)
{
    // The bottom banner is hidden at creation, so it must be shown first for the scene change to
    // have something to hide.
    AdmobController::instance->ShowBanner();
    EXPECT_TRUE(h.ads().banners[0].visible);
    Scenes::Load(Scenes::GAME_PLAY);
    // Checked before any step: the banner goes away with the call to `Load` itself, not when the
    // next scene is up.
    EXPECT_FALSE(h.ads().banners[0].visible);
    Scenes::Reload();
    h.Step();
    EXPECT_FALSE(h.ads().banners[0].visible);
    EXPECT_TRUE(h.ads().banners[1].visible);
}

TEST_F(AdmobControllerTest, InterstitialShownOnlyWhenLoadedAndRenewedWhenClosed)
{
    auto& ads = h.ads();
    AdmobController::instance->ShowInterstitial();
    // The interstitial requested at creation has loaded by now, as loads succeed here unless a
    // test says otherwise.
    EXPECT_EQ(ads.interstitialsShown, 1);
    // Still on screen: a second game over shows nothing more.
    AdmobController::instance->ShowInterstitial();
    EXPECT_EQ(ads.interstitialsShown, 1);
    ads.CloseShowingInterstitial();
    // The list keeps the closed interstitial, so the fresh request makes two, and the next call
    // shows the new one.
    ASSERT_EQ(ads.interstitials.size(), 2u) << "closing requests a fresh one";
    AdmobController::instance->ShowInterstitial();
    EXPECT_EQ(ads.interstitialsShown, 2);
}

TEST(AdmobControllerFailureTest, AnInterstitialThatFailsIsNotRequestedAgainUntilOneCloses)
{
    // The harness is local, without the fixture, because loads must be set to fail before the
    // first scene creates the controller and sends its request.
    AppHarness h;
    h.ads().loadsSucceed = false;
    h.runtime().scenes().Register(Scenes::MAIN_MENU, [](engine::Runtime&) { AdmobController::CreateInstance(); });
    h.LoadScene(Scenes::MAIN_MENU);
    h.Step();
    AdmobController::instance->ShowInterstitial();
    AdmobController::instance->ShowInterstitial();
    EXPECT_EQ(h.ads().interstitialsShown, 0);
    // Neither call to show asks for another: the one entry is the request made at creation.
    EXPECT_EQ(h.ads().interstitials.size(), 1u);
    EXPECT_EQ(h.ads().Count("ShowInterstitial 0"), 0);
}

} // namespace

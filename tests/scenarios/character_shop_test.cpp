// The character shop as a player works it: the entries' states on a fresh
// install, buying with exactly enough gems and with one too few, selecting,
// tapping the selected entry, a free character, and the play scene
// spawning the selected character.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "game/state/attributes.h"
#include "game/ui/character_entry.h"
#include "game/ui/character_group.h"
#include "tests/support/menu_fixture.h"

#include <gtest/gtest.h>

namespace
{
using game::Attributes;
using game::CharacterEntry;
using testing_support::AppHarness;
using testing_support::MenuScene;
using Kind = engine::HeadlessAudioBackend::Call::Kind;

// What an entry shows: its caption, whether its price shows, whether its button works.
struct Look
{
    std::string caption;
    bool price;
    bool interactable;
    // Compares all three fields, so one EXPECT_EQ covers an entry's whole look.
    bool operator==(const Look&) const = default;
};
// Differs from OWNED only in the button: the caption is "Select" in both, and the price is gone in
// both.
const Look SELECTED{"Select", false, false};
const Look OWNED{"Select", false, true};
const Look FOR_SALE{"Buy", true, true};

class CharacterShopTest : public ::testing::Test
{
  protected:
    // Stores the gems before the menu opens, so the menu and the shop start out with that number.
    // The ASSERT at the end leaves only this helper.
    void OpenShopWith(int gems)
    {
        menu.TutorialSeen();
        menu.SetTargetIn(5 * 3600);
        Attributes::gems(gems);
        menu.Open();
        menu.OpenShop();
        ASSERT_TRUE(menu.Shown("CharactersPage"));
    }
    Look LookOf(int id)
    {
        CharacterEntry* e = menu.Entry(id);
        if (!e)
        {
            // An empty look, with no caption and both flags false, equals none of the three
            // constants. A missing entry therefore fails the comparison instead of crashing on a
            // null pointer.
            return {};
        }
        return {e->buttonText->text, e->costText->gameObject().activeSelf(), e->buyButton->interactable()};
    }
    // The character standing on the menu.
    std::string Preview()
    {
        return menu.Widget("CharacterPreview").GetComponent<engine::UiImage>()->sprite;
    }
    // Presses the entry's one button. It buys a character that is not owned yet and selects one
    // that is, so buying and selecting takes two calls.
    void Buy(int id)
    {
        menu.Click("Character" + std::to_string(id) + "/Buy");
    }
    // Counts over all calls the audio backend has recorded, not just the latest ones, so tests
    // compare running totals.
    int PurchaseSounds()
    {
        int n = 0;
        for (const auto& call : engine::HeadlessAudioBackend::Of(h.runtime())->calls())
        {
            // The condition adds 1 when it holds and 0 when it does not.
            n += call.kind == Kind::PLAY_ONE_SHOT && call.clip == "sound/purchase";
        }
        return n;
    }
    // Gives the actions of the "Player" events in the order they were reported, and fails the test
    // if one of them carries a label.
    std::vector<std::string> PlayerEvents()
    {
        std::vector<std::string> out;
        for (const auto& r : h.analytics().reports)
        {
            if (r.kind == "event" && r.nameOrCategory == "Player")
            {
                EXPECT_FALSE(r.label.has_value()) << r.action;
                out.push_back(r.action);
            }
        }
        return out;
    }

    AppHarness h;
    MenuScene menu{h};
};

TEST_F(CharacterShopTest, AFreshInstallOwnsAndSelectsOnlyTheExplorer)
{
    OpenShopWith(10);
    EXPECT_EQ(LookOf(0), SELECTED);
    // Ten gems pay for neither the 20 nor the 40, yet both entries look for sale with a working
    // button: the look does not depend on what the player can afford.
    EXPECT_EQ(LookOf(1), FOR_SALE);
    EXPECT_EQ(LookOf(2), FOR_SALE);
    EXPECT_EQ(menu.Entry(1)->costText->text, "20");
    EXPECT_EQ(menu.Entry(2)->costText->text, "40");
    EXPECT_TRUE(menu.Shown("Character0/Selected"));
    EXPECT_FALSE(menu.Shown("Character1/Selected"));
    EXPECT_EQ(menu.Text("Gems/GemText"), "10");
    EXPECT_EQ(Preview(), "Players/Player0/Idle");
}

TEST_F(CharacterShopTest, ExactlyEnoughGemsBuyTheCharacterAndASecondTapSelectsIt)
{
    OpenShopWith(20);
    // 20 gems less the price of 20 leaves 0, the edge case where the gems just suffice.
    Buy(1);
    EXPECT_EQ(Attributes::gems(), 0);
    EXPECT_TRUE(Attributes::GetPlayer(1));
    EXPECT_EQ(LookOf(1), OWNED) << "bought, not selected";
    EXPECT_EQ(LookOf(0), SELECTED);
    EXPECT_EQ(Attributes::selectedPlayer(), 0);
    // Two texts show the gems, and both must follow the purchase.
    EXPECT_EQ(menu.Text("GemText"), "0");
    EXPECT_EQ(menu.Text("Gems/GemText"), "0");
    EXPECT_EQ(PurchaseSounds(), 1);

    Buy(1);
    EXPECT_EQ(LookOf(1), SELECTED);
    EXPECT_EQ(LookOf(0), OWNED) << "the explorer's button works again";
    EXPECT_EQ(Attributes::selectedPlayer(), 1);
    EXPECT_TRUE(menu.Shown("Character1/Selected"));
    EXPECT_FALSE(menu.Shown("Character0/Selected"));
    EXPECT_EQ(Preview(), "Players/Player1/Idle") << "the menu shows the new choice at once";
    EXPECT_EQ(PurchaseSounds(), 1) << "selecting is no purchase";
    EXPECT_EQ(PlayerEvents(), (std::vector<std::string>{"Purchase player 1", "Select player 1"}));

    // The next visit rebuilds the same states from the store.
    menu.Open();
    // Read before the shop is opened, so the menu finds the selected character without the shop's
    // help.
    EXPECT_EQ(Preview(), "Players/Player1/Idle");
    menu.OpenShop();
    EXPECT_EQ(LookOf(0), OWNED);
    EXPECT_EQ(LookOf(1), SELECTED);
    EXPECT_EQ(LookOf(2), FOR_SALE);
}

TEST_F(CharacterShopTest, OneGemShortPlaysTheSoundOpensTheGemTabAndBuysNothing)
{
    OpenShopWith(19);
    Buy(1);
    // The sound plays on a failed purchase too, so a count of 1 does not mean that something was
    // bought. The gems and the ownership below settle that.
    EXPECT_EQ(PurchaseSounds(), 1);
    EXPECT_TRUE(menu.Shown("GemsPage"));
    EXPECT_FALSE(menu.Shown("CharactersPage"));
    EXPECT_EQ(Attributes::gems(), 19);
    EXPECT_FALSE(Attributes::GetPlayer(1));
    EXPECT_TRUE(PlayerEvents().empty());
}

TEST_F(CharacterShopTest, TappingTheSelectedEntryDoesNothing)
{
    OpenShopWith(10);
    Buy(0);
    EXPECT_EQ(LookOf(0), SELECTED);
    EXPECT_EQ(Attributes::selectedPlayer(), 0);
    EXPECT_TRUE(PlayerEvents().empty());
    EXPECT_EQ(PurchaseSounds(), 0);
}

TEST_F(CharacterShopTest, TheBottomBannerAdvertShowsWhileTheShopIsOpen)
{
    OpenShopWith(10);
    // Gives the visibility of the first banner at the bottom, or false if there is none. A false
    // therefore covers both a hidden banner and one never made.
    auto bottom = [&] {
        for (const auto& b : h.ads().banners)
        {
            if (b.position == engine::AdvertisingService::Position::BOTTOM)
            {
                return b.visible;
            }
        }
        return false;
    };
    EXPECT_TRUE(bottom());
    // The 30 frames give the dialog time to close before its object and the banner are checked.
    menu.Click("ShopDialog/Close", 30);
    EXPECT_FALSE(menu.Shown("ShopDialog"));
    EXPECT_FALSE(bottom());
    // The back key closes it the same way.
    menu.OpenShop();
    ASSERT_TRUE(bottom());
    engine::ScriptedInput::Of(h.runtime()).Back(engine::Time::frameCount());
    h.Step(30);
    EXPECT_FALSE(menu.Shown("ShopDialog"));
    EXPECT_FALSE(bottom());
}

TEST_F(CharacterShopTest, AFreeCharacterShowsItsPriceOfNothingAndCostsNothing)
{
    menu.TutorialSeen();
    Attributes::gems(3);
    // Loads the scene without OpenShopWith, to leave a gap before the first step in which the
    // price can be changed.
    h.LoadScene("MainMenu");
    // Priced before the entries start, as a scene would configure it.
    menu.Entry(2)->cost = 0;
    h.Step();
    menu.OpenShop();
    // A price of 0 does not make the character owned: it still has to be bought, and its price
    // still shows.
    EXPECT_EQ(LookOf(2), FOR_SALE);
    EXPECT_EQ(menu.Entry(2)->costText->text, "0");
    Buy(2);
    EXPECT_TRUE(Attributes::GetPlayer(2));
    EXPECT_EQ(Attributes::gems(), 3);
    EXPECT_EQ(LookOf(2), OWNED);
}

TEST_F(CharacterShopTest, ThePlaySceneSpawnsTheSelectedCharacter)
{
    OpenShopWith(60);
    // The first press pays 40 of the 60 gems, the second selects.
    Buy(2);
    Buy(2);
    ASSERT_EQ(Attributes::selectedPlayer(), 2);
    game::LevelManager::PlayLevel(1);
    ASSERT_TRUE(h.StepUntilSceneChange(5));
    // One more frame after the scene change, before the player is asked for.
    h.Step();
    game::PlayerController* player = game::GameManager::GetPlayer();
    ASSERT_NE(player, nullptr);
    // The controller's name carries the selected id, so player 0 spawned by default would fail
    // here.
    EXPECT_EQ(player->anim->controller(), "anim/player2");
}

} // namespace

/*
 * Shows one shop character and turns a tap on its button into a purchase or a selection. Start and
 * a completed purchase both run CheckState, which brings the texts in line with the store and
 * passes a stored selection on to the group. The group then calls Select on the entry, and that is
 * where the choice is stored.
 */
#include "game/ui/character_entry.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/state/attributes.h"
#include "game/ui/character_group.h"
#include "game/ui/main_menu.h"

#include <optional>
#include <string>

namespace game
{
namespace
{
constexpr const char* SELECT_CAPTION = "Select";

void Report(const CharacterEntry& entry, const std::string& action)
{
    if (auto* analytics = engine::ServiceOf<engine::AnalyticsService>(entry))
    {
        analytics->LogEvent("Player", action, std::nullopt);
    }
}
} // namespace

void CharacterEntry::Start()
{
    CheckState();
    if (auto* t = costText.get())
    {
        t->text = std::to_string(cost);
    }
}

void CharacterEntry::CheckState()
{
    if (!Attributes::GetPlayer(id))
    {
        return;
    }
    if (auto* t = buttonText.get())
    {
        t->text = SELECT_CAPTION;
    }
    if (auto* t = costText.get())
    {
        t->gameObject().SetActive(false);
    }
    if (Attributes::selectedPlayer() == id)
    {
        if (auto* g = group.get())
        {
            // Goes through the group, so that it knows which entry to let go when another is
            // chosen.
            g->Select(this);
        }
    }
}

void CharacterEntry::Buy()
{
    if (Attributes::GetPlayer(id))
    {
        if (auto* t = buttonText.get())
        {
            t->text = SELECT_CAPTION;
        }
        CharacterGroup* g = group.get();
        if (g && g->selectedCharacter() == this)
        {
            return;
        }
        if (g)
        {
            g->Select(this);
        }
        Report(*this, "Select player " + std::to_string(id));
        return;
    }
    MainMenu* menu = MainMenu::instance;
    // The purchase sound plays whether or not the gems suffice.
    if (menu)
    {
        menu->PlayPurchasedSFX();
    }
    int gems = Attributes::gems();
    if (gems < cost)
    {
        if (menu)
        {
            menu->OpenGemTab();
        }
        return;
    }
    // The character and its price change hands together or not at all (a
    // store that cannot keep it says so on screen).
    if (!Attributes::Atomically([&] {
            Attributes::PurchasedPlayer(id);
            // Uses the balance read before the transaction, so a repeated run writes the same
            // result: with 10 gems and a cost of 4, each run writes 6.
            Attributes::gems(gems - cost);
        }))
    {
        return;
    }
    Report(*this, "Purchase player " + std::to_string(id));
    // Owned now, but not selected: a further tap selects it.
    CheckState();
    if (menu)
    {
        menu->UpdateGemText();
    }
}

void CharacterEntry::Select(bool select)
{
    if (auto* b = buyButton.get())
    {
        b->SetInteractable(!select);
    }
    if (auto* mark = selectedMark.get())
    {
        mark->SetActive(select);
    }
    // Letting go writes nothing: the group releases the old entry first, and the new one then
    // overwrites the stored id.
    if (select)
    {
        Attributes::selectedPlayer(id);
    }
}

} // namespace game

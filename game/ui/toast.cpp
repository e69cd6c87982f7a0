/*
 * Shows a short message in a pill that grows with its text. Show sets the text before FitText
 * measures it, then makes the object active; Hide clears the text and switches the object off.
 */
#include "game/ui/toast.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

#include <algorithm>

namespace game
{

void Toast::Show(const std::string& text)
{
    if (auto* m = message.get())
    {
        m->text = text;
    }
    FitText();
    gameObject().SetActive(true);
}

void Toast::FitText()
{
    engine::UiText* m = message.get();
    auto* pill = gameObject().GetComponent<engine::RectTransform>();
    auto* box = m ? m->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!pill || !box || box == pill)
    {
        return;
    }
    if (baseHeight < 0.0f)
    {
        // The original height is taken once, while baseHeight is negative, so a short message
        // after a long one shrinks the pill back to it.
        baseHeight = pill->sizeDelta.y;
    }
    // The text's margins stay as they are; the text wraps at the same width whatever the height.
    const float margins = pill->height() - box->height();
    // With a base height of 80 and margins of 20, text 100 high gives 120, while text 30 high
    // stays at 80.
    pill->sizeDelta.y = std::max(baseHeight, m->preferredSize().y + margins);
}

void Toast::Hide()
{
    if (auto* m = message.get())
    {
        m->text.clear();
    }
    gameObject().SetActive(false);
}

bool Toast::isShown() const
{
    return gameObject().activeInHierarchy();
}

std::string Toast::text() const
{
    auto* m = message.get();
    return m ? m->text : std::string();
}

} // namespace game

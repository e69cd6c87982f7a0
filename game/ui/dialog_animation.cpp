/*
 * Animates a dialog's scale and fade as it appears and as it closes. Both directions share elapsed
 * and closing: progress() turns them into a value from 0 to 1, Apply() turns that into scale and
 * alpha, and Update() advances the time. A close ends in FinishClosing(), which hides the dialog
 * and then runs the callback.
 */
#include "game/ui/dialog_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/dialog.h"

#include <algorithm>

namespace game
{

float DialogAnimation::progress() const
{
    float length = closing ? closeSeconds : seconds;
    // A length of zero counts as finished, which also avoids dividing by it.
    return length > 0.0f ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
}

void DialogAnimation::OnEnable()
{
    elapsed = 0.0f;
    closing = false;
    afterClose = nullptr;
    if (auto* f = fade.get())
    {
        f->SetInteractable(true);
    }
    Apply();
}

void DialogAnimation::CloseAnimated(std::function<void()> then)
{
    // The close under way keeps its own callback; the one passed here is dropped.
    if (closing)
    {
        return;
    }
    closing = true;
    elapsed = 0.0f;
    afterClose = std::move(then);
    if (auto* f = fade.get())
    {
        f->SetInteractable(false);
    }
    if (closeSeconds <= 0.0f || !gameObject().activeInHierarchy())
    {
        FinishClosing();
    }
}

void DialogAnimation::FinishClosing()
{
    // Taken out first and called last, so the callback finds the dialog hidden and closing reset.
    auto then = std::move(afterClose);
    afterClose = nullptr;
    if (auto* dialog = gameObject().GetComponent<Dialog>())
    {
        dialog->Close();
    }
    else
    {
        gameObject().SetActive(false);
    }
    closing = false;
    if (then)
    {
        then();
    }
}

void DialogAnimation::Update()
{
    if (progress() >= 1.0f && !closing)
    {
        return;
    }
    elapsed += engine::Time::deltaTime();
    Apply();
    if (closing && progress() >= 1.0f)
    {
        FinishClosing();
    }
}

void DialogAnimation::Apply()
{
    float t = progress();
    if (closing)
    {
        // Shrinks slowly at first: at t = 0.5 only a quarter of the way to startScale is done.
        float scale = 1.0f - (1.0f - startScale) * t * t;
        if (auto* p = panel.get())
        {
            p->transform().SetLocalScale({scale, scale, 1.0f});
        }
        if (auto* f = fade.get())
        {
            f->alpha = 1.0f - t;
        }
        return;
    }
    // Ease out with a small overshoot (back easing).
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    float u = t - 1.0f;
    // Runs from 0 at t = 0 to 1 at t = 1, passing 1 on the way: t = 0.5 gives about 1.09.
    float eased = 1.0f + c3 * u * u * u + c1 * u * u;
    float scale = startScale + (1.0f - startScale) * eased;
    if (auto* p = panel.get())
    {
        p->transform().SetLocalScale({scale, scale, 1.0f});
    }
    if (auto* f = fade.get())
    {
        // Fully opaque from t = 0.625 on, before the scale settles.
        f->alpha = std::min(1.0f, t * 1.6f);
    }
}

} // namespace game

/*
 * Adds up frame time since the timer was enabled or the toast's text last changed, and derives
 * both the fade and the moment to hide from that one count.
 */
#include "game/ui/toast_timer.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/toast.h"

#include <algorithm>

namespace game
{

void ToastTimer::OnEnable()
{
    Restart();
}

void ToastTimer::Restart()
{
    shownFor = 0.0f;
    if (Toast* t = toast.get())
    {
        lastText = t->text();
    }
    if (auto* f = fade.get())
    {
        f->alpha = 1.0f;
    }
}

void ToastTimer::Update()
{
    Toast* t = toast.get();
    if (!t)
    {
        return;
    }
    if (t->text() != lastText)
    {
        Restart();
    }
    shownFor += engine::Time::deltaTime();
    if (auto* f = fade.get(); f && fadeSeconds > 0.0f)
    {
        // With the defaults, alpha stays 1 until 1.7 s, is 0.5 at 1.85 s and 0 from 2 s.
        f->alpha = std::clamp((seconds - shownFor) / fadeSeconds, 0.0f, 1.0f);
    }
    if (shownFor >= seconds)
    {
        t->Hide();
    }
}

} // namespace game

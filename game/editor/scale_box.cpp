/*
 * Both steps clamp to their bound before SetValue, which stores the factor, prints it with one
 * decimal if a text is set, and then calls the listener, even when the value stayed the same.
 */
#include "game/editor/scale_box.h"

#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cstdio>

namespace game
{

void ScaleBox::Start()
{
    SetValue(1.0f);
}

void ScaleBox::SetValue(float v)
{
    value_ = v;
    if (text)
    {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.1fx", static_cast<double>(v));
        text->text = shown;
    }
    if (valueChangeListener)
    {
        valueChangeListener();
    }
}

void ScaleBox::Increase()
{
    SetValue(std::min(max, value_ + step));
}

void ScaleBox::Decrease()
{
    SetValue(std::max(min, value_ - step));
}

} // namespace game

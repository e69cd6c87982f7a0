/*
 * Works out a graphic's drawn colour on demand and finds its object's RectTransform.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine
{

Color Graphic::drawColor() const
{
    return Multiply(color, stateTint_);
}

RectTransform* Graphic::rectTransform() const
{
    return gameObject().GetComponent<RectTransform>();
}

} // namespace engine

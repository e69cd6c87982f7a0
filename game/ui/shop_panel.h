#pragma once
// The shop dialog of the main menu: a tabbed dialog with no behaviour of
// its own beyond opening and closing.
#include "game/ui/dialog.h"

namespace game
{

class ShopPanel : public Dialog
{
};

} // namespace game

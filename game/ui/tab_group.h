#pragma once
// Tabs of which one shows its page at a time.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game
{

class Tab;

class TabGroup : public engine::Behaviour
{
  public:
    // Switches to `tab`: the active tab's page hides and `tab`'s shows.
    void Active(Tab* tab);
    Tab* activeTab() const
    {
        return activeTab_.get();
    }

  private:
    engine::Ref<Tab> activeTab_;
};

} // namespace game

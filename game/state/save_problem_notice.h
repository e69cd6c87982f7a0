#pragma once
// Tells the player on screen, once per run, that progress cannot be saved
// ("Progress cannot be saved: the disk is full"), in whatever scene is
// showing: each frame it looks at the store, and the first time the store
// reports a problem it puts up the toast of the "UI/SaveProblemNotice"
// template, which stays across scene changes until its timer hides it. The
// store's own log line has the details; this is the player's part of it.
// The content table installs it.
#include "engine/core/system.h"

#include <string>

namespace game
{

class SaveProblemNotice : public engine::System
{
  public:
    static constexpr const char* TEMPLATE = "UI/SaveProblemNotice";
    static constexpr const char* PREFIX = "Progress cannot be saved: ";

    void Poll() override;

    // The message shown, or "" while none has been.
    const std::string& shownText() const
    {
        return shownText_;
    }

  private:
    std::string shownText_;
};

} // namespace game

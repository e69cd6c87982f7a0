#pragma once
// The system clipboard through SDL. SDL reaches it only while its video
// subsystem runs (a window is open); before that, and in headless runs,
// the text stays in memory so copy and paste still pair up.
#include "engine/input/clipboard.h"

#include <string>

namespace engine
{

class SdlClipboard : public Clipboard
{
  public:
    std::string GetText() override;
    void SetText(std::string_view text) override;

  private:
    std::string memory_;
};

} // namespace engine

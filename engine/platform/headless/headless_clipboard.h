#pragma once
// A clipboard in memory for tests and headless runs: it holds what was set
// and counts the calls, so a test can check that a field copied or pasted.
//
//   engine::HeadlessClipboard clipboard;
//   runtime.services().Set<engine::Clipboard>(&clipboard);
#include "engine/input/clipboard.h"

#include <string>

namespace engine
{

class HeadlessClipboard : public Clipboard
{
  public:
    HeadlessClipboard() = default;
    explicit HeadlessClipboard(std::string text) : text_(std::move(text))
    {
    }

    std::string GetText() override;
    void SetText(std::string_view text) override;

    const std::string& text() const
    {
        return text_;
    }
    int reads() const
    {
        return reads_;
    }
    int writes() const
    {
        return writes_;
    }

  private:
    std::string text_;
    int reads_ = 0;
    int writes_ = 0;
};

} // namespace engine

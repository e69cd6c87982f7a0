#pragma once
// Captures every log line while it lives, for asserting on the game's texts.
#include "engine/core/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support
{

class LogCapture
{
  public:
    struct Line
    {
        engine::Log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const
    {
        return lines_;
    }
    // Lines equal to `text`.
    int Count(std::string_view text) const;
    // Whether any line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int ErrorCount() const;
    void Clear()
    {
        lines_.clear();
    }
    // Every line, one a row, for failure messages.
    std::string Dump() const;

  private:
    std::vector<Line> lines_;
};

} // namespace testing_support

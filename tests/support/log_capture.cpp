/*
 * Installs itself as the engine's log sink and answers questions about the lines received since
 * construction or the last Clear.
 */
#include "tests/support/log_capture.h"

namespace testing_support
{

LogCapture::LogCapture()
{
    // The sink holds this object's address, which is why copying is deleted.
    engine::Log::SetSink([this](engine::Log::Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture()
{
    // Sets an empty sink; one installed earlier is not put back.
    engine::Log::SetSink({});
}

int LogCapture::Count(std::string_view text) const
{
    int n = 0;
    for (const auto& l : lines_)
    {
        // The whole line must match, unlike in Contains.
        n += l.text == text ? 1 : 0;
    }
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const auto& l : lines_)
    {
        if (l.text.find(fragment) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

int LogCapture::ErrorCount() const
{
    int n = 0;
    for (const auto& l : lines_)
    {
        n += l.level == engine::Log::Level::ERROR ? 1 : 0;
    }
    return n;
}

std::string LogCapture::Dump() const
{
    std::string out;
    for (const auto& l : lines_)
    {
        out += l.text;
        out += '\n';
    }
    return out;
}

} // namespace testing_support

/*
 * Hands each line to an installed sink or, while none is set, prints it to standard error. The
 * three shorthands all pass through Write, which reads the sink and the threshold from
 * function-local statics.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine
{
namespace
{
Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}
Log::Level& DefaultLevel()
{
    static Log::Level level = Log::Level::INFO;
    return level;
}
const char* LevelName(Log::Level level)
{
    switch (level)
    {
    case Log::Level::INFO:
        return "info";
    case Log::Level::WARNING:
        return "warning";
    case Log::Level::ERROR:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Info(std::string_view line)
{
    Write(Level::INFO, line);
}
void Log::Warning(std::string_view line)
{
    Write(Level::WARNING, line);
}
void Log::Error(std::string_view line)
{
    Write(Level::ERROR, line);
}

void Log::Write(Level level, std::string_view line)
{
    if (auto& sink = CurrentSink())
    {
        sink(level, line);
        return;
    }
    // Reached only without a sink, so an installed sink gets lines of every level.
    if (level < DefaultLevel())
    {
        return;
    }
    // A string_view need not end in a null byte, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Log::SetSink(Sink sink)
{
    CurrentSink() = std::move(sink);
}

void Log::SetDefaultSinkLevel(Level level)
{
    DefaultLevel() = level;
}

} // namespace engine

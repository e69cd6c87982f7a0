#pragma once
// The engine's log: one sink for every line the engine and the game write.
// The default sink prints to standard error; tests install a capturing sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine
{

class Log
{
  public:
    enum class Level
    {
        INFO,
        WARNING,
        ERROR
    };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(Level level, std::string_view line);

    // Replaces the sink; an empty function restores the default one.
    static void SetSink(Sink sink);
    // Lines below this level are dropped by the default sink (the game window
    // keeps INFO; the command-line tools raise it to keep stdout clean).
    static void SetDefaultSinkLevel(Level level);
};

} // namespace engine

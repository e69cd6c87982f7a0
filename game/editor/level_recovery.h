#pragma once
// The editor's crash copy: its content, written to a file in the data dir
// (outside the "Data" folder, so the save panel never lists it) after every
// edit, at most once a second of game time, and when the editor is left.
// A clean exit or a discard removes it; a file found at the first start of
// the editor in a run means the last run ended without one.
#include "game/levels/level_data.h"

#include <filesystem>
#include <optional>
#include <string>

namespace game
{

class LevelRecovery
{
  public:
    static constexpr const char* FILE_NAME = "editor-recovery.json";
    static constexpr double MIN_INTERVAL = 1.0;

    static std::filesystem::path Path();
    // The level the file holds, or nothing (no file, or not a level).
    static std::optional<LevelData> Read();
    static void Remove();

    // The content changed at game time `now`: written now, or once the
    // interval since the last write has passed (Poll).
    void Changed(std::string text, double now);
    void Poll(double now);
    // Writes what is pending at once.
    void Flush();
    bool pending() const
    {
        return pending_;
    }
    int writes() const
    {
        return writes_;
    }

  private:
    void Write();

    std::string text_;
    bool pending_ = false;
    std::optional<double> lastWrite_;
    int writes_ = 0;
};

} // namespace game

#pragma once
// The editor's undo and redo: snapshots of its content as level records.
// The current content is the top; an edit that changes it pushes the old
// one onto the undo list and forgets what could be redone.
#include "game/levels/level_data.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace game
{

class EditHistory
{
  public:
    // Steps kept; the oldest go first.
    static constexpr std::size_t CAPACITY = 100;

    // Starts afresh with `current` and nothing to undo or redo.
    void Reset(LevelData current);
    // The content after an edit; false (nothing recorded) when it did not change.
    bool Record(LevelData current);
    // The content to go back to, or nothing when there is none. It becomes the current one.
    std::optional<LevelData> Undo();
    std::optional<LevelData> Redo();

    bool CanUndo() const
    {
        return !undo_.empty();
    }
    bool CanRedo() const
    {
        return !redo_.empty();
    }
    std::size_t undoCount() const
    {
        return undo_.size();
    }
    const LevelData& current() const
    {
        return current_;
    }

  private:
    std::deque<LevelData> undo_;
    std::deque<LevelData> redo_;
    LevelData current_;
};

} // namespace game

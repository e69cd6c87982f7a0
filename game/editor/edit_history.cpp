/*
 * Moves whole snapshots between two stacks around the current one. After Reset(A), Record(B) and
 * Record(C), undo_ holds A and B; Undo then returns B and puts C on redo_, and a Record(D) drops
 * C.
 */
#include "game/editor/edit_history.h"

#include <utility>

namespace game
{

void EditHistory::Reset(LevelData current)
{
    undo_.clear();
    redo_.clear();
    current_ = std::move(current);
}

bool EditHistory::Record(LevelData current)
{
    if (current == current_)
    {
        return false;
    }
    undo_.push_back(std::move(current_));
    if (undo_.size() > CAPACITY)
    {
        undo_.pop_front();
    }
    redo_.clear();
    current_ = std::move(current);
    return true;
}

std::optional<LevelData> EditHistory::Undo()
{
    if (undo_.empty())
    {
        return std::nullopt;
    }
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return current_;
}

std::optional<LevelData> EditHistory::Redo()
{
    if (redo_.empty())
    {
        return std::nullopt;
    }
    // No trimming is needed: undo and redo only pass snapshots between the lists, so their sum
    // stays within CAPACITY.
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return current_;
}

} // namespace game

#pragma once
// The editor's check of a level (game::LevelChecker), done by the game's
// solver: the fewest taps it finds to win, then one more play of them that
// notes where the character runs. Each slice plays SLICE_FRAMES frames of
// headless play (a few milliseconds), a play carried on in the next slice.
#include "app/level_solver.h"
#include "game/editor/level_check.h"

namespace engine
{
class Services;
}

class SolverLevelChecker : public game::LevelChecker
{
  public:
    static constexpr long SLICE_FRAMES = 120;
    // The path notes the character's place every this many frames.
    static constexpr long PATH_EVERY = 3;

    // The solver's search as `quarrapin solve` runs it, but done at the first win (no windows, no centring).
    SolverLevelChecker();
    explicit SolverLevelChecker(LevelSolver::Settings settings);

    std::unique_ptr<game::LevelCheck> Check(const game::LevelData& level) override;

    // Offers the check in a run of the game (the window and the screenshots).
    static void Offer(engine::Services& services);

  private:
    LevelSolver::Settings settings_;
};

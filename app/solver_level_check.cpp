/*
 * Checks a level in two phases, both advanced by the same repeated Advance calls: first the
 * solver's search, then one more play of the winning replay to record the character's path. A null
 * path_ with done_ unset means the search is still running. The result fills in as the phases go,
 * so the replay is there before the path is complete.
 */
#include "app/solver_level_check.h"

#include "app/play_session.h"
#include "engine/core/game_object.h"
#include "engine/core/services.h"
#include "engine/platform/application.h"
#include "game/gameplay/game_manager.h"
#include "game/player/player_controller.h"

#include <memory>

namespace
{

class SolverLevelCheck : public game::LevelCheck
{
  public:
    SolverLevelCheck(const game::LevelData& level, LevelSolver::Settings settings)
        : level_{0, level}, solver_(level_, settings)
    {
        result_.maxFrames = solver_.maxFrames();
    }

    bool Advance() override
    {
        if (done_)
        {
            return true;
        }
        if (!path_)
        {
            if (!solver_.AdvanceFrames(SolverLevelChecker::SLICE_FRAMES))
            {
                return false;
            }
            if (!solver_.won())
            {
                result_.failure = solver_.failure();
                done_ = true;
                return true;
            }
            // Returns false although the win is known: the path play has only been started, and
            // later calls step it.
            result_.won = true;
            result_.replay = solver_.replay();
            StartPath();
            return false;
        }
        if (path_->Step(SolverLevelChecker::SLICE_FRAMES))
        {
            path_.reset();
            done_ = true;
        }
        return done_;
    }

    const Result& result() const override
    {
        return result_;
    }

    long plays() const override
    {
        return solver_.plays();
    }

  private:
    void StartPath()
    {
        ReplayOptions options;
        // One frame more than the winning play took, so the cap does not cut the replay off before
        // its win.
        options.maxFrames = solver_.outcome().frames + 1;
        // The callback writes into result_ through `this`, so the check must stay at one address
        // while path_ exists. With PATH_EVERY at 3, frames 0, 3, 6 and so on are noted, and those
        // without an active character are skipped.
        options.afterFrame = [this](engine::Application&, long frame) {
            game::PlayerController* player = game::GameManager::GetPlayer();
            if (player && player->gameObject().activeInHierarchy() && frame % SolverLevelChecker::PATH_EVERY == 0)
            {
                result_.path.push_back(player->transform().position());
            }
            return true;
        };
        path_ = level_.Start(result_.replay, options);
    }

    // Must stay declared before solver_, whose initializer uses it.
    PlayableLevel level_;
    LevelSolver solver_;
    std::unique_ptr<PlaySession> path_;
    Result result_;
    bool done_ = false;
};

} // namespace

SolverLevelChecker::SolverLevelChecker()
{
    settings_.windows = false;
    settings_.centre = false;
}

SolverLevelChecker::SolverLevelChecker(LevelSolver::Settings settings) : settings_(settings)
{
}

std::unique_ptr<game::LevelCheck> SolverLevelChecker::Check(const game::LevelData& level)
{
    return std::make_unique<SolverLevelCheck>(level, settings_);
}

void SolverLevelChecker::Offer(engine::Services& services)
{
    services.Own<game::LevelChecker>(std::make_unique<SolverLevelChecker>());
}

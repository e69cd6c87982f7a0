#pragma once
// One headless play of a level with a replay's taps, played in steps: the
// body of `quarrapin verify` and `replay`, the solver's probes, and the
// editor's check of a level. A fresh run of the game (its own temporary
// data dir, settings, clock and statics, never the player's) is made for
// the play and freed with the session.
//
// The play is a run beside whoever made the session: each step turns to
// it (the current run, the data dir, the game's statics) and back again,
// so that a caller with a frame of its own to keep (the editor, which
// checks a level between its frames) goes on as before between the steps.
#include "app/replay_runner.h"
#include "engine/store/clock.h"
#include "engine/store/data_dir.h"
#include "game/game_statics.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine
{
class Application;
class HeadlessPlatform;
class OffscreenTarget;
class RenderSystem;
class Runtime;
class TempDir;
} // namespace engine

class PlaySession
{
  public:
    // `start` asks for the play scene (as the map or the editor would) once the run stands.
    PlaySession(const std::function<void()>& start, const Replay& replay, const ReplayOptions& options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Plays at most `frames` more frames; true once the play is over.
    bool Step(long frames);
    bool done() const
    {
        return done_;
    }
    // Frames played so far.
    long frames() const
    {
        return outcome_.frames;
    }
    // How the play ended (complete once done()).
    const ReplayOutcome& outcome() const
    {
        return outcome_;
    }
    // The play's run, for the benchmarks, which add a system of their own to it; null when nothing plays.
    engine::Runtime* runtime();

  private:
    // What a run keeps outside itself: the current run, the data dir and the game's statics. Moved out and
    // back in as the session turns (the statics hold the level's objects, and copying them cost more than a
    // frame).
    struct Surroundings
    {
        engine::Runtime* runtime = nullptr;
        engine::DataDirSettings dataDir;
        game::GameStatics statics;

        static Surroundings Take();
        void Put();
    };
    // Turns to the play's run for a while, and back to the caller's.
    class Turn
    {
      public:
        explicit Turn(PlaySession& session);
        ~Turn();

      private:
        PlaySession& session_;
        Surroundings caller_;
    };

    void Begin(const std::function<void()>& start, const Replay& replay);
    void PlayFrame();
    void Finish();

    ReplayOptions options_;
    ReplayOutcome outcome_;
    bool done_ = false;
    Surroundings own_;
    std::unique_ptr<engine::TempDir> dir_;
    // Before the application, so that they outlive everything it drew or asked.
    std::unique_ptr<engine::OffscreenTarget> target_;
    engine::ManualClock clock_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<engine::Application> app_;
    engine::RenderSystem* render_ = nullptr;
    int level_ = 0;
};

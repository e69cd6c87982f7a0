/*
 * Runs one play of a level without a window, from setting up its own application to recording how
 * it ended. Every entry that touches the play makes a Turn, which swaps the caller's surroundings
 * out and the play's in, and its destructor swaps them back. The constructor builds the run and
 * scripts all the taps ahead, Step runs frames until one decides the play or the limit is reached,
 * and the destructor takes the run down inside a last Turn. Results gather in outcome_, and done_
 * stops further frames.
 */
#include "app/play_session.h"

#include "app/stop_signal.h"
#include "content/content.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"

#include <algorithm>
#include <cstdio>

// Each Take is followed by a Put of another set, because the statics are moved out and the game
// must not run on what is left behind.
PlaySession::Surroundings PlaySession::Surroundings::Take()
{
    return {engine::Runtime::CurrentOrNull(), engine::DataDirSettings::Current(), game::GameStatics::Take()};
}

void PlaySession::Surroundings::Put()
{
    engine::Runtime::SetCurrent(runtime);
    dataDir.Restore();
    statics.Put();
}

PlaySession::Turn::Turn(PlaySession& session) : session_(session), caller_(Surroundings::Take())
{
    session_.own_.Put();
}

// Saves the play's state before putting the caller's back; the other way round, the caller's state
// would be stored as the play's. What Begin sets up is first captured here, when the constructor's
// Turn ends.
PlaySession::Turn::~Turn()
{
    session_.own_ = Surroundings::Take();
    caller_.Put();
}

// The clock starts at a fixed moment, so that whatever the play reads from it does not depend on
// the day it is run.
PlaySession::PlaySession(const std::function<void()>& start, const Replay& replay, const ReplayOptions& options)
    : options_(options), clock_(*engine::LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0))
{
    Turn turn(*this);
    Begin(start, replay);
}

// The application is destroyed while its own surroundings are current. The Turn is a local, so it
// hands back the caller's only after the body has finished.
PlaySession::~PlaySession()
{
    Turn turn(*this);
    Finish();
    app_.reset();
    game::ResetGameStatics();
}

// On either early return done_ is set and Step plays nothing. Without a data dir app_ is never
// made, so runtime() gives null; without a level the application stands but has played no frame.
void PlaySession::Begin(const std::function<void()>& start, const Replay& replay)
{
    dir_ = std::make_unique<engine::TempDir>("quarrapin-replay");
    if (dir_->path().empty())
    {
        outcome_.result = ReplayOutcome::Result::NO_DATA_DIR;
        outcome_.fault = "no temporary data dir: " + dir_->error();
        done_ = true;
        return;
    }
    if (!options_.framesDir.empty())
    {
        target_ = std::make_unique<engine::OffscreenTarget>(1280, 720);
    }
    game::ResetGameStatics();
    engine::Layers::Reset();
    engine::ApplicationConfig config;
    config.dataDir = dir_->path();
    config.registerContent = content::RegisterContent;
    // Nothing of the play is kept: its settings need no file (and no disk's wait for each write).
    config.storeInMemory = true;
    // The target is null when no frames are to be saved; render_ then stays null too, and
    // PlayFrame never draws.
    platform_ = std::make_unique<engine::HeadlessPlatform>(target_.get());
    app_ = std::make_unique<engine::Application>(*platform_, std::move(config));
    app_->services().Set<engine::Clock>(&clock_);
    engine::Runtime& rt = app_->runtime();
    // Played as by a returning player: the first-play tutorial was seen, so
    // the first tap starts the game and every tap list keeps its meaning.
    app_->store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);
    if (target_ && target_->ok())
    {
        render_ = &rt.GetOrAddSystem<engine::RenderSystem>();
        render_->SetTarget(target_.get());
        // A saved frame is the same whichever other frames were saved.
        render_->renderer()->SetRepeatableFrames(true);
    }
    start();
    // Applies the scene change at once, so that the check below sees the scene `start` asked for
    // before any frame is run.
    rt.scenes().ApplyPending();
    if (rt.scenes().activeSceneName() != game::Scenes::GAME_PLAY)
    {
        outcome_.result = ReplayOutcome::Result::NO_LEVEL;
        done_ = true;
        return;
    }
    level_ = game::LevelManager::level;
    // Replay frames count from the play scene's first frame.
    const long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(rt);
    const engine::Vec2 at{options_.tapX, options_.tapY};
    for (const Replay::Tap& t : replay.taps)
    {
        // Taps are shifted from replay frames to the engine's count: with `first` at 3, a tap [30,
        // 34] goes down at 33 and up at 37.
        script.Press(0, at, first + t.down);
        script.Release(0, at, first + t.up);
    }
}

bool PlaySession::Step(long frames)
{
    if (done_)
    {
        return true;
    }
    Turn turn(*this);
    for (long n = 0; n < frames && !done_; ++n)
    {
        // The limit is tested before a frame, not after it. With a limit of 7200, Step(7200) on an
        // undecided play runs frames 0 to 7199 and returns false; the next call sets done_. The
        // result reads TIMED_OUT throughout, since that is its starting value.
        if (outcome_.frames >= options_.maxFrames)
        {
            done_ = true;
            break;
        }
        PlayFrame();
    }
    return done_;
}

// Plays one frame and then looks for an outcome, in the order won, lost, ended by the callback. A
// stop request is looked at first, so an interrupted frame is neither run nor counted.
void PlaySession::PlayFrame()
{
    if (StopRequested())
    {
        outcome_.result = ReplayOutcome::Result::INTERRUPTED;
        done_ = true;
        return;
    }
    const long f = outcome_.frames;
    // With dumpEvery at 10, frames 0, 10 and 20 are drawn. A value of zero or less counts as 1,
    // which also keeps the remainder from dividing by zero.
    const bool dump = render_ && f % std::max(1, options_.dumpEvery) == 0;
    if (render_)
    {
        render_->SetEnabled(dump);
    }
    app_->runtime().RunFrame();
    if (dump)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05ld.png", f);
        target_->Present();
        if (!target_->SavePng(options_.framesDir / name))
        {
            outcome_.fault = "cannot write " + (options_.framesDir / name).string();
            done_ = true;
            return;
        }
    }
    // A count, not an index: a play decided in frame 0 reports 1 frame. A frame that could not be
    // saved is left out, as that path returns earlier.
    outcome_.frames = f + 1;
    // Followed in the game's own state, which FinishLevel sets as it stores the outcome: no store reads a frame.
    if (game::GameManager::lastOutcome == game::GameManager::Outcome::WON)
    {
        outcome_.result = ReplayOutcome::Result::WON;
        outcome_.stars = game::Attributes::GetStars(level_);
        done_ = true;
        return;
    }
    if (game::GameManager::lastOutcome == game::GameManager::Outcome::LOST)
    {
        outcome_.result = ReplayOutcome::Result::LOST;
        done_ = true;
        return;
    }
    if (options_.afterFrame && !options_.afterFrame(*app_, f))
    {
        done_ = true;
    }
}

engine::Runtime* PlaySession::runtime()
{
    return app_ ? &app_->runtime() : nullptr;
}

// Must come before app_ is reset, because render_ points to a system owned by the application's
// run.
void PlaySession::Finish()
{
    if (render_)
    {
        render_->SetTarget(nullptr);
        render_ = nullptr;
    }
}

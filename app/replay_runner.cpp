#include "app/replay_runner.h"

#include "app/stop_signal.h"

#include "content/content.h"
#include "engine/core/assets.h"
#include "engine/core/layers.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/offscreen_target.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"
#include "engine/render/renderer.h"
#include "engine/store/clock.h"
#include "engine/core/time.h"
#include "game/game_statics.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <system_error>

namespace
{

// Boots a run, lets `start` ask for the play scene, then plays the taps.
ReplayOutcome Play(const std::function<void()>& start, const Replay& replay, const ReplayOptions& options)
{
    ReplayOutcome outcome;
    engine::TempDir dir("quarrapin-replay");
    if (dir.path().empty())
    {
        outcome.result = ReplayOutcome::Result::NO_DATA_DIR;
        outcome.fault = "no temporary data dir: " + dir.error();
        return outcome;
    }
    // Made before the application, so it outlives every texture drawn into it.
    std::optional<engine::OffscreenTarget> target;
    if (!options.framesDir.empty())
    {
        target.emplace(1280, 720);
    }
    engine::ManualClock clock(*engine::LocalDateTime::FromFields(2026, 1, 1, 12, 0, 0));
    game::ResetGameStatics();
    engine::Layers::Reset();
    engine::ApplicationConfig config;
    config.dataDir = dir.path();
    config.registerContent = content::RegisterContent;
    engine::HeadlessPlatform platform(target ? &*target : nullptr);
    engine::Application app(platform, std::move(config));
    app.services().Set<engine::Clock>(&clock);
    engine::Runtime& rt = app.runtime();
    // Played as by a returning player: the first-play tutorial was seen, so
    // the first tap starts the game and every tap list keeps its meaning.
    app.store().SetInt(game::Strings::SHOW_GAME_TUTORIAL, 1);

    engine::RenderSystem* render = nullptr;
    if (target && target->ok())
    {
        render = &rt.GetOrAddSystem<engine::RenderSystem>();
        render->SetTarget(&*target);
        // A saved frame is the same whichever other frames were saved.
        render->renderer()->SetRepeatableFrames(true);
    }
    start();
    rt.scenes().ApplyPending();
    if (rt.scenes().activeSceneName() != game::Scenes::GAME_PLAY)
    {
        outcome.result = ReplayOutcome::Result::NO_LEVEL;
        game::ResetGameStatics();
        return outcome;
    }
    int level = game::LevelManager::level;
    int livesAtStart = game::Attributes::lives();
    long first = engine::Time::frameCount();
    auto& script = engine::ScriptedInput::Of(rt);
    engine::Vec2 at{options.tapX, options.tapY};
    for (const Replay::Tap& t : replay.taps)
    {
        script.Press(0, at, first + t.down);
        script.Release(0, at, first + t.up);
    }
    for (long f = 0; f < options.maxFrames; ++f)
    {
        if (StopRequested())
        {
            outcome.result = ReplayOutcome::Result::INTERRUPTED;
            break;
        }
        bool dump = render && f % std::max(1, options.dumpEvery) == 0;
        if (render)
        {
            render->SetEnabled(dump);
        }
        rt.RunFrame();
        if (dump)
        {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05ld.png", f);
            target->Present();
            if (!target->SavePng(options.framesDir / name))
            {
                outcome.fault = "cannot write " + (options.framesDir / name).string();
                break;
            }
        }
        outcome.frames = f + 1;
        if (int stars = game::Attributes::GetStars(level); stars > 0)
        {
            outcome.result = ReplayOutcome::Result::WON;
            outcome.stars = stars;
            break;
        }
        if (game::Attributes::lives() < livesAtStart)
        {
            outcome.result = ReplayOutcome::Result::LOST;
            break;
        }
        if (options.afterFrame && !options.afterFrame(app, f))
        {
            break;
        }
    }
    if (render)
    {
        render->SetTarget(nullptr);
    }
    game::ResetGameStatics();
    return outcome;
}

} // namespace

const char* ReplayOutcome::Name(Result r)
{
    switch (r)
    {
    case Result::WON:
        return "won";
    case Result::LOST:
        return "lost";
    case Result::TIMED_OUT:
        return "timed out";
    case Result::NO_LEVEL:
        return "no level";
    case Result::NO_DATA_DIR:
        return "no data dir";
    case Result::INTERRUPTED:
        return "interrupted";
    }
    return "?";
}

ReplayOutcome PlayBuiltInLevel(int level, const Replay& replay, const ReplayOptions& options)
{
    return Play([level] { game::LevelManager::PlayLevel(level); }, replay, options);
}

ReplayOutcome PlayLevelRecord(const game::LevelData& record, const Replay& replay, const ReplayOptions& options)
{
    return Play(
        [&record] {
            game::LevelManager::data = record;
            game::Scenes::Load(game::Scenes::GAME_PLAY);
        },
        replay, options);
}

ReplayOutcome PlayableLevel::Play(const Replay& replay, const ReplayOptions& options) const
{
    if (record)
    {
        return PlayLevelRecord(*record, replay, options);
    }
    return PlayBuiltInLevel(builtIn, replay, options);
}

std::optional<Replay> ShippedReplay(int level)
{
    auto text = engine::ReadTextAsset("levels/replays/" + std::to_string(level), ".json");
    if (!text)
    {
        return std::nullopt;
    }
    return Replay::Parse(*text);
}

#include "game/gameplay/play_test_recorder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"

namespace game
{

void PlayTestRecorder::Start()
{
    startFrame_ = engine::Time::frameCount();
}

void PlayTestRecorder::Update()
{
    if (!LevelManager::isPlayTest)
    {
        // A level of the game: the scene stays one all through, so there is nothing to keep.
        StopUpdates();
        return;
    }
    // Paused, or held by the first play's tutorial: the traps and shooters did not wait the same.
    if (GameManager::GetState() == GameState::PAUSE || GameManager::GetState() == GameState::TUTORIAL)
    {
        paused_ = true;
    }
    const long frame = engine::Time::frameCount() - startFrame_;
    if (finger_ >= 0)
    {
        // The tap ends when its finger lifts, or is gone.
        bool held = false;
        for (const engine::Touch& t : engine::Input::touches())
        {
            if (t.fingerId == finger_)
            {
                held = t.phase != engine::TouchPhase::ENDED && t.phase != engine::TouchPhase::CANCELED;
            }
        }
        if (!held)
        {
            taps_.taps.back().up = frame;
            finger_ = -1;
        }
        return;
    }
    if (engine::Input::touchCount() == 0)
    {
        return;
    }
    const engine::Touch& touch = engine::Input::GetTouch(0);
    auto* events = gameObject().runtime().GetSystem<engine::EventSystem>();
    if (touch.phase != engine::TouchPhase::BEGAN || (events && events->IsPointerOverUi(touch.fingerId)))
    {
        return;
    }
    finger_ = touch.fingerId;
    taps_.taps.push_back({frame, frame});
}

void PlayTestRecorder::Won()
{
    if (!LevelManager::isPlayTest || !LevelManager::data)
    {
        return;
    }
    if (paused_)
    {
        engine::Log::Info("Play-test won after a pause: no proof kept");
        return;
    }
    LevelProof proof{taps_, LevelProof::CheckOf(*LevelManager::data)};
    if (finger_ >= 0)
    {
        proof.replay.taps.back().up = engine::Time::frameCount() - startFrame_;
    }
    engine::Log::Info("Play-test won with " + std::to_string(proof.replay.taps.size()) + " taps: proof kept");
    lastWin = std::move(proof);
}

} // namespace game

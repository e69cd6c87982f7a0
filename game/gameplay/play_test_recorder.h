#pragma once
// Keeps the taps of a play-test from the editor, in the replay's frames
// (counted from the play scene's first frame): the presses the game takes
// as taps, that is the first finger going down outside the UI, and when it
// lifts. When the play reaches the treasure those taps prove the level can
// be won, and the editor keeps them with the level. A play that was paused
// on the way proves nothing: the traps and shooters did not wait the same.
#include "engine/core/behaviour.h"
#include "game/levels/level_proof.h"

#include <optional>

namespace game
{

class PlayTestRecorder : public engine::Behaviour
{
  public:
    // The proof of the last play-test that reached the treasure (none until one does; the editor takes it).
    static inline std::optional<LevelProof> lastWin;

    // The play reached the treasure (the game manager's level-complete step).
    void Won();

    void Start() override;
    void Update() override;

  private:
    long startFrame_ = 0;
    Replay taps_;
    int finger_ = -1;
    bool paused_ = false;
};

} // namespace game

#pragma once
// The play scene's background music and the list of the level objects'
// sound sources, so the sound switch mutes or unmutes everything at once.
// The music stops while the game is off the screen.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace engine
{
class AudioSource;
}

namespace game
{

class SoundManager : public engine::Behaviour
{
  public:
    static inline SoundManager* instance = nullptr;

    // Scene configuration: the music source and the clips to choose from (resource paths).
    engine::Ref<engine::AudioSource> bgm;
    std::vector<std::string> bgmClips;

    // Registers an effect source; a source registered twice is listed twice.
    void AddSource(engine::AudioSource* source);
    // Mutes (isOn false) or unmutes the music and every registered source.
    void ToggleSound(bool isOn);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Ref<engine::AudioSource>> sources;
    bool stoppedWhileHidden = false;
};

} // namespace game

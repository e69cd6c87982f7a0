/*
 * Plays one randomly picked clip as background music and applies the sound switch to it and to the
 * registered sources. Start takes the switch's stored state for the music; later changes come
 * through ToggleSound. Update acts only when the hidden state and stoppedWhileHidden differ, so
 * the music is stopped or started once per change.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "game/state/attributes.h"

namespace game
{

void SoundManager::OnCreate()
{
    instance = this;
}

void SoundManager::OnDestroy()
{
    if (instance == this)
    {
        instance = nullptr;
    }
}

void SoundManager::Start()
{
    engine::AudioSource* music = bgm.get();
    if (!music)
    {
        return;
    }
    if (!bgmClips.empty())
    {
        int index = engine::Random::Range(0, static_cast<int>(bgmClips.size()));
        music->SetClip(bgmClips[static_cast<size_t>(index)]);
        music->Play();
    }
    music->SetMute(!Attributes::soundOn());
}

void SoundManager::Update()
{
    // The music stops while the game is off the screen and starts again when it is back.
    engine::AudioSource* music = bgm.get();
    bool hidden = engine::Input::isHidden();
    if (!music || hidden == stoppedWhileHidden)
    {
        return;
    }
    // Music that was not playing when the game was hidden leaves the flag false, so coming back
    // does not start it.
    if (hidden && music->isPlaying())
    {
        music->Stop();
        stoppedWhileHidden = true;
    }
    else if (!hidden)
    {
        music->Play();
        stoppedWhileHidden = false;
    }
}

void SoundManager::AddSource(engine::AudioSource* source)
{
    sources.emplace_back(source);
}

void SoundManager::ToggleSound(bool isOn)
{
    if (auto* music = bgm.get())
    {
        music->SetMute(!isOn);
    }
    for (auto& s : sources)
    {
        if (auto* source = s.get())
        {
            source->SetMute(!isOn);
        }
    }
}

} // namespace game

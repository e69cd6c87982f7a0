/*
 * Plays clips through SDL_mixer, or falls back to a silent backend when no device can be opened.
 * OpenSdlAudio brings up SDL audio and the mixer, and the backend it returns shuts both down. Each
 * source's address maps to its voices and its last known mute and volume; a voice is one sound on
 * one mixer channel. channelUsed_ books those channels, and a channel stays booked until its voice
 * is halted or Advance sees that it has ended. Advance must therefore run regularly, and Release
 * must come before a source's address is reused.
 */
#include "engine/platform/sdl/sdl_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine
{
namespace
{
constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;

// Owns the decoded chunk; StartVoice casts back to this type to reach it.
struct MixerClipData : AudioClipData
{
    Mix_Chunk* chunk = nullptr;
    ~MixerClipData() override
    {
        // Freeing after the device closed is allowed; the mixer only halts
        // channels that still play it while it is open.
        Mix_FreeChunk(chunk);
    }
};

#if defined(__linux__)
// ALSA is a C library, so the handler it calls back is declared with C linkage.
extern "C"
{
    using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
    static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...)
    {
    }
}

// Without a sound card ALSA prints a screen of complaints to stderr while
// SDL probes it; the game says it once, in its own log, instead. ALSA is
// reached the way SDL reaches it, at run time, so nothing links against it.
class QuietAlsa
{
  public:
    QuietAlsa()
    {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library_)
        {
            set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        }
        // Without the library or the symbol set_ stays null, and the guard does nothing.
        if (set_)
        {
            set_(&IgnoreAlsaError);
        }
    }
    ~QuietAlsa()
    {
        // The handler is reset while the library is still held, since set_ points into it.
        if (set_)
        {
            set_(nullptr); // ALSA's own printer again
        }
        if (library_)
        {
            dlclose(library_);
        }
    }
    // A copy would reset the handler and close the library a second time.
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
    AlsaSetErrorHandler set_ = nullptr;
};
#else
struct QuietAlsa
{
};
#endif

// The failure paths of OpenSdlAudio end here, so its caller gets a working backend and not null.
std::unique_ptr<AudioBackend> Silent(const std::string& reason)
{
    Log::Info("Audio: " + reason + "; the game runs without sound");
    return std::make_unique<HeadlessAudioBackend>(false);
}
} // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options)
{
    [[maybe_unused]] QuietAlsa quiet; // an empty guard where there is no ALSA
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return Silent(std::string("no audio driver (") + SDL_GetError() + ")");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL can pick its dummy driver when nothing else works. It opens without error but is not
    // heard, so it counts as no sound unless the options allow it, as a test may want.
    if (!options.allowDummyDriver && driver && std::strcmp(driver, "dummy") == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent("only the dummy audio driver");
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) != 0)
    {
        // The error text is copied at once, before later calls can replace it.
        std::string reason = std::string("no sound device (") + Mix_GetError() + ")";
        // SDL's audio stays initialised: shutting it down waits for the
        // driver's device-watch thread (a tenth of a second with ALSA),
        // which held up the first frame. It goes with the process.
        return Silent(reason);
    }
    return std::make_unique<SdlMixerBackend>();
}

SdlMixerBackend::SdlMixerBackend()
{
    // Sized by what the mixer really allocated; the index is the channel number.
    channelUsed_.assign(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), false);
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Channels stop first, then the mixer closes, and SDL's audio goes last because the mixer runs
    // on it.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioClipData> SdlMixerBackend::LoadClip(const std::filesystem::path& file, double& length,
                                                         std::string& error)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
    {
        error = Mix_GetError();
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Mix_LoadWAV converts the sound to the device's format, so the length follows from the
    // device's spec and not the file's. With 16-bit stereo at 44100 Hz a frame is 16 / 8 × 2 = 4
    // bytes, so 176400 bytes are 44100 frames, or 1 second. A spec of zeros gives length 0 instead
    // of a division by zero.
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    length = frequency > 0 && bytesPerFrame > 0
                 ? static_cast<double>(chunk->alen) / bytesPerFrame / static_cast<double>(frequency)
                 : 0.0;
    auto data = std::make_unique<MixerClipData>();
    data->chunk = chunk;
    return data;
}

int SdlMixerBackend::MixVolume(const Voices& v, const Voice& voice)
{
    if (v.mute)
    {
        return 0;
    }
    const float level = std::clamp(v.volume * voice.scale, 0.0f, 1.0f);
    return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

int SdlMixerBackend::FreeChannel()
{
    for (size_t i = 0; i < channelUsed_.size(); ++i)
    {
        // Both tests matter: a sound that has ended keeps its booking until Advance drops its
        // voice. Reusing the channel earlier would leave two voices pointing at it, and stopping
        // one would cut off the other.
        if (!channelUsed_[i] && Mix_Playing(static_cast<int>(i)) == 0)
        {
            return static_cast<int>(i);
        }
    }
    // Doubles the channels, 32 to 64, 128 and then 256. The first new channel has the old count as
    // its number. If the mixer grants no more, the search ends with -1.
    if (channelUsed_.size() < MAX_CHANNELS)
    {
        const size_t before = channelUsed_.size();
        const int now = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(before * 2, MAX_CHANNELS)));
        channelUsed_.resize(static_cast<size_t>(std::max(now, 0)), false);
        if (channelUsed_.size() > before)
        {
            return static_cast<int>(before);
        }
    }
    return -1;
}

void SdlMixerBackend::StartVoice(const AudioSource& source, const AudioClip& clip, Voice voice)
{
    const auto* data = dynamic_cast<const MixerClipData*>(clip.data());
    // Clip data from another backend, or none at all, is ignored; its chunk could not be played
    // here.
    if (!data || data->owner != this)
    {
        return;
    }
    const int channel = FreeChannel();
    if (channel < 0)
    {
        if (!fullLogged_)
        {
            fullLogged_ = true;
            Log::Warning("Audio: every mixer channel is busy; a sound was skipped");
        }
        return;
    }
    // Makes the entry on a source's first sound and takes mute and volume afresh, as SetMute and
    // SetVolume skip sources without an entry.
    Voices& v = sources_[&source];
    v.mute = source.mute();
    v.volume = source.volume();
    voice.channel = channel;
    voice.length = clip.length();
    // The volume goes on before the channel starts: a muted source stays silent.
    Mix_Volume(channel, MixVolume(v, voice));
    // The mixer loops forever on -1 and plays once on 0. On failure an entry made just for this
    // sound is removed again, and the channel was not booked yet.
    if (Mix_PlayChannel(channel, data->chunk, voice.loop ? -1 : 0) < 0)
    {
        if (v.voices.empty())
        {
            sources_.erase(&source);
        }
        return;
    }
    channelUsed_[static_cast<size_t>(channel)] = true;
    v.voices.push_back(voice);
}

// Frees the channel at once, so callers must drop the voice afterwards, or it would go on steering
// a channel that another sound may take.
void SdlMixerBackend::HaltVoice(const Voice& voice)
{
    Mix_HaltChannel(voice.channel);
    channelUsed_[static_cast<size_t>(voice.channel)] = false;
}

// Restarts the source's own sound: the old one is halted, while its one-shots play on. An entry
// left empty because the new sound could not start is removed by the next Advance.
void SdlMixerBackend::Play(const AudioSource& source, const AudioClip& clip)
{
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        auto& voices = it->second.voices;
        for (const Voice& voice : voices)
        {
            if (voice.own)
            {
                HaltVoice(voice);
            }
        }
        std::erase_if(voices, [](const Voice& voice) { return voice.own; });
    }
    Voice voice;
    voice.own = true;
    voice.loop = source.loop;
    StartVoice(source, clip, voice);
}

// Halts nothing first, so repeated shots overlap, each on its own channel.
void SdlMixerBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale)
{
    Voice voice;
    voice.scale = volumeScale;
    StartVoice(source, clip, voice);
}

// Ends one-shots as well as the source's own sound, and forgets the stored mute and volume.
void SdlMixerBackend::Stop(const AudioSource& source)
{
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        for (const Voice& voice : it->second.voices)
        {
            HaltVoice(voice);
        }
        sources_.erase(it);
    }
}

void SdlMixerBackend::SetMute(const AudioSource& source, bool mute)
{
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        it->second.mute = mute;
        for (const Voice& voice : it->second.voices)
        {
            // Worked out per voice because each has its own scale. The volume stays stored while
            // muted, so unmuting brings back the right level.
            Mix_Volume(voice.channel, MixVolume(it->second, voice));
        }
    }
}

void SdlMixerBackend::SetVolume(const AudioSource& source, float volume)
{
    if (auto it = sources_.find(&source); it != sources_.end())
    {
        // Stored even while muted, when MixVolume still answers 0; it is heard once the mute is
        // lifted.
        it->second.volume = volume;
        for (const Voice& voice : it->second.voices)
        {
            Mix_Volume(voice.channel, MixVolume(it->second, voice));
        }
    }
}

bool SdlMixerBackend::IsPlaying(const AudioSource& source) const
{
    auto it = sources_.find(&source);
    if (it == sources_.end())
    {
        return false;
    }
    // Asks the mixer directly, so it turns false when the sound ends, without waiting for Advance.
    // One-shots do not count.
    return std::any_of(it->second.voices.begin(), it->second.voices.end(),
                       [](const Voice& voice) { return voice.own && Mix_Playing(voice.channel) != 0; });
}

double SdlMixerBackend::PlayTime(const AudioSource& source) const
{
    auto it = sources_.find(&source);
    if (it != sources_.end())
    {
        for (const Voice& voice : it->second.voices)
        {
            if (voice.own)
            {
                // The time is the sum of the seconds given to Advance, not the mixer's position. A
                // loop wraps: 7.5 seconds into a 3 second clip gives 1.5. The length check keeps
                // fmod from dividing by zero.
                return voice.loop && voice.length > 0.0 ? std::fmod(voice.time, voice.length) : voice.time;
            }
        }
    }
    return 0.0;
}

int SdlMixerBackend::VoiceCount(const AudioSource& source) const
{
    auto it = sources_.find(&source);
    // Sounds that have ended still count until the next Advance.
    return it == sources_.end() ? 0 : static_cast<int>(it->second.voices.size());
}

int SdlMixerBackend::OwnChannelVolume(const AudioSource& source) const
{
    auto it = sources_.find(&source);
    if (it != sources_.end())
    {
        for (const Voice& voice : it->second.voices)
        {
            if (voice.own)
            {
                // A volume of -1 asks the mixer for the level without changing it.
                return Mix_Volume(voice.channel, -1);
            }
        }
    }
    return -1;
}

void SdlMixerBackend::Release(const AudioSource& source)
{
    Stop(source);
}

void SdlMixerBackend::Advance(double seconds)
{
    // Channels that finished on their own are free again.
    for (auto it = sources_.begin(); it != sources_.end();)
    {
        auto& voices = it->second.voices;
        for (Voice& voice : voices)
        {
            voice.time += seconds;
            if (Mix_Playing(voice.channel) == 0)
            {
                // The booking is cleared before the channel number is overwritten; -1 then marks
                // the voice for removal below.
                channelUsed_[static_cast<size_t>(voice.channel)] = false;
                voice.channel = -1;
            }
        }
        std::erase_if(voices, [](const Voice& voice) { return voice.channel < 0; });
        // Erasing returns the next entry, so the loop never steps from a removed one.
        it = voices.empty() ? sources_.erase(it) : std::next(it);
    }
}

} // namespace engine

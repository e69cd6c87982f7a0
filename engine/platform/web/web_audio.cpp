#include "engine/platform/web/web_audio.h"

#include "engine/audio/audio_backend.h"
#include "engine/platform/sdl/sdl_audio.h"

#include <emscripten/emscripten.h>

namespace
{
// SDL keeps its audio context at Module.SDL2.audioContext. The listeners run inside the gesture, which is what
// lets resume() start the sound.
// clang-format off
EM_JS(void, quarrapin_resume_audio_on_touch, (), {
    function resume() {
        var audio = Module.SDL2 && Module.SDL2.audioContext;
        if (audio && audio.state !== "running" && audio.state !== "closed") audio.resume();
    }
    ["touchend", "mousedown", "keydown"].forEach(function(type) {
        document.addEventListener(type, resume, { capture: true, passive: true });
    });
});
// clang-format on
} // namespace

namespace engine
{

std::unique_ptr<AudioBackend> OpenWebAudio()
{
    std::unique_ptr<AudioBackend> audio = OpenSdlAudio();
    quarrapin_resume_audio_on_touch();
    return audio;
}

} // namespace engine

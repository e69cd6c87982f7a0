#pragma once
// Sound in the web page: SDL2_mixer over the browser's Web Audio. Browsers keep a page's audio silent until
// the player touches it, so the first touch, click or key press resumes it (and later ones do again if the
// browser suspended it meanwhile).
#include <memory>

namespace engine
{

class AudioBackend;

std::unique_ptr<AudioBackend> OpenWebAudio();

} // namespace engine

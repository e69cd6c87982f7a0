#include "engine/render/sprite_preloader.h"

#include "engine/render/sprite_library.h"

namespace engine
{

void SpritePreloader::Update()
{
    // The first frame decodes what it shows; the rest waits for the frames after it.
    if (!firstFrameGone_)
    {
        firstFrameGone_ = true;
        return;
    }
    // Those loaded already cost nothing: go on to the first that is not.
    while (next_ < sprites.size())
    {
        const std::string& path = sprites[next_++];
        if (!SpriteLibrary::IsLoaded(path))
        {
            SpriteLibrary::Find(path);
            return;
        }
    }
}

} // namespace engine

/*
 * Plays a character's idle sheet in an image: Show picks the sheet and restarts the loop, and
 * Update turns elapsed time into a frame number.
 */
#include "game/ui/character_preview.h"

#include "engine/core/time.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "game/state/attributes.h"

#include <algorithm>

namespace game
{

void CharacterPreview::Show(int id)
{
    engine::UiImage* picture = image.get();
    if (!picture || id < 0 || id >= static_cast<int>(idleSheets.size()))
    {
        return;
    }
    picture->sprite = idleSheets[static_cast<size_t>(id)];
    const engine::SpriteInfo* info = engine::SpriteLibrary::Info(picture->sprite);
    // A sprite without info counts as one frame, which Update leaves still.
    frames = info ? std::max(1, info->frameCount) : 1;
    time = 0.0f;
    picture->frame = 0;
}

void CharacterPreview::Start()
{
    Show(Attributes::selectedPlayer());
}

void CharacterPreview::Update()
{
    engine::UiImage* picture = image.get();
    if (!picture || frames <= 1)
    {
        return;
    }
    time += engine::Time::deltaTime();
    // At 6 frames per second with 4 frames, 1.5 seconds give 9, which wraps to frame 1.
    picture->frame = static_cast<int>(time * framesPerSecond) % frames;
}

} // namespace game

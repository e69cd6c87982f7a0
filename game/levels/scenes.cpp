/*
 * Passes scene changes to the current runtime's scene manager, hiding the banner first when an
 * AdmobController exists; without one the scene changes all the same.
 */
#include "game/levels/scenes.h"

#include "engine/core/runtime.h"
#include "game/ads/admob_controller.h"

namespace game
{

void Scenes::Load(std::string_view name)
{
    if (AdmobController::instance)
    {
        AdmobController::instance->HideBanner();
    }
    engine::Runtime::Current().scenes().Load(name);
}

void Scenes::Reload()
{
    if (AdmobController::instance)
    {
        AdmobController::instance->HideBanner();
    }
    engine::Runtime::Current().scenes().Reload();
}

bool Scenes::IsScene(std::string_view name)
{
    return engine::Runtime::Current().scenes().activeSceneName() == name;
}

} // namespace game

/*
 * Turns presses into the animator's "Next" trigger, and publishes Finish by name so that an
 * animation event can end the overlay.
 */
#include "game/ui/tutorial_dialog.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/gameplay/game_manager.h"

namespace game
{

TutorialDialog::TutorialDialog()
{
    Publish("Finish", [this] { Finish(); });
}

void TutorialDialog::OnEnable()
{
    // Update ignores input while the frame count still equals this.
    openedFrame = engine::Time::frameCount();
}

void TutorialDialog::Update()
{
    // The press that opened the overlay is not one of its own.
    if (engine::Time::frameCount() == openedFrame)
    {
        return;
    }
    bool touchDown = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::BEGAN;
    // A pointer press and a touch beginning in the same frame set the trigger once.
    if (engine::Input::GetPointerDown(0) || touchDown)
    {
        if (auto* a = anim.get())
        {
            a->SetTrigger("Next");
        }
    }
}

void TutorialDialog::Finish()
{
    gameObject().SetActive(false);
    if (GameManager::instance)
    {
        // Without a GameManager the overlay still hides.
        GameManager::instance->StartGame();
    }
}

} // namespace game

#include "game/ui/dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/dialog_group.h"

namespace game
{
Dialog* Dialog::Front()
{
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime)
    {
        return nullptr;
    }
    // Live dialogs are the open ones, in the order they were built.
    std::vector<Dialog*> open = runtime->FindAll<Dialog>();
    return open.empty() ? nullptr : open.back();
}

void Dialog::Back()
{
    if (onBack)
    {
        // Copied: the action may change what the dialog does next.
        auto action = onBack;
        action();
        return;
    }
    if (auto* pop = gameObject().GetComponent<DialogAnimation>())
    {
        if (!pop->isClosing())
        {
            pop->CloseAnimated();
        }
        return;
    }
    Close();
}

void Dialog::Open()
{
    DialogGroup* g = group.get();
    if (!g)
    {
        gameObject().SetActive(true);
        return;
    }
    // Already the group's choice: left as it is, even when closed since.
    if (g->activeDialog.get() == this)
    {
        return;
    }
    if (Dialog* other = g->activeDialog.get())
    {
        other->Close();
    }
    gameObject().SetActive(true);
    g->activeDialog = this;
}

void Dialog::Close()
{
    if (gameObject().activeSelf())
    {
        // Its pictures go with it, not a few seconds later.
        if (auto* render = gameObject().runtime().GetSystem<engine::RenderSystem>())
        {
            render->ReleaseUnusedTextures();
        }
    }
    gameObject().SetActive(false);
}

void Dialog::Toogle()
{
    bool shown = gameObject().activeSelf();
    DialogGroup* g = group.get();
    if (g)
    {
        Dialog* other = g->activeDialog.get();
        if (other && other != this)
        {
            other->Close();
        }
        if (!shown)
        {
            g->activeDialog = this;
        }
    }
    gameObject().SetActive(!shown);
}

bool Dialog::isOpen() const
{
    return gameObject().activeInHierarchy();
}

} // namespace game

/*
 * Watches the store for a save problem and puts its text into a toast; shownText_ holds the
 * message and also ends the polling work.
 */
#include "game/state/save_problem_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/ui/toast.h"

namespace game
{

void SaveProblemNotice::Poll()
{
    engine::KeyValueStore* store = runtime().services().Find<engine::KeyValueStore>();
    if (!shownText_.empty() || !store || store->saveProblem().empty())
    {
        return;
    }
    // Set before the template is built, so a missing toast is logged once and not at each poll.
    shownText_ = PREFIX + store->saveProblem();
    engine::GameObject* notice = engine::Instantiate(TEMPLATE);
    Toast* toast = notice ? notice->GetComponentInChildren<Toast>(true) : nullptr;
    if (!toast)
    {
        engine::Log::Error(std::string("The save notice template '") + TEMPLATE + "' has no toast");
        return;
    }
    notice->runtime().KeepAcrossScenes(*notice);
    toast->Show(shownText_);
}

} // namespace game

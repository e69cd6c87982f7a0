// The player learns on screen, once per run and over whatever scene shows, that progress cannot be saved.
#include "game/state/save_problem_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/levels/scenes.h"
#include "game/ui/toast.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using testing_support::AppHarness;

game::Toast* NoticeToast(AppHarness& h)
{
    for (game::Toast* toast : h.runtime().FindAll<game::Toast>())
    {
        if (toast->gameObject().name() == "Notice")
        {
            return toast;
        }
    }
    return nullptr;
}

// A store whose file cannot be opened: its folder is a plain file.
std::unique_ptr<engine::KeyValueStore> FailingStore(AppHarness& h)
{
    std::ofstream(h.dataDir() / "not-a-folder") << "x";
    return engine::KeyValueStore::Open(h.dataDir() / "not-a-folder" / "quarrapin.db");
}

TEST(SaveProblemNoticeTest, ShowsOnceOverEveryScene)
{
    AppHarness h;
    auto failing = FailingStore(h);
    ASSERT_FALSE(failing->saveProblem().empty());
    h.services().Set<engine::KeyValueStore>(failing.get());
    h.LoadScene(game::Scenes::GAME_PLAY);
    h.Step();
    game::Toast* toast = NoticeToast(h);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isShown());
    EXPECT_EQ(toast->text(), "Progress cannot be saved: the save file cannot be opened");

    h.LoadScene(game::Scenes::MAIN_MENU);
    h.Step();
    ASSERT_EQ(NoticeToast(h), toast) << "the notice went with the scene";
    EXPECT_TRUE(toast->isShown());

    ASSERT_TRUE(h.StepUntil([&] { return !toast->isShown(); }, 60 * 10));
    // Another fault later in the run is not shown again.
    auto other = FailingStore(h);
    h.services().Set<engine::KeyValueStore>(other.get());
    h.Step(5);
    EXPECT_FALSE(toast->isShown());
    h.services().Set<engine::KeyValueStore>(&h.app().store());
}

TEST(SaveProblemNoticeTest, HealthyStoreShowsNothing)
{
    AppHarness h;
    h.LoadScene(game::Scenes::MAIN_MENU);
    h.Step(3);
    EXPECT_EQ(NoticeToast(h), nullptr);
}

} // namespace

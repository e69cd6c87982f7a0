// Each game action that changes several stored values keeps all of them or none, wherever the process is killed:
// a writer is killed at its first write or fsync, then at its second, and so on until it gets through, and each
// time the store must hold the values from before the action or those after it, never a mix.
#include "game/state/attributes.h"

#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/gameplay/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/ui/character_entry.h"
#include "game/ui/main_menu.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/play_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <variant>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value>;

constexpr int LEVEL = 12;

struct Action
{
    // Where the action is taken: in a play of the fixture level, or in the main menu with its shop open.
    enum class Scene
    {
        PLAY,
        MENU
    };
    const char* name;
    Values before;
    Values after;
    Scene scene;
    std::function<void()> run;
};

void PrintTo(const Action& a, std::ostream* out)
{
    *out << a.name;
}

const Action ACTIONS[] = {
    {"PayForLives",
     {{"Diamonds", 5}, {"Lives", 0}},
     {{"Diamonds", 4}, {"Lives", 3}},
     Action::Scene::PLAY,
     [] { game::GameManager::instance->PayAndReplay(); }},
    {"Death",
     {{"Diamonds", 5}, {"Lives", 3}},
     {{"Diamonds", 6}, {"Lives", 2}},
     Action::Scene::PLAY,
     [] { game::GameManager::instance->FinishLevel(false); }},
    {"Win",
     {{"Lives", 2}, {"canPlayLevel", LEVEL}, {"star_at_level_12", 1}},
     {{"Lives", 3}, {"canPlayLevel", LEVEL + 1}, {"star_at_level_12", 2}},
     Action::Scene::PLAY,
     [] { game::GameManager::instance->FinishLevel(true); }},
    {"BuyACharacter",
     {{"Diamonds", 20}, {"PurchasedPlayer1", 1}},
     {{"Diamonds", 0}, {"PurchasedPlayer1", 0}},
     Action::Scene::MENU,
     [] {
         for (game::CharacterEntry* entry : engine::Runtime::Current().FindAll<game::CharacterEntry>())
         {
             if (entry->id == 1)
             {
                 entry->Buy();
             }
         }
     }},
    // A full machine pays five gems and is full again five hours after the harness's clock.
    {"TakeTheFreeGems",
     {{"Diamonds", 10}, {"TargetTime", std::string("2026-03-14 09:30:00")}},
     {{"Diamonds", 15}, {"TargetTime", std::string("2026-03-14 17:00:00")}},
     Action::Scene::MENU,
     [] { game::MainMenu::instance->TakeGem(); }},
};

Values Read(const fs::path& file, const Values& keys)
{
    auto store = engine::KeyValueStore::Open(file);
    Values out;
    for (const auto& [key, value] : keys)
    {
        if (std::holds_alternative<int>(value))
        {
            out[key] = store->GetInt(key, -1);
        }
        else
        {
            out[key] = store->GetString(key, "(none)");
        }
    }
    return out;
}

std::string Show(const Values& values)
{
    std::string text;
    for (const auto& [key, value] : values)
    {
        text +=
            key + "=" +
            (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value)) +
            " ";
    }
    return text;
}

// Child side: plays the fixture level (or opens the menu and its shop), switches to the store at `file`, then runs
// the action with the process to be killed at its `killAt`-th write or fsync. Exits 0 when the action got through.
[[noreturn]] void RunAction(const Action& action, const fs::path& file, const fs::path& scratch, int killAt)
{
    // The harness's own data dir goes under the parent's folder, which removes it whatever happens here.
    ::setenv("TMPDIR", scratch.c_str(), 1);
    testing_support::AppHarness h;
    testing_support::PlayScene play{h};
    testing_support::MenuScene menu{h};
    if (action.scene == Action::Scene::PLAY)
    {
        testing_support::FixtureLevel level;
        level.Floor(-5.76f, 5.76f).Door(-4.32f).Treasure(4.32f);
        game::LevelManager::level = LEVEL;
        play.Start(level.data);
    }
    else
    {
        menu.TutorialSeen();
        menu.Open();
        menu.OpenShop();
    }
    testing_support::FaultVfs vfs;
    auto store = engine::KeyValueStore::Open(file);
    if (!store->IsPersistent())
    {
        ::_exit(2);
    }
    h.services().Set<engine::KeyValueStore>(store.get());
    vfs.KillAtCall(killAt);
    action.run();
    ::_exit(0);
}

class AttributesDurabilityTest : public ::testing::TestWithParam<Action>
{
};

TEST_P(AttributesDurabilityTest, AKillAtAnyWriteOrFsyncKeepsAllOrNothing)
{
    const Action& action = GetParam();
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "quarrapin.db";
    int killed = 0;
    bool finished = false;
    for (int killAt = 1; killAt <= 50 && !finished; ++killAt)
    {
        SCOPED_TRACE("killed at write or fsync " + std::to_string(killAt));
        fs::remove_all(dir.path());
        fs::create_directories(dir.path() / "scratch");
        {
            auto store = engine::KeyValueStore::Open(file);
            for (const auto& [key, value] : action.before)
            {
                if (std::holds_alternative<int>(value))
                {
                    store->SetInt(key, std::get<int>(value));
                }
                else
                {
                    store->SetString(key, std::get<std::string>(value));
                }
            }
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            RunAction(action, file, dir.path() / "scratch", killAt);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const Values now = Read(file, action.before);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        {
            ++killed;
            EXPECT_TRUE(now == action.before || now == action.after) << "a mix: " << Show(now);
        }
        else
        {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed, status " << status;
            EXPECT_EQ(now, action.after) << Show(now);
            finished = true;
        }
    }
    EXPECT_TRUE(finished) << "the action never got through";
    EXPECT_GT(killed, 0) << "the action wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Actions, AttributesDurabilityTest, ::testing::ValuesIn(ACTIONS),
                         [](const ::testing::TestParamInfo<Action>& info) { return info.param.name; });

} // namespace

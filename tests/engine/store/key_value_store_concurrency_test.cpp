// Two copies of the game starting together on an empty data dir share one store: neither moves the other's
// file aside, neither falls back to memory, and every write of both is kept, counters that both raise included.
#include "engine/store/key_value_store.h"

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

constexpr int TRIALS = 200;
constexpr int WRITES = 2;

// Child side: waits for the start signal, opens the store, writes its own key and raises the shared counter.
// Exits 0 when every write landed in a file-backed store without an error line.
[[noreturn]] void RunWriter(const fs::path& file, int startFd, int id)
{
    char go = 0;
    if (::read(startFd, &go, 1) < 0)
    {
        ::_exit(10);
    }
    testing_support::LogCapture log;
    auto store = KeyValueStore::Open(file);
    if (!store->IsPersistent())
    {
        ::_exit(11);
    }
    const std::string own = "player" + std::to_string(id);
    for (int i = 1; i <= WRITES; ++i)
    {
        store->SetInt(own, i);
        bool raised = store->Atomically([&] { store->SetInt("counter", store->GetInt("counter") + 1); });
        if (!raised || !store->saveProblem().empty())
        {
            ::_exit(12);
        }
    }
    ::_exit(log.lines().empty() ? 0 : 13);
}

TEST(KeyValueStoreConcurrencyTest, TwoProcessesOpeningTogetherKeepBothStoresWrites)
{
    testing_support::TempDir dir;
    for (int trial = 0; trial < TRIALS; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path data = dir.path() / std::to_string(trial);
        const fs::path file = data / "quarrapin.db";
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2];
        for (int id = 0; id < 2; ++id)
        {
            children[id] = ::fork();
            ASSERT_GE(children[id], 0);
            if (children[id] == 0)
            {
                ::close(start[1]);
                RunWriter(file, start[0], id);
            }
        }
        // Closing the write end wakes both at once.
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
        }
        testing_support::LogCapture log;
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("player0"), WRITES);
        EXPECT_EQ(store->GetInt("player1"), WRITES);
        EXPECT_EQ(store->GetInt("counter"), 2 * WRITES);
        store.reset();
        for (const auto& entry : fs::directory_iterator(data))
        {
            ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
        }
        EXPECT_TRUE(log.lines().empty()) << log.Dump();
        if (HasFailure())
        {
            break;
        }
    }
}

} // namespace
} // namespace engine

// A writer process killed at random moments must never lose a write it has seen return, nor leave a store
// that no longer opens.
#include "engine/store/key_value_store.h"

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

namespace engine
{
namespace
{

constexpr const char* COUNTER_KEY = "counter";

// Child side: counts up from the stored value, and after each write returns reports the value on the pipe.
// Never returns; dies by the parent's SIGKILL (or by SIGPIPE if the parent is gone).
[[noreturn]] void RunCounterWriter(const std::filesystem::path& file, int reportFd)
{
    auto store = KeyValueStore::Open(file);
    if (!store->IsPersistent())
    {
        _exit(2);
    }
    int value = store->GetInt(COUNTER_KEY, 0);
    for (;;)
    {
        ++value;
        store->SetInt(COUNTER_KEY, value);
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
        {
            _exit(3);
        }
    }
}

// Reads acknowledged values until the deadline passes or the pipe closes; keeps the largest in `last`.
// Returns false once the pipe is closed.
bool ReadAcknowledged(int fd, std::chrono::steady_clock::time_point deadline, bool untilClosed, int& last, int& count)
{
    char buffer[4096];
    std::string pending;
    for (;;)
    {
        int waitMs = -1;
        if (!untilClosed)
        {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                return true;
            }
            waitMs = static_cast<int>(left.count());
        }
        pollfd entry{fd, POLLIN, 0};
        int ready = poll(&entry, 1, waitMs);
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (ready <= 0)
        {
            return ready == 0;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t whole = pending.size() / sizeof(int) * sizeof(int);
        for (std::size_t i = 0; i < whole; i += sizeof(int))
        {
            int value = 0;
            std::memcpy(&value, pending.data() + i, sizeof value);
            EXPECT_GT(value, last) << "acknowledged values must rise";
            last = std::max(last, value);
            ++count;
        }
        pending.erase(0, whole);
    }
}

TEST(KeyValueStoreDurabilityTest, KilledWriterKeepsEveryAcknowledgedWrite)
{
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "quarrapin.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Some rounds kill the writer before or while it opens the store (and recovers the last one's log).
    std::uniform_int_distribution<int> killAfterMs(0, 60);

    testing_support::LogCapture log;
    int stored = 0;
    int acknowledgedTotal = 0;
    constexpr int ROUNDS = 8;
    for (int round = 0; round < ROUNDS; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            RunCounterWriter(file, fds[1]);
        }
        close(fds[1]);

        int lastAcknowledged = stored;
        int count = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        ReadAcknowledged(fds[0], deadline, false, lastAcknowledged, count);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Values already in the pipe were acknowledged before the kill.
        ReadAcknowledged(fds[0], {}, true, lastAcknowledged, count);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;
        acknowledgedTotal += count;

        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        int value = store->GetInt(COUNTER_KEY, 0);
        // The write in flight at the kill may or may not have landed; nothing before it may be lost.
        EXPECT_GE(value, lastAcknowledged);
        EXPECT_LE(value, lastAcknowledged + 1);
        stored = value;
    }
    EXPECT_GT(acknowledgedTotal, 0) << "the writer never got to write";
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

} // namespace
} // namespace engine

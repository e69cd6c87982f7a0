// A store that cannot be written for a reason outside the file (its mode, its owner, its folder, a full disk)
// is never moved aside: the run goes on in memory from what the file still lets it read, says why, and the next
// start with the fault gone finds every value where it was.
#include "engine/store/key_value_store.h"

#include "tests/support/fault_vfs.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine
{
namespace
{
namespace fs = std::filesystem;
using testing_support::FaultVfs;
using testing_support::LogCapture;
using testing_support::TempDir;

// Who the store is opened as: file modes bind only for an ordinary user, so when the tests run as root the
// store is opened in a child process as "nobody".
struct User
{
    uid_t uid;
    gid_t gid;
    bool dropsRoot;
};

User OrdinaryUser()
{
    if (::geteuid() != 0)
    {
        return {::getuid(), ::getgid(), false};
    }
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? User{nobody->pw_uid, nobody->pw_gid, true} : User{65534, 65534, true};
}

// Runs `check` in a child process as `user` and returns what it found wrong ("" when nothing).
std::string InChildAs(const User& user, const std::function<std::string()>& check)
{
    int fds[2];
    if (::pipe(fds) != 0)
    {
        return "no pipe";
    }
    pid_t child = ::fork();
    if (child == 0)
    {
        ::close(fds[0]);
        std::string failure;
        if (user.dropsRoot && (::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
        {
            failure = "cannot become the ordinary user";
        }
        else
        {
            failure = check();
        }
        (void)!::write(fds[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string failure;
    char buffer[1024];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    {
        failure.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
    {
        failure += " (the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return failure;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Chown(const fs::path& path, const User& user)
{
    ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0) << path;
}

struct FaultCase
{
    const char* name;
    // Makes the fault on a healthy store file `file` in `dir` that belongs to `user`.
    std::function<void(const fs::path& dir, const fs::path& file, const User& user)> make;
    // Takes it away again.
    std::function<void(const fs::path& dir, const fs::path& file)> undo;
    // Whether the run can still read the values in the file.
    bool readable;
    // A full disk, made in the child by the fault file system.
    bool diskFull = false;
    // Only when the tests run as root (another owner must be made).
    bool needsRoot = false;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

const FaultCase FAULTS[] = {
    {"ReadOnlyFile", [](const fs::path&, const fs::path& file, const User&) { fs::permissions(file, fs::perms(0444)); },
     [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms(0644)); }, true},
    {"UnreadableFile", [](const fs::path&, const fs::path& file, const User&) { fs::permissions(file, fs::perms(0)); },
     [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms(0644)); }, false},
    // As after one run of the game with sudo: file and folder belong to root.
    {"FileOfAnotherOwner",
     [](const fs::path& dir, const fs::path& file, const User&) {
         Chown(file, {0, 0, false});
         Chown(dir, {0, 0, false});
     },
     [](const fs::path&, const fs::path&) {}, true, false, true},
    {"ReadOnlyFolder", [](const fs::path& dir, const fs::path&, const User&) { fs::permissions(dir, fs::perms(0555)); },
     [](const fs::path& dir, const fs::path&) { fs::permissions(dir, fs::perms(0755)); }, true},
    // A store from a build without the write-ahead log: switching to it needs a write.
    {"FullDiskOnOpen",
     [](const fs::path&, const fs::path& file, const User&) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
     },
     [](const fs::path&, const fs::path&) {}, true, true},
};

class StoreFaultTest : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(StoreFaultTest, FileStaysInPlaceAndItsValuesComeBackWhenTheFaultIsGone)
{
    const FaultCase& c = GetParam();
    const User user = OrdinaryUser();
    if (c.needsRoot && !user.dropsRoot)
    {
        GTEST_SKIP() << "another owner can only be made by root";
    }
    TempDir base;
    const fs::path dir = base.path() / "data";
    const fs::path file = dir / "quarrapin.db";
    fs::create_directories(dir);
    {
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Diamonds", 7);
        store->SetString("TargetTime", "2026-03-04 05:06:07");
    }
    // The ordinary user owns the data folder, as a player does.
    fs::permissions(base.path(), fs::perms(0755));
    Chown(dir, user);
    Chown(file, user);
    c.make(dir, file, user);
    const std::string bytes = ReadBytes(file);

    std::string failure = InChildAs(user, [&]() -> std::string {
        std::optional<FaultVfs> vfs;
        if (c.diskFull)
        {
            vfs.emplace();
            vfs->SetSpace(0);
        }
        LogCapture log;
        auto store = KeyValueStore::Open(file);
        if (store->IsPersistent())
        {
            return "the store was opened for writing";
        }
        if (store->saveProblem().empty())
        {
            return "no reason why progress cannot be saved";
        }
        if (log.ErrorCount() != 1 || !log.Contains("it is left as it is"))
        {
            return "expected one error line saying the file is left as it is:\n" + log.Dump();
        }
        if (c.readable &&
            (store->GetInt("Diamonds") != 7 || store->GetString("TargetTime") != "2026-03-04 05:06:07"))
        {
            return "the values in the file are not there";
        }
        store->SetInt("Diamonds", 1);
        if (store->GetInt("Diamonds") != 1)
        {
            return "the run cannot keep progress in memory";
        }
        return "";
    });
    EXPECT_EQ(failure, "");

    c.undo(dir, file);
    EXPECT_EQ(ReadBytes(file), bytes);
    for (const auto& entry : fs::directory_iterator(dir))
    {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    }
    LogCapture log;
    auto reopened = KeyValueStore::Open(file);
    EXPECT_TRUE(reopened->IsPersistent());
    EXPECT_EQ(reopened->GetInt("Diamonds"), 7);
    EXPECT_EQ(reopened->GetString("TargetTime"), "2026-03-04 05:06:07");
    EXPECT_TRUE(reopened->saveProblem().empty());
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A folder where the store file should be is no store and nothing of the player's: it is left alone.
TEST(StoreFaultTest, DirectoryInThePlaceOfTheFileIsLeftAlone)
{
    TempDir dir;
    const fs::path file = dir.path() / "quarrapin.db";
    fs::create_directories(file);
    std::ofstream(file / "inside.txt") << "kept";
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->saveProblem(), "the save file cannot be opened");
    store->SetInt("Lives", 2);
    EXPECT_EQ(store->GetInt("Lives"), 2);
    EXPECT_EQ(ReadBytes(file / "inside.txt"), "kept");
    EXPECT_FALSE(fs::exists(dir.path() / "quarrapin.db.corrupt-1"));
    EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
}

class FullDiskTest : public ::testing::Test
{
  protected:
    fs::path File() const
    {
        return dir.path() / "quarrapin.db";
    }
    TempDir dir;
    FaultVfs vfs;
};

// Saving stops while the disk is full, says so, and goes on in the same run once there is space again.
TEST_F(FullDiskTest, WritesFailWhileFullAndSucceedOnceSpaceIsBack)
{
    LogCapture log;
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("Diamonds", 10);
    vfs.SetSpace(vfs.usedBytes() + 4096);
    int lastStored = -1;
    for (int i = 0; i < 100; ++i)
    {
        store->SetString("level" + std::to_string(i), std::string(3000, 'x'));
        if (!store->saveProblem().empty())
        {
            break;
        }
        lastStored = i;
    }
    ASSERT_EQ(store->saveProblem(), "the disk is full") << "the disk never filled up";
    EXPECT_FALSE(store->Atomically([&] {
        store->SetInt("Diamonds", 9);
        store->SetString("big", std::string(20000, 'y'));
    }));
    EXPECT_EQ(store->GetInt("Diamonds"), 10) << "a transaction that failed left a write behind";
    EXPECT_GT(log.ErrorCount(), 0);

    vfs.SetSpace(std::nullopt);
    store->SetInt("Diamonds", 9);
    EXPECT_TRUE(store->saveProblem().empty());
    EXPECT_TRUE(store->Atomically([&] { store->SetString("big", std::string(20000, 'y')); }));
    store.reset();
    auto reopened = KeyValueStore::Open(File());
    EXPECT_EQ(reopened->GetInt("Diamonds"), 9);
    EXPECT_EQ(reopened->GetString("big").size(), 20000u);
    if (lastStored >= 0)
    {
        EXPECT_TRUE(reopened->HasKey("level" + std::to_string(lastStored)));
    }
}

// On a nearly full disk the write-ahead log cannot grow, but every write still lands: making room folds the
// log back into the file, whose pages the same keys reuse.
TEST_F(FullDiskTest, NearlyFullDiskKeepsSaving)
{
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    for (const char* key : {"Diamonds", "Lives", "canPlayLevel"})
    {
        store->SetInt(key, 0);
    }
    store.reset();
    store = KeyValueStore::Open(File());
    vfs.SetSpace(vfs.usedBytes() + 3 * 4096);
    int failedWrites = 0;
    for (int i = 1; i <= 300; ++i)
    {
        store->SetInt("Diamonds", i);
        failedWrites += store->saveProblem().empty() ? 0 : 1;
    }
    EXPECT_EQ(failedWrites, 0);
    int failedTransactions = 0;
    for (int i = 1; i <= 300; ++i)
    {
        failedTransactions += store->Atomically([&] {
            store->SetInt("Lives", i % 4);
            store->SetInt("canPlayLevel", i);
        }) ? 0 : 1;
    }
    EXPECT_EQ(failedTransactions, 0);
    store.reset();
    vfs.SetSpace(std::nullopt);
    auto reopened = KeyValueStore::Open(File());
    EXPECT_EQ(reopened->GetInt("Diamonds"), 300);
    EXPECT_EQ(reopened->GetInt("canPlayLevel"), 300);
}

} // namespace
} // namespace engine

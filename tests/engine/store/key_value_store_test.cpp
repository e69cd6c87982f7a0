/*
 * Exercises the key-value store on real files and in memory: values and types, transactions, the
 * creation of new files, and what opening does with a file or place it cannot use. Most tests
 * write through one store, let it close, and open the same path again, so that what they read must
 * have come from the file. States the store would not write itself are made with raw bytes or a
 * separate SQLite connection. For a broken file the tests expect a numbered copy beside a fresh
 * store; for an unusable place, a store in memory and one error line.
 */
#include "engine/store/key_value_store.h"

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace engine
{
namespace
{

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened gives an empty
// string, not an exception.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is flushed and closed on return, so a store opened
// next sees all the bytes.
void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with a connection of the test's own, for states the store itself never writes.
void ExecRaw(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite allocates the message only on failure, and the caller has to free it; freeing null
    // does nothing.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// True as soon as one captured line has exactly this level; higher levels do not count.
bool HasLevel(const LogCapture& log, Log::Level level)
{
    for (const auto& line : log.lines())
    {
        if (line.level == level)
        {
            return true;
        }
    }
    return false;
}

// GoogleTest builds a new fixture for each test, so every test has its own TempDir and no store
// carries over to the next.
class KeyValueStoreTest : public ::testing::Test
{
  protected:
    fs::path StoreFile() const
    {
        return dir.path() / "quarrapin.db";
    }

    TempDir dir;
};

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheirDefaults)
{
    auto store = KeyValueStore::Open(StoreFile());
    EXPECT_FALSE(store->HasKey("Lives"));
    EXPECT_EQ(store->GetInt("Lives"), 0);
    EXPECT_EQ(store->GetInt("Lives", 3), 3);
    EXPECT_EQ(store->GetString("TargetTime"), "");
    EXPECT_EQ(store->GetString("TargetTime", "fallback"), "fallback");
}

TEST_F(KeyValueStoreTest, ValuesReadBackExactlyAfterReopening)
{
    using namespace std::string_literals;
    struct IntCase
    {
        std::string key;
        int value;
    };
    struct TextCase
    {
        std::string key;
        std::string value;
    };
    // The last two keys catch a key cut at its NUL: "a\0b" would become "a", and the later write
    // of 12 would replace the 11. The DROP TABLE key would do harm if keys were pasted into the
    // SQL.
    const std::vector<IntCase> ints = {
        {"zero", 0},       {"max", INT_MAX}, {"min", INT_MIN},
        {"minus one", -1}, {"", 42},         {"'); DROP TABLE entries; --", 7},
        {"a\0b"s, 11},     {"a", 12},
    };
    // The s suffix keeps the embedded NULs, so "with nul" is four bytes long and must come back
    // with its last NUL.
    const std::vector<TextCase> texts = {
        {"empty", ""},
        {"plain", "2026-12-23 14:05:09"},
        {"unicode", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xF0\x9F\x90\x8E"},
        {"quotes", "it's \"quoted\"; DELETE FROM entries"},
        {"with nul", "x\0y\0"s},
        {"long", std::string(100000, 'q')},
    };

    {
        auto store = KeyValueStore::Open(StoreFile());
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& c : ints)
        {
            store->SetInt(c.key, c.value);
        }
        for (const auto& c : texts)
        {
            store->SetString(c.key, c.value);
        }
    }
    auto store = KeyValueStore::Open(StoreFile());
    for (const auto& c : ints)
    {
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        // The default -99 is none of the stored values, so a lost entry cannot pass for a match.
        EXPECT_EQ(store->GetInt(c.key, -99), c.value) << c.key;
    }
    for (const auto& c : texts)
    {
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_EQ(store->GetString(c.key, "default"), c.value) << c.key;
    }
}

// A key holds one value of one type: after the text "nine" is written, the int 9 is gone and
// GetInt gives its default, and the same holds the other way round.
TEST_F(KeyValueStoreTest, LaterWriteReplacesValueAndType)
{
    auto store = KeyValueStore::Open(StoreFile());
    store->SetInt("Diamonds", 10);
    store->SetInt("Diamonds", 9);
    EXPECT_EQ(store->GetInt("Diamonds"), 9);

    store->SetString("Diamonds", "nine");
    EXPECT_EQ(store->GetString("Diamonds"), "nine");
    EXPECT_EQ(store->GetInt("Diamonds", -1), -1);

    store->SetInt("Diamonds", 8);
    EXPECT_EQ(store->GetInt("Diamonds"), 8);
    EXPECT_EQ(store->GetString("Diamonds", "none"), "none");
}

// Nothing is converted between the types: the text "5" does not read as the int 5, nor the int 5
// as text.
TEST_F(KeyValueStoreTest, ReadingTheOtherTypeGivesTheDefault)
{
    auto store = KeyValueStore::Open(StoreFile());
    store->SetInt("number", 5);
    store->SetString("text", "5");
    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_TRUE(store->HasKey("text"));
    EXPECT_EQ(store->GetString("number", "default"), "default");
    EXPECT_EQ(store->GetInt("text", -7), -7);
}

TEST_F(KeyValueStoreTest, ValuesWrittenByOthersThatAreNoIntOrTextReadAsDefault)
{
    {
        auto store = KeyValueStore::Open(StoreFile());
        store->SetInt("ok", 1);
    }
    // 5000000000 does not fit a 32-bit int, and plain narrowing would turn it into 705032704; the
    // test wants the default instead. The rows do exist, so HasKey is true for all of them, the
    // NULL one included.
    ExecRaw(StoreFile(), "INSERT INTO entries VALUES('big', 5000000000), ('small', -5000000000), ('real', 1.5), "
                         "('blob', x'00ff'), ('null', NULL)");
    auto store = KeyValueStore::Open(StoreFile());
    ASSERT_TRUE(store->IsPersistent());
    for (const char* key : {"big", "small", "real", "blob", "null"})
    {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, 3), 3) << key;
        EXPECT_EQ(store->GetString(key, "d"), "d") << key;
    }
    EXPECT_EQ(store->GetInt("ok"), 1);
}

TEST_F(KeyValueStoreTest, AtomicallyKeepsItsWritesTogetherAndSeesThemInside)
{
    for (bool inMemory : {false, true})
    {
        SCOPED_TRACE(inMemory ? "in memory" : "file");
        // Each round starts without a store file; the store of the round before was closed at the
        // end of the loop body.
        fs::remove(StoreFile());
        auto store = inMemory ? KeyValueStore::OpenInMemory() : KeyValueStore::Open(StoreFile());
        store->SetInt("Diamonds", 5);
        bool nestedKept = false;
        EXPECT_TRUE(store->Atomically([&] {
            // Reads 5 and writes 4, and the next read inside the same transaction must already see
            // the 4.
            store->SetInt("Diamonds", store->GetInt("Diamonds") - 1);
            EXPECT_EQ(store->GetInt("Diamonds"), 4);
            // A transaction inside joins this one.
            nestedKept = store->Atomically([&] { store->SetString("TargetTime", "2026-01-02 03:04:05"); });
            store->SetInt("Lives", 3);
        }));
        EXPECT_TRUE(nestedKept);
        if (!inMemory)
        {
            // The right side runs first, so the new store opens while the old one is still open,
            // and the old one closes on assignment. A store in memory has no file to come back
            // from, so it is read directly.
            store = KeyValueStore::Open(StoreFile());
        }
        EXPECT_EQ(store->GetInt("Diamonds"), 4);
        EXPECT_EQ(store->GetInt("Lives"), 3);
        EXPECT_EQ(store->GetString("TargetTime"), "2026-01-02 03:04:05");
        EXPECT_TRUE(store->saveProblem().empty());
    }
}

// Three levels of folders are missing here, and Open has to make them all before it can create the
// file.
TEST_F(KeyValueStoreTest, CreatesMissingParentDirectories)
{
    fs::path file = dir.path() / "a" / "b" / "c" / "quarrapin.db";
    {
        auto store = KeyValueStore::Open(file);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Lives", 2);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("Lives"), 2);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStoreNotACorruptOne)
{
    // SQLite takes a file of zero bytes as a new database, so nothing may be moved aside or
    // logged.
    WriteBytes(StoreFile(), "");
    LogCapture log;
    auto store = KeyValueStore::Open(StoreFile());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    EXPECT_FALSE(fs::exists(dir.path() / "quarrapin.db.corrupt-1"));
}

// One text column of the first row a query on the file gives, with a connection of the test's own.
std::string QueryRaw(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* statement = nullptr;
    // The steps run in order and stop at the first failure, so an error, a result without rows and
    // a NULL column all give "". Read-only access keeps the query from creating a missing file.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // Copied before the statement is finalized, since SQLite frees the column text with it.
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    // Has to come before the close, because sqlite3_close refuses while a statement is still open.
    // Finalizing null does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// A new file is made without a journal and switched to the write-ahead log at the end: it must still come out
// in that mode, with its table, and take writes that another connection and a reopen see.
TEST_F(KeyValueStoreTest, ANewFileComesOutWithItsTableInTheWriteAheadLogMode)
{
    for (const bool existedEmpty : {false, true})
    {
        SCOPED_TRACE(existedEmpty ? "an empty file" : "no file");
        // The log and shared-memory files go too, or leftovers of the first round could be paired
        // with the new database.
        for (const char* suffix : {"", "-wal", "-shm"})
        {
            fs::remove(StoreFile().string() + suffix);
        }
        if (existedEmpty)
        {
            WriteBytes(StoreFile(), "");
        }
        LogCapture log;
        {
            auto store = KeyValueStore::Open(StoreFile());
            ASSERT_TRUE(store->IsPersistent());
            // The store is still open during these queries. The write-ahead log mode is recorded
            // in the database file, so a separate connection reports it as well.
            EXPECT_EQ(QueryRaw(StoreFile(), "PRAGMA journal_mode"), "wal");
            EXPECT_EQ(QueryRaw(StoreFile(), "SELECT count(*) FROM sqlite_master WHERE name = 'entries'"), "1");
            store->SetInt("stars", 3);
            // The row must be visible to another connection right after SetInt returns, not only
            // once the store closes.
            EXPECT_EQ(QueryRaw(StoreFile(), "SELECT count(*) FROM entries"), "1");
        }
        EXPECT_EQ(KeyValueStore::Open(StoreFile())->GetInt("stars", 0), 3);
        EXPECT_TRUE(log.lines().empty()) << log.Dump();
    }
}

// Ways a store file can be unusable; each is moved aside and replaced by a fresh store.
struct BrokenFileCase
{
    // Also the last part of the generated test name, so it must be unique and without spaces.
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const BrokenFileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Writes 60 values of 2000 bytes, about 120000 bytes in all, so the data spans many pages and
// halving or scrambling the file is sure to hit it. The store closes on return, before the caller
// touches the file.
void FillStore(const fs::path& file)
{
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < 60; ++i)
    {
        store->SetString("key" + std::to_string(i), std::string(2000, static_cast<char>('a' + i % 26)));
    }
}

// The first two are no databases at all, and the next two are real stores damaged afterwards. The
// last two are sound SQLite files whose tables do not fit the store, so being readable by SQLite
// is not enough.
const BrokenFileCase BROKEN_FILES[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         std::string bytes;
         for (int i = 0; i < 5000; ++i)
         {
             // A fixed pattern starting 0, 138, 25, so each run tests the same bytes and they
             // never begin like a SQLite header.
             bytes += static_cast<char>((i * 7919) % 251);
         }
         WriteBytes(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteBytes(file, "{\"levels\": []}\n"); }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
         FillStore(file);
         // The header at the front stays intact, but the pages of the second half are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"DamagedPages",
     [](const fs::path& file) {
         FillStore(file);
         std::string bytes = ReadBytes(file);
         // Keep the header page, scramble the pages after it.
         for (std::size_t i = 4096; i < bytes.size(); i += 3)
         {
             // XOR with a nonzero value changes every byte it touches, here at offsets 4096, 4099,
             // 4102 and so on, while the file size stays the same.
             bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         }
         WriteBytes(file, bytes);
     }},
    {"OtherDatabase", [](const fs::path& file) { ExecRaw(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"EntriesWithOtherColumns",
     [](const fs::path& file) { ExecRaw(file, "CREATE TABLE entries(id INTEGER PRIMARY KEY, key TEXT, value)"); }},
};

class BrokenStoreFileTest : public ::testing::TestWithParam<BrokenFileCase>
{
};

TEST_P(BrokenStoreFileTest, IsMovedAsideAndAFreshStoreWorks)
{
    TempDir dir;
    const fs::path file = dir.path() / "quarrapin.db";
    const fs::path aside = dir.path() / "quarrapin.db.corrupt-1";
    GetParam().make(file);
    // Taken before the store opens the file, so the copy can be compared with what was there byte
    // for byte.
    const std::string original = ReadBytes(file);

    LogCapture log;
    {
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent()) << log.Dump();
        // Two of the cases held key1 before the damage; nothing is salvaged from them into the new
        // store.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("Lives", 1);
        store->SetString("TargetTime", "2026-01-02 03:04:05");
    }
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(HasLevel(log, Log::Level::WARNING)) << log.Dump();
    EXPECT_TRUE(log.Contains("quarrapin.db.corrupt-1")) << log.Dump();

    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), original);

    // From here on only the second open is captured: it must accept the replacement file without
    // another line.
    log.Clear();
    auto reopened = KeyValueStore::Open(file);
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    EXPECT_EQ(reopened->GetInt("Lives"), 1);
    EXPECT_EQ(reopened->GetString("TargetTime"), "2026-01-02 03:04:05");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenStoreFileTest, ::testing::ValuesIn(BROKEN_FILES),
                         [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

// The number goes up to the first free name: 1 and 2 are taken, so this file becomes corrupt-3 and
// the earlier copies keep their contents.
TEST_F(KeyValueStoreTest, MovingAsideKeepsEarlierCopies)
{
    WriteBytes(dir.path() / "quarrapin.db.corrupt-1", "first");
    WriteBytes(dir.path() / "quarrapin.db.corrupt-2", "second");
    WriteBytes(StoreFile(), "third, not a database either, and long enough to have a header............");
    LogCapture log;
    auto store = KeyValueStore::Open(StoreFile());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(ReadBytes(dir.path() / "quarrapin.db.corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(dir.path() / "quarrapin.db.corrupt-2"), "second");
    EXPECT_EQ(ReadBytes(dir.path() / "quarrapin.db.corrupt-3").substr(0, 5), "third");
    EXPECT_TRUE(log.Contains("quarrapin.db.corrupt-3")) << log.Dump();
}

// A write-ahead log beside a broken file holds its latest writes: it goes aside with the file, and neither is
// changed on the way (closing the broken database must not fold the log into it).
TEST_F(KeyValueStoreTest, LeftoverWriteAheadLogGoesAsideWithTheFile)
{
    const fs::path source = dir.path() / "source.db";
    FillStore(source);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the changed value stays in the log and is not written into
    // the database file, so the two files really differ in what they hold.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "UPDATE entries SET value = 'changed' WHERE key = 'key1';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the connection is open, so the log is not folded back and removed.
    fs::copy_file(source, StoreFile());
    // SQLite finds a log by the database name plus "-wal", so the copy has to be renamed along
    // with its database.
    fs::copy_file(fs::path(source.string() + "-wal"), fs::path(StoreFile().string() + "-wal"));
    sqlite3_close(db);
    std::string bytes = ReadBytes(StoreFile());
    for (std::size_t i = 4096; i < bytes.size(); i += 3)
    {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    WriteBytes(StoreFile(), bytes);
    // Read before the store opens the pair, as the reference for the log that is moved aside.
    const std::string logBytes = ReadBytes(StoreFile().string() + "-wal");

    LogCapture log;
    {
        auto store = KeyValueStore::Open(StoreFile());
        ASSERT_TRUE(store->IsPersistent()) << log.Dump();
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("Lives", 2);
    }
    EXPECT_EQ(ReadBytes(dir.path() / "quarrapin.db.corrupt-1"), bytes);
    // The suffix follows the new name, so the copy and its log still belong together for SQLite.
    EXPECT_EQ(ReadBytes(dir.path() / "quarrapin.db.corrupt-1-wal"), logBytes);
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    auto reopened = KeyValueStore::Open(StoreFile());
    EXPECT_EQ(reopened->GetInt("Lives"), 2);
    // Still the one line of the first open: the old log is out of the way and the reopen finds
    // nothing wrong.
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
}

TEST_F(KeyValueStoreTest, UnusableLocationFallsBackToMemoryWithAnError)
{
    // The parent "directory" is a regular file, so neither the store nor a copy can be made there.
    WriteBytes(dir.path() / "not-a-dir", "file");
    const fs::path file = dir.path() / "not-a-dir" / "quarrapin.db";
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    // Open hands back a usable store even when the place fails, so callers learn of it through
    // IsPersistent and the log, not through null.
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("in memory")) << log.Dump();

    store->SetInt("Lives", 2);
    store->SetString("TargetTime", "x");
    EXPECT_EQ(store->GetInt("Lives"), 2);
    EXPECT_EQ(store->GetString("TargetTime"), "x");
    // The file that stood in the way is neither replaced nor moved.
    EXPECT_EQ(ReadBytes(dir.path() / "not-a-dir"), "file");
}

// Without a path there is no file to work on, yet the caller still gets a store that keeps values
// for the run.
TEST(KeyValueStoreOpenTest, EmptyPathIsKeptInMemoryWithAnError)
{
    LogCapture log;
    auto store = KeyValueStore::Open("");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
    store->SetInt("Lives", 1);
    EXPECT_EQ(store->GetInt("Lives"), 1);
}

TEST(KeyValueStoreInMemoryTest, WorksAndIsNotPersistent)
{
    LogCapture log;
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    store->SetString("b", "two");
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetString("b"), "two");
    // Every store in memory is separate: a second one does not see the "b" written to the first.
    EXPECT_TRUE(KeyValueStore::OpenInMemory()->GetString("b").empty());
    // Memory was asked for here, so unlike the fallback it logs nothing.
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

} // namespace
} // namespace engine

#include "engine/store/key_value_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

namespace engine
{
namespace
{

// One table; the value column has no declared type so SQLite keeps each value as bound (INTEGER or TEXT),
// which is how a read of the other type is told apart.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* SELECT_SQL = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)";

using SteadyClock = std::chrono::steady_clock;
// Bounds the search for a free "<file>.corrupt-<n>" name.
constexpr int MAX_CORRUPT_COPIES = 10000;

std::string Quote(const std::filesystem::path& file)
{
    std::string quoted = "\"";
    quoted += file.string();
    quoted += '"';
    return quoted;
}

std::string Describe(sqlite3* db, int resultCode)
{
    std::string text = sqlite3_errstr(resultCode);
    if (db != nullptr && sqlite3_errcode(db) == resultCode)
    {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail)
        {
            text += ": ";
            text += detail;
        }
    }
    return text;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX))
    {
        return SQLITE_TOOBIG;
    }
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a statement that yields at most one interesting row and returns its first column as text.
// Returns the result code: SQLITE_ROW with the text, SQLITE_DONE without, or an error.
int QueryText(sqlite3* db, const char* sql, std::string* firstColumn)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && firstColumn != nullptr)
        {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstColumn = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

bool IsSuccess(int rc)
{
    return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool IsBusy(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDiskFull(int rc)
{
    return (rc & 0xff) == SQLITE_FULL;
}

// What SQLite says of a file that is not (or no longer) a healthy database: the only faults for which a store
// file is moved aside.
bool IsCorruption(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SteadyClock::time_point BusyDeadline()
{
    return SteadyClock::now() + std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS);
}

// Runs `attempt` again, a little later each time, while it finds the file busy and the deadline has not passed.
// SQLite's own busy handler waits for most locks, but some busy answers skip it (another process recovering
// the write-ahead log, or writing between this one's read and its write).
template <class F> int RetryWhileBusy(SteadyClock::time_point deadline, F&& attempt)
{
    int rc = attempt();
    auto pause = std::chrono::milliseconds(1);
    while (IsBusy(rc) && SteadyClock::now() < deadline)
    {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
        rc = attempt();
    }
    return rc;
}

int Exec(sqlite3* db, const char* sql, SteadyClock::time_point deadline)
{
    return RetryWhileBusy(deadline, [&] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
}

// The fault in words for the player, after "Progress cannot be saved: ".
std::string ProblemFor(int rc)
{
    switch (rc & 0xff)
    {
    case SQLITE_READONLY:
        return "the save file cannot be written";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "the save file cannot be opened";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another copy of the game is holding the save file";
    case SQLITE_NOMEM:
        return "the device is out of memory";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the save file is damaged";
    default:
        return "the save file cannot be read or written";
    }
}

struct OpenResult
{
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string reason;
    // The file is damaged, no database, or another program's database: the only case for moving it aside.
    bool unusable = false;
    // Which file was opened, so that a file another process put in its place meanwhile is never moved aside.
    dev_t device = 0;
    ino_t inode = 0;
};

// True when the database holds the entries table with exactly the columns this store writes.
bool HasStoreSchema(sqlite3* db, int* rc)
{
    sqlite3_stmt* statement = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('entries') ORDER BY cid", -1, &statement,
                             nullptr);
    struct Column
    {
        std::string_view name;
        int pk;
    };
    constexpr Column EXPECTED[] = {{"key", 1}, {"value", 0}};
    std::size_t count = 0;
    bool matches = true;
    while (*rc == SQLITE_OK && (*rc = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        if (count >= std::size(EXPECTED) || name == nullptr ||
            EXPECTED[count].name != reinterpret_cast<const char*>(name) ||
            EXPECTED[count].pk != sqlite3_column_int(statement, 1))
        {
            matches = false;
        }
        ++count;
        *rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return IsSuccess(*rc) && matches && count == std::size(EXPECTED);
}

// Makes the entries table in an empty database, or checks the one there. In one write transaction, so that of
// two processes opening a new store together one makes it and the other finds it made.
int EnsureSchema(sqlite3* db, SteadyClock::time_point deadline, bool* otherKind)
{
    *otherKind = false;
    int rc = Exec(db, "BEGIN IMMEDIATE", deadline);
    if (rc != SQLITE_OK)
    {
        return rc;
    }
    std::string objectCount;
    rc = QueryText(db, "SELECT count(*) FROM sqlite_master", &objectCount);
    if (IsSuccess(rc) && objectCount == "0")
    {
        rc = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    }
    else if (IsSuccess(rc) && !HasStoreSchema(db, &rc) && IsSuccess(rc))
    {
        *otherKind = true;
    }
    if (IsSuccess(rc) && !*otherKind)
    {
        rc = Exec(db, "COMMIT", deadline);
    }
    if (!sqlite3_get_autocommit(db))
    {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return IsSuccess(rc) ? SQLITE_OK : rc;
}

// Opens a file as a store and checks it: a readable, writable, healthy database that is either empty (the
// table is then created) or holds this store's table. On any failure the connection is closed.
OpenResult OpenChecked(const std::filesystem::path& file)
{
    OpenResult result;
    sqlite3* db = nullptr;
    auto fail = [&](int code, std::string reason) {
        result.code = code;
        result.reason = std::move(reason);
        result.unusable = result.unusable || IsCorruption(code);
        // Closing would fold a leftover write-ahead log into the file and delete it; both stay as they are, to
        // be moved aside together or to be read again once the fault is gone.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        return result;
    };
    const SteadyClock::time_point deadline = BusyDeadline();

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        return fail(rc, Describe(db, rc));
    }
    if (struct stat info{}; ::stat(file.c_str(), &info) == 0)
    {
        result.device = info.st_dev;
        result.inode = info.st_ino;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, KeyValueStore::BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        return fail(SQLITE_READONLY, "the file cannot be written");
    }

    // The first read also tells a file that is no database at all.
    std::string check;
    rc = RetryWhileBusy(deadline, [&] { return QueryText(db, "PRAGMA quick_check", &check); });
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    if (check != "ok")
    {
        return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
    }
    // Another program's database is told before anything of it is changed (the log mode below would be).
    std::string objectCount;
    rc = RetryWhileBusy(deadline, [&] { return QueryText(db, "SELECT count(*) FROM sqlite_master", &objectCount); });
    if (IsSuccess(rc) && objectCount != "0" && !HasStoreSchema(db, &rc) && IsSuccess(rc))
    {
        result.unusable = true;
        return fail(SQLITE_OK, "the file holds another kind of database");
    }
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }

    // Durability: each write is its own transaction (or one of Atomically), and the caller may be killed the
    // moment it returns, or the device may lose power. With the write-ahead log and synchronous=FULL a commit
    // appends to the log and fsyncs it before returning, so it survives both; NORMAL would survive a killed
    // process (the bytes are in the kernel) but may lose the last writes on power loss. The cost is one fsync
    // per commit, and the game commits a handful of times per level. Where the log is unavailable (some file
    // systems) SQLite keeps its rollback journal, which FULL makes durable as well.
    //
    // A new file (not one page yet) gets its table first, with no journal and no waiting for the disk, and then
    // the log mode, whose write waits once for all of it: a first start costs one fsync rather than seven. Until
    // that fsync the file holds nothing that could be lost: cut short by a crash, it is empty or refused at the
    // next open (and made afresh then).
    std::string pages;
    rc = RetryWhileBusy(deadline, [&] { return QueryText(db, "PRAGMA page_count", &pages); });
    if (IsSuccess(rc) && pages == "0")
    {
        // (Another kind of database cannot be in a file without pages; the check below still runs.)
        std::string unjournaled;
        bool otherKind = false;
        rc = RetryWhileBusy(deadline, [&] { return QueryText(db, "PRAGMA journal_mode=OFF", &unjournaled); });
        rc = IsSuccess(rc) ? Exec(db, "PRAGMA synchronous=OFF", deadline) : rc;
        rc = rc == SQLITE_OK ? EnsureSchema(db, deadline, &otherKind) : rc;
        rc = rc == SQLITE_OK ? Exec(db, "PRAGMA synchronous=FULL", deadline) : rc;
        if (!IsSuccess(rc))
        {
            return fail(rc, Describe(db, rc));
        }
    }
    else if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    std::string mode;
    rc = RetryWhileBusy(deadline, [&] { return QueryText(db, "PRAGMA journal_mode=WAL", &mode); });
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    rc = Exec(db, "PRAGMA synchronous=FULL", deadline);
    if (rc != SQLITE_OK)
    {
        return fail(rc, Describe(db, rc));
    }
    bool otherKind = false;
    rc = EnsureSchema(db, deadline, &otherKind);
    if (otherKind)
    {
        result.unusable = true;
        return fail(SQLITE_OK, "the file holds another kind of database");
    }
    if (rc != SQLITE_OK)
    {
        return fail(rc, Describe(db, rc));
    }
    result.db = db;
    return result;
}

// A URI that opens `file` as an immutable database: read without locks or the write-ahead log's shared
// memory, for a file in a place this process cannot write.
std::string ImmutableUri(const std::filesystem::path& file)
{
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(file).string())
    {
        if (c == '%' || c == '?' || c == '#')
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        }
        else
        {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Copies the entries of a store file that cannot be opened for writing into `into`, as far as they can be
// read. Returns whether anything could be read.
bool CopyReadable(const std::filesystem::path& file, sqlite3* into)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        sqlite3* source = nullptr;
        int rc = attempt == 0 ? sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr)
                              : sqlite3_open_v2(ImmutableUri(file).c_str(), &source,
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool copied = false;
        if (rc == SQLITE_OK)
        {
            sqlite3_busy_timeout(source, KeyValueStore::BUSY_TIMEOUT_MS);
            if (HasStoreSchema(source, &rc))
            {
                sqlite3_backup* backup = sqlite3_backup_init(into, "main", source, "main");
                copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
            }
        }
        sqlite3_close(source);
        if (copied)
        {
            return true;
        }
    }
    return false;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool Exists(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

// Renames a broken store file to the first free "<file>.corrupt-<n>", together with SQLite's companion files
// (a write-ahead log may hold the latest writes), so the copy is complete and nothing of it stays beside the
// fresh store. Returns the new name.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* reason)
{
    for (int n = 1; n <= MAX_CORRUPT_COPIES; ++n)
    {
        std::filesystem::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (Exists(target))
        {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(file, target, error);
        if (error)
        {
            *reason = error.message();
            return std::nullopt;
        }
        for (const char* companion : {"-wal", "-shm", "-journal"})
        {
            std::filesystem::path from = WithSuffix(file, companion);
            if (!Exists(from))
            {
                continue;
            }
            std::filesystem::path to = WithSuffix(target, companion);
            if (Exists(to))
            {
                std::filesystem::remove_all(from, error);
                continue;
            }
            std::filesystem::rename(from, to, error);
            if (error)
            {
                std::filesystem::remove_all(from, error);
            }
        }
        return target;
    }
    *reason = "no free name for the copy";
    return std::nullopt;
}

// Resets a statement when a lookup or write is done, so it holds no lock and no bound text.
struct StatementReset
{
    sqlite3_stmt* statement;
    ~StatementReset()
    {
        if (statement != nullptr)
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file)
{
    if (file.empty())
    {
        // SQLite would make a private temporary file of it, which looks persistent but is not.
        Log::Error("No store file given; progress is kept in memory for this run");
        std::unique_ptr<KeyValueStore> store = OpenInMemory();
        store->problem = "no save file is set";
        return store;
    }
    std::error_code error;
    if (file.has_parent_path())
    {
        // A failure shows up as a failed open below, which reports it.
        std::filesystem::create_directories(file.parent_path(), error);
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    OpenResult first = OpenChecked(file);
    if (first.db != nullptr && store->Attach(first.db, true))
    {
        return store;
    }
    if (first.db != nullptr)
    {
        first.reason = "its statements could not be prepared";
    }
    if (!first.unusable)
    {
        // Nothing says the file is broken: whatever is wrong (permissions, owner, a full disk, a busy or missing
        // folder) is outside it, and the player's progress in it must survive until the fault is gone.
        Log::Error("Store file " + Quote(file) + " cannot be used (" + first.reason +
                   "); it is left as it is and progress is kept in memory for this run");
        return KeptInMemory(file, ProblemFor(first.code));
    }

    // Only the file found damaged is moved: never one that another process has made in its place meanwhile.
    struct stat now{};
    if (::stat(file.c_str(), &now) != 0 || now.st_dev != first.device || now.st_ino != first.inode)
    {
        OpenResult again = OpenChecked(file);
        if (again.db != nullptr && store->Attach(again.db, true))
        {
            return store;
        }
        Log::Error("Store file " + Quote(file) + " changed while it was opened (" + again.reason +
                   "); it is left as it is and progress is kept in memory for this run");
        return KeptInMemory(file, ProblemFor(again.code));
    }
    std::string moveFailure;
    std::optional<std::filesystem::path> movedTo = MoveAside(file, &moveFailure);
    if (!movedTo)
    {
        Log::Error("Store file " + Quote(file) + " is unusable (" + first.reason + ") and could not be moved aside (" +
                   moveFailure + "); progress is kept in memory for this run");
        std::unique_ptr<KeyValueStore> fallback = OpenInMemory();
        fallback->problem = "the save file is damaged and cannot be replaced";
        return fallback;
    }
    Log::Warning("Store file " + Quote(file) + " is unusable (" + first.reason + "); moved it to " + Quote(*movedTo) +
                 " and started a fresh store");

    OpenResult second = OpenChecked(file);
    if (second.db != nullptr && store->Attach(second.db, true))
    {
        return store;
    }
    Log::Error("Fresh store file " + Quote(file) + " could not be created (" +
               (second.db != nullptr ? std::string("its statements could not be prepared") : second.reason) +
               "); progress is kept in memory for this run");
    std::unique_ptr<KeyValueStore> fallback = OpenInMemory();
    fallback->problem = ProblemFor(second.code);
    return fallback;
}

std::unique_ptr<KeyValueStore> KeyValueStore::KeptInMemory(const std::filesystem::path& file,
                                                           const std::string& problem)
{
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->problem = problem;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && !CopyReadable(file, db))
    {
        rc = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && store->Attach(db, false))
    {
        return store;
    }
    if (rc != SQLITE_OK)
    {
        sqlite3_close(db);
    }
    Log::Error("In-memory store could not be created; nothing will be kept");
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory()
{
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    }
    std::string reason = rc == SQLITE_OK ? "its statements could not be prepared" : Describe(db, rc);
    if (rc != SQLITE_OK)
    {
        sqlite3_close(db);
    }
    else if (store->Attach(db, false))
    {
        return store;
    }
    // Only when SQLite itself cannot run (out of memory): the store then reads as empty and drops writes.
    Log::Error("In-memory store could not be created (" + reason + "); nothing will be kept");
    store->problem = ProblemFor(SQLITE_NOMEM);
    return store;
}

bool KeyValueStore::Attach(sqlite3* connection, bool isFile)
{
    db = connection;
    persistent = isFile;
    if (sqlite3_prepare_v3(db, SELECT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &selectStatement, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, UPSERT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &upsertStatement, nullptr) == SQLITE_OK)
    {
        return true;
    }
    sqlite3_finalize(selectStatement);
    sqlite3_finalize(upsertStatement);
    sqlite3_close(db);
    selectStatement = nullptr;
    upsertStatement = nullptr;
    db = nullptr;
    persistent = false;
    return false;
}

KeyValueStore::~KeyValueStore()
{
    sqlite3_finalize(selectStatement);
    sqlite3_finalize(upsertStatement);
    // The last connection to close folds the write-ahead log back into the file.
    sqlite3_close(db);
}

sqlite3_stmt* KeyValueStore::FindRow(std::string_view key) const
{
    if (selectStatement == nullptr)
    {
        return nullptr;
    }
    int rc = BindText(selectStatement, 1, key);
    if (rc == SQLITE_OK)
    {
        rc = RetryWhileBusy(BusyDeadline(), [&] {
            sqlite3_reset(selectStatement);
            return sqlite3_step(selectStatement);
        });
        if (rc == SQLITE_ROW)
        {
            return selectStatement;
        }
    }
    if (rc != SQLITE_DONE && !reportedReadFailure)
    {
        reportedReadFailure = true;
        Log::Error("Store read of key \"" + std::string(key) + "\" failed (" + Describe(db, rc) +
                   "); the default is used");
    }
    return nullptr;
}

bool KeyValueStore::HasKey(std::string_view key) const
{
    StatementReset reset{selectStatement};
    return FindRow(key) != nullptr;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    StatementReset reset{selectStatement};
    sqlite3_stmt* row = FindRow(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_INTEGER)
    {
        return defaultValue;
    }
    // Only this store writes the file, but a value out of 32-bit range (edited by hand) must not wrap.
    sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value < INT_MIN || value > INT_MAX)
    {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    StatementReset reset{selectStatement};
    sqlite3_stmt* row = FindRow(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_TEXT)
    {
        return std::string(defaultValue);
    }
    const unsigned char* text = sqlite3_column_text(row, 0);
    if (text == nullptr)
    {
        return std::string(defaultValue);
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

void KeyValueStore::SetInt(std::string_view key, int value)
{
    if (upsertStatement == nullptr)
    {
        FinishWrite(key, SQLITE_MISUSE);
        return;
    }
    StatementReset reset{upsertStatement};
    int rc = BindText(upsertStatement, 1, key);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_bind_int(upsertStatement, 2, value);
    }
    FinishWrite(key, rc);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    if (upsertStatement == nullptr)
    {
        FinishWrite(key, SQLITE_MISUSE);
        return;
    }
    StatementReset reset{upsertStatement};
    int rc = BindText(upsertStatement, 1, key);
    if (rc == SQLITE_OK)
    {
        rc = BindText(upsertStatement, 2, value);
    }
    FinishWrite(key, rc);
}

bool KeyValueStore::FinishWrite(std::string_view key, int bindResult)
{
    if (upsertStatement == nullptr)
    {
        if (!reportedMissingDatabase)
        {
            reportedMissingDatabase = true;
            Log::Error("Store write of key \"" + std::string(key) + "\" dropped: the store has no database");
        }
        return false;
    }
    if (transactionDepth > 0 && transactionFailed)
    {
        // The transaction is lost already; the rest of its writes would not be kept either.
        return false;
    }
    auto attempt = [this] {
        sqlite3_reset(upsertStatement);
        return sqlite3_step(upsertStatement);
    };
    int rc = bindResult;
    if (bindResult == SQLITE_OK)
    {
        // Inside a transaction this connection holds the write lock, so only a lone write can find the file busy,
        // and only a lone write can make room (the transaction is tried again as a whole instead).
        rc = transactionDepth > 0 ? attempt() : RetryWhileBusy(BusyDeadline(), attempt);
        if (IsDiskFull(rc) && transactionDepth == 0)
        {
            Checkpoint();
            rc = attempt();
        }
    }
    if (rc == SQLITE_DONE)
    {
        if (transactionDepth == 0 && persistent)
        {
            problem.clear();
        }
        return true;
    }
    if (transactionDepth > 0)
    {
        transactionFailed = true;
        transactionDiskFull = IsDiskFull(rc);
        if (transactionDiskFull)
        {
            return false; // Atomically makes room and runs it again, and reports if that fails too.
        }
    }
    Log::Error("Store write of key \"" + std::string(key) + "\" failed (" + Describe(db, rc) + ")");
    NoteWriteFailure(rc);
    return false;
}

bool KeyValueStore::Atomically(const std::function<void()>& writes)
{
    if (transactionDepth > 0)
    {
        writes();
        return !transactionFailed;
    }
    if (db == nullptr)
    {
        writes(); // every write inside reports that it is dropped
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        int rc = Exec(db, "BEGIN IMMEDIATE", BusyDeadline());
        if (rc != SQLITE_OK)
        {
            Log::Error("Store transaction could not start (" + Describe(db, rc) + "); its writes are not made");
            NoteWriteFailure(rc);
            return false;
        }
        transactionDepth = 1;
        transactionFailed = false;
        transactionDiskFull = false;
        try
        {
            writes();
        }
        catch (...)
        {
            transactionDepth = 0;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        transactionDepth = 0;
        rc = transactionFailed ? SQLITE_ABORT : Exec(db, "COMMIT", BusyDeadline());
        if (rc == SQLITE_OK)
        {
            if (persistent)
            {
                problem.clear();
            }
            return true;
        }
        bool diskFull = transactionDiskFull || IsDiskFull(rc);
        if (!sqlite3_get_autocommit(db))
        {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (diskFull && attempt == 0)
        {
            Checkpoint();
            continue;
        }
        if (diskFull || rc != SQLITE_ABORT)
        {
            // A write inside that failed for another reason has reported itself already.
            int fault = diskFull ? SQLITE_FULL : rc;
            Log::Error("Store transaction failed (" + Describe(db, fault) + "); none of its writes are kept");
            NoteWriteFailure(fault);
        }
        return false;
    }
    return false;
}

void KeyValueStore::Checkpoint()
{
    if (persistent)
    {
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

void KeyValueStore::NoteWriteFailure(int resultCode)
{
    problem = ProblemFor(resultCode);
}

} // namespace engine

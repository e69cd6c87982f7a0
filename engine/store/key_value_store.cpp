#include "engine/store/key_value_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <climits>
#include <optional>
#include <system_error>

namespace engine
{
namespace
{

KeyValueStore* currentStore = nullptr;

// One table; the value column has no declared type so SQLite keeps each value as bound (INTEGER or TEXT),
// which is how a read of the other type is told apart.
constexpr const char* CREATE_TABLE_SQL = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* SELECT_SQL = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)";

// A second copy of the game may hold the file for a moment while it writes.
constexpr int BUSY_TIMEOUT_MS = 2000;
// Bounds the search for a free "<file>.corrupt-<n>" name.
constexpr int MAX_CORRUPT_COPIES = 10000;

std::string Quote(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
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

struct OpenResult
{
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string reason;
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

// Opens a file as a store and checks it: a readable, writable, healthy database that is either empty (the
// table is then created) or holds this store's table. On any failure the connection is closed.
OpenResult OpenChecked(const std::filesystem::path& file)
{
    OpenResult result;
    sqlite3* db = nullptr;
    auto fail = [&](int code, std::string reason) {
        result.code = code;
        result.reason = std::move(reason);
        // Closing would fold a leftover write-ahead log into the broken file and delete it; both stay as they
        // are, to be moved aside together.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        return result;
    };

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        return fail(rc, Describe(db, rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        return fail(SQLITE_READONLY, "the file cannot be written");
    }

    // The first read also tells a file that is no database at all.
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    if (check != "ok")
    {
        return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
    }

    std::string objectCount;
    rc = QueryText(db, "SELECT count(*) FROM sqlite_master", &objectCount);
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    if (objectCount == "0")
    {
        rc = sqlite3_exec(db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
        {
            return fail(rc, Describe(db, rc));
        }
    }
    else if (!HasStoreSchema(db, &rc))
    {
        return fail(IsSuccess(rc) ? SQLITE_CORRUPT : rc,
                    IsSuccess(rc) ? "the file holds another kind of database" : Describe(db, rc));
    }

    // Durability: each write is its own transaction, and the caller may be killed the moment it returns, or the
    // device may lose power. With the write-ahead log and synchronous=FULL a commit appends to the log and
    // fsyncs it before returning, so it survives both; NORMAL would survive a killed process (the bytes are in
    // the kernel) but may lose the last writes on power loss. The cost is one fsync per write, and the game
    // writes a handful of keys at a time (end of a level, a settings toggle). Where the log is unavailable
    // (some file systems) SQLite keeps its rollback journal, which FULL makes durable as well.
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
    if (!IsSuccess(rc))
    {
        return fail(rc, Describe(db, rc));
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
    {
        return fail(rc, Describe(db, rc));
    }
    result.db = db;
    return result;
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
        return OpenInMemory();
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

    if (IsBusy(first.code))
    {
        // Another process holds the file; it is healthy as far as we know, so leave it alone.
        Log::Error("Store file " + Quote(file) + " is in use (" + first.reason +
                   "); progress is kept in memory for this run");
        return OpenInMemory();
    }
    if (!Exists(file))
    {
        Log::Error("Store file " + Quote(file) + " could not be created (" + first.reason +
                   "); progress is kept in memory for this run");
        return OpenInMemory();
    }

    if (std::filesystem::is_directory(file, error))
    {
        first.reason = "a directory is in its place";
    }
    std::string moveFailure;
    std::optional<std::filesystem::path> movedTo = MoveAside(file, &moveFailure);
    if (!movedTo)
    {
        Log::Error("Store file " + Quote(file) + " is unusable (" + first.reason + ") and could not be moved aside (" +
                   moveFailure + "); progress is kept in memory for this run");
        return OpenInMemory();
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
    return OpenInMemory();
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
        rc = sqlite3_step(selectStatement);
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
    int rc = bindResult == SQLITE_OK ? sqlite3_step(upsertStatement) : bindResult;
    if (rc == SQLITE_DONE)
    {
        return true;
    }
    Log::Error("Store write of key \"" + std::string(key) + "\" failed (" + Describe(db, rc) + ")");
    return false;
}

KeyValueStore* KeyValueStore::Current()
{
    return currentStore;
}

void KeyValueStore::SetCurrent(KeyValueStore* store)
{
    currentStore = store;
}

} // namespace engine

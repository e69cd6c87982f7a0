#pragma once
// The persistent key-value store: 32-bit integers and texts under text keys, kept in one SQLite file in the
// application's data dir. The game reads and writes it through KeyValueStore::Current(), which the runtime sets
// at boot; tests and tools open their own.
//
// Every write is durable when the call returns. A store file that cannot be used (not a database, damaged,
// another schema, a directory in its place) is moved aside to "<file>.corrupt-<n>" and a fresh store starts;
// when even that fails the store lives in memory for this run. Nothing here throws.
//
// A key holds one value of one type. Reading it as the other type returns the default (an integer key read as
// text is not converted, and vice versa); HasKey is true for either type.
//
// Main thread only: the store keeps prepared statements and is not safe to share between threads.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Required for: the connection and statement handles, kept opaque so SQLite stays private to the engine.
struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

class KeyValueStore
{
  public:
    // Opens (or creates, with its parent directories) the store file. Never returns null: a broken file is
    // moved aside and replaced, and when no file can be used the store is kept in memory.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    // A store that lives in memory only, for tests and tools.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    // True when the store is backed by a file (false for OpenInMemory and for the in-memory fallback).
    bool IsPersistent() const
    {
        return persistent;
    }

    // The store the game uses; set by the runtime at boot, may be null before that. Not owned.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

  private:
    KeyValueStore() = default;

    // Takes a connection that already holds the entries table and prepares the statements; false on failure.
    bool Attach(sqlite3* connection, bool isFile);
    // Runs the lookup of key and returns the statement positioned on its row, or null when there is none.
    // The caller reads the row and then resets the statement.
    sqlite3_stmt* FindRow(std::string_view key) const;
    // Runs the bound upsert (unless binding failed) and reports a failure.
    bool FinishWrite(std::string_view key, int bindResult);

    sqlite3* db = nullptr;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    bool persistent = false;
    // Reads may run every frame, so a failing read is reported once; every failed write is reported.
    mutable bool reportedReadFailure = false;
    bool reportedMissingDatabase = false;
};

} // namespace engine

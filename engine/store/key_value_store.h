#pragma once
// The persistent key-value store: 32-bit integers and texts under text keys, kept in one SQLite file in the
// application's data dir. The application opens it at start and sets it as a service of the run
// (Runtime::services()); the game reads and writes it there. Tests and tools open their own.
//
// Every write is durable when the call returns. Only a file that SQLite finds damaged or not a database at all
// (or a database of another kind) is moved aside to "<file>.corrupt-<n>", and a fresh store starts. Any other
// fault (a read-only, unreadable or foreign-owned file, a full disk, a folder that cannot be written, another
// process holding the file too long) leaves the file as it is: the store then lives in memory for this run,
// starting from whatever the file still lets it read, and saveProblem() says why, so the game can tell the
// player. The next run with the fault gone reads the old values. Nothing here throws.
//
// Two processes may open and write one store at the same time: the schema is made at most once, in a
// transaction, and a write that finds the file busy is tried again until BUSY_TIMEOUT_MS has passed. After a
// full disk, each write first makes room by folding the write-ahead log back into the file, so saving goes on
// as soon as space allows.
//
// A key holds one value of one type. Reading it as the other type returns the default (an integer key read as
// text is not converted, and vice versa); HasKey is true for either type.
//
// Main thread only: the store keeps prepared statements and is not safe to share between threads.
#include <filesystem>
#include <functional>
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
    // How long a write waits for another process to let go of the file before it fails.
    static constexpr int BUSY_TIMEOUT_MS = 2000;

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

    // Runs `writes` as one transaction: every Set call inside it lands, or none does, also when the process is
    // killed at any moment. Reads inside see the writes made so far. A call inside another joins the outer
    // transaction. `writes` may run a second time (after a full disk made room), so it holds only store reads
    // and writes, no other effects. Returns whether the writes were committed; on false no key has changed.
    //
    //   store.Atomically([&] { store.SetInt("Diamonds", gems - 1); store.SetInt("Lives", 3); });
    bool Atomically(const std::function<void()>& writes);

    // True when the store is backed by a file (false for OpenInMemory and for the in-memory fallback).
    bool IsPersistent() const
    {
        return persistent;
    }
    // Why progress cannot be saved right now, in words for the player ("the disk is full"), or empty. Set for
    // the whole run when the store fell back to memory; else set by a write that failed and cleared by the next
    // one that lands in the file.
    const std::string& saveProblem() const
    {
        return problem;
    }

  private:
    KeyValueStore() = default;

    // The fallback when `file` cannot be used but must stay where it is: a store in memory holding what can
    // still be read from the file.
    static std::unique_ptr<KeyValueStore> KeptInMemory(const std::filesystem::path& file, const std::string& problem);

    // Takes a connection that already holds the entries table and prepares the statements; false on failure.
    bool Attach(sqlite3* connection, bool isFile);
    // Runs the lookup of key and returns the statement positioned on its row, or null when there is none.
    // The caller reads the row and then resets the statement.
    sqlite3_stmt* FindRow(std::string_view key) const;
    // Runs the bound upsert (unless binding failed), tries it again while the file is busy or after making room
    // on a full disk, and reports a failure.
    bool FinishWrite(std::string_view key, int bindResult);
    // Folds the write-ahead log back into the file and empties it, which frees its space.
    void Checkpoint();
    void NoteWriteFailure(int resultCode);

    sqlite3* db = nullptr;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    bool persistent = false;
    std::string problem;
    // Open Atomically calls, and whether a write inside the outermost one failed (and whether for a full disk).
    int transactionDepth = 0;
    bool transactionFailed = false;
    bool transactionDiskFull = false;
    // Reads may run every frame, so a failing read is reported once; every failed write is reported.
    mutable bool reportedReadFailure = false;
    bool reportedMissingDatabase = false;
};

} // namespace engine

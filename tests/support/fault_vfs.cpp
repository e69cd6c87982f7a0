/*
 * Registers a SQLite file system that forwards to the one that was the default, while it tracks
 * file sizes and counts writes and syncs. SQLite calls plain functions, so everything they share
 * sits in one heap State reached through a global pointer, which the FaultVfs constructor creates
 * and its destructor deletes. Opening a database leads to Open, which places the real file behind
 * our own header and gives SQLite our method table; later calls find the real file through Real.
 * Databases opened through it must be closed before the FaultVfs goes, because both tables SQLite
 * points to live in State.
 */
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace testing_support
{
namespace
{

// Holds the two tables by value, as SQLite keeps pointers to them for as long as they are
// registered or a file is open.
struct State
{
    sqlite3_vfs* base = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    std::optional<std::int64_t> space;
    // Size of each file by the path it was opened under. An entry outlives Close, as the bytes
    // stay on disk, and goes when the file is deleted.
    std::map<std::string, std::int64_t> sizes;
    int killAt = 0;
    int calls = 0;
    int syncs = 0;
};

State* state = nullptr;

// Our file: the path it was opened under, then the default file system's file right after it.
struct File
{
    // Has to be the first member: SQLite sees only an sqlite3_file and reads pMethods from its
    // start.
    sqlite3_file header;
    // A pointer, because SQLite supplies raw memory and runs no constructors. Open allocates the
    // string and Close deletes it.
    std::string* path;
};

// Skips our header to reach the real file. With 8-byte pointers File takes 16 bytes, so the real
// file starts at offset 16. The constructor asks for room for both through szOsFile.
sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
}

std::int64_t Used()
{
    std::int64_t total = 0;
    for (const auto& [path, size] : state->sizes)
    {
        total += size;
    }
    return total;
}

// Runs before the operation is forwarded. With killAt 3, two calls go through and the third never
// reaches the disk. SIGKILL cannot be caught, so no destructor or buffer flush runs, much as in a
// real crash.
void Call()
{
    ++state->calls;
    if (state->killAt > 0 && state->calls == state->killAt)
    {
        std::raise(SIGKILL);
    }
}

int Close(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    // The path is freed whatever the real close returns, since SQLite does not use the file again
    // afterwards.
    int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    delete reinterpret_cast<File*>(file)->path;
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Counted before the space check, so a write refused as full is still one call.
    Call();
    std::int64_t& size = state->sizes[*reinterpret_cast<File*>(file)->path];
    std::int64_t end = offset + amount;
    // Only growth needs space. With 4096 bytes used by one file and a limit of 6000, writing 4096
    // bytes at offset 4096 would make 8192 and is refused, while the same write at offset 0 passes
    // even on a full disk.
    if (state->space && end > size && Used() + (end - size) > *state->space)
    {
        return SQLITE_FULL;
    }
    int rc = Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    if (rc == SQLITE_OK && end > size)
    {
        size = end;
    }
    return rc;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    int rc = Real(file)->pMethods->xTruncate(Real(file), size);
    if (rc == SQLITE_OK)
    {
        // Shrinking a file gives its space back to the limit. A truncate is not counted as a call.
        state->sizes[*reinterpret_cast<File*>(file)->path] = size;
    }
    return rc;
}

int Sync(sqlite3_file* file, int flags)
{
    // The kill comes first, so a sync that kills the process is neither counted in syncs nor
    // performed.
    Call();
    ++state->syncs;
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file)
{
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// The shared memory of the write-ahead log goes straight to the real file system, outside both the
// space limit and the call count.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file)
{
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Memory-mapped reads are left off, so every read and write passes here.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}

int Unfetch(sqlite3_file*, sqlite3_int64, void*)
{
    return SQLITE_OK;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose only when pMethods is set. Leaving it null until the end means a failed
    // open is not closed, and the path, not yet allocated, is not deleted.
    ours->header.pMethods = nullptr;
    sqlite3_file* real = Real(file);
    std::memset(real, 0, static_cast<std::size_t>(state->base->szOsFile));
    int rc = state->base->xOpen(state->base, name, real, flags, outFlags);
    if (rc != SQLITE_OK)
    {
        return rc;
    }
    // SQLite passes a null name for temporary files, and a std::string must not be built from
    // null.
    ours->path = new std::string(name ? name : "");
    sqlite3_int64 size = 0;
    // A file that already has content counts with its present size, so usedBytes is right before
    // the first write.
    if (real->pMethods->xFileSize(real, &size) == SQLITE_OK)
    {
        state->sizes[*ours->path] = size;
    }
    ours->header.pMethods = &state->methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    int rc = state->base->xDelete(state->base, name, syncDir);
    if (rc == SQLITE_OK)
    {
        state->sizes.erase(name);
    }
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return state->base->xAccess(state->base, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return state->base->xFullPathname(state->base, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name)
{
    return state->base->xDlOpen(state->base, name);
}

void DlError(sqlite3_vfs*, int size, char* out)
{
    state->base->xDlError(state->base, size, out);
}

// A function returning a function pointer, which is the type SQLite declares for xDlSym.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return state->base->xDlSym(state->base, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle)
{
    state->base->xDlClose(state->base, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out)
{
    return state->base->xRandomness(state->base, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds)
{
    return state->base->xSleep(state->base, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* out)
{
    return state->base->xCurrentTime(state->base, out);
}

int GetLastError(sqlite3_vfs*, int size, char* out)
{
    return state->base->xGetLastError ? state->base->xGetLastError(state->base, size, out) : 0;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return state->base->xCurrentTimeInt64(state->base, out);
}

} // namespace

FaultVfs::FaultVfs()
{
    if (state != nullptr)
    {
        std::abort(); // one at a time
    }
    state = new State();
    // Must be looked up before ours is registered as default, or this would find ourselves and
    // every call would recurse.
    state->base = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = state->vfs;
    // Version 2 is the one that adds xCurrentTimeInt64.
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(File)) + state->base->szOsFile;
    v.mxPathname = state->base->mxPathname;
    v.zName = "quarrapin-fault";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_io_methods& m = state->methods;
    // SQLite looks at the shared memory methods from version 2 on and at xFetch and xUnfetch from
    // version 3.
    m.iVersion = 3;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;
    sqlite3_vfs_register(&state->vfs, 1);
}

// The former default is restored before State is freed, so SQLite is never left with a pointer
// into freed memory.
FaultVfs::~FaultVfs()
{
    sqlite3_vfs_unregister(&state->vfs);
    sqlite3_vfs_register(state->base, 1);
    delete state;
    state = nullptr;
}

void FaultVfs::SetSpace(std::optional<std::int64_t> bytes)
{
    state->space = bytes;
}

std::int64_t FaultVfs::usedBytes() const
{
    return Used();
}

// Clears both counters, so n counts from here. KillAtCall(0) therefore also serves to start a
// plain count.
void FaultVfs::KillAtCall(int n)
{
    state->killAt = n;
    state->calls = 0;
    state->syncs = 0;
}

int FaultVfs::calls() const
{
    return state->calls;
}

int FaultVfs::syncs() const
{
    return state->syncs;
}

} // namespace testing_support

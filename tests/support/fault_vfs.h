#pragma once
// A SQLite file system over the default one, for store tests: it can run out
// of disk space and kill the process at a chosen write or fsync. While one
// lives it is the default file system of the process, so every store opened
// meanwhile goes through it.
//
//   FaultVfs vfs;
//   vfs.SetSpace(vfs.usedBytes());   // the disk is full from now on
//   vfs.KillAtCall(3);               // SIGKILL at the third write or fsync from now
#include <cstdint>
#include <optional>

namespace testing_support
{

class FaultVfs
{
  public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // How many bytes the files opened through it may hold together; a write past that fails as on a full disk.
    // Nothing: no limit.
    void SetSpace(std::optional<std::int64_t> bytes);
    // Bytes the files opened through it hold now.
    std::int64_t usedBytes() const;
    // Kills the process with SIGKILL at the n-th write or fsync from now (1: the next one), before it is made;
    // 0 never. Resets the count.
    void KillAtCall(int n);
    // Writes and fsyncs since the last KillAtCall.
    int calls() const;
    // Of those, the fsyncs: a commit of the write-ahead log costs one.
    int syncs() const;
};

} // namespace testing_support

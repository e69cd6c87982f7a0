#pragma once
// The application's private data dir: the store file and the user's level files live there.
//
// Where it is, first match wins:
//   0. a dir given explicitly for this run with OverrideDataDir (--data-dir, the test harness);
//   1. the QUARRAPIN_DATA_DIR environment variable (tests, tools, a second profile);
//   2. the dir the runtime set at boot with SetDataDir (the platform's per-user app dir);
//   3. $XDG_DATA_HOME/quarrapin, or $HOME/.local/share/quarrapin;
//   4. "quarrapin-data" under the working dir, when none of the above is known.
// The dir is not created here; whoever writes into it creates it.
#include <filesystem>

namespace engine
{

// Name of the key-value store file inside the data dir.
inline constexpr const char* STORE_FILE_NAME = "quarrapin.db";

std::filesystem::path DataDir();
// Called by the runtime at boot; an empty path forgets the value.
void SetDataDir(const std::filesystem::path& dir);
// Wins over everything else, the environment included; an empty path forgets it.
void OverrideDataDir(const std::filesystem::path& dir);
// DataDir() / STORE_FILE_NAME.
std::filesystem::path StoreFile();

// The two settings above as they stand, kept aside while a second run that
// sets its own plays in the same process, and put back afterwards.
struct DataDirSettings
{
    std::filesystem::path explicitDir;
    std::filesystem::path runtimeDir;

    static DataDirSettings Current();
    void Restore() const;
};

} // namespace engine

/*
 * Works out the data dir afresh on each call from two process-wide paths and the environment, so a
 * new setting takes effect at the next call. An empty path means "not set" throughout, which lets
 * the setters clear a value too. DataDirSettings copies both paths out and back.
 */
#include "engine/store/data_dir.h"

#include "engine/core/log.h"

#include <cstdlib>

namespace engine
{
namespace
{

// A function-local static is made at first use, so it is ready even for callers running during
// static initialisation.
std::filesystem::path& ExplicitDataDir()
{
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path& RuntimeDataDir()
{
    static std::filesystem::path dir;
    return dir;
}

// An unset or empty variable reads as empty.
std::filesystem::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

DataDirSettings DataDirSettings::Current()
{
    return {ExplicitDataDir(), RuntimeDataDir()};
}

void DataDirSettings::Restore() const
{
    // Empty paths are put back as well, so what was unset becomes unset again.
    ExplicitDataDir() = explicitDir;
    RuntimeDataDir() = runtimeDir;
}

std::filesystem::path DataDir()
{
    if (!ExplicitDataDir().empty())
    {
        return ExplicitDataDir();
    }
    if (std::filesystem::path dir = FromEnvironment("QUARRAPIN_DATA_DIR"); !dir.empty())
    {
        return dir;
    }
    if (!RuntimeDataDir().empty())
    {
        return RuntimeDataDir();
    }
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (std::filesystem::path xdg = FromEnvironment("XDG_DATA_HOME"); xdg.is_absolute())
    {
        // An unset variable gives an empty path, which is not absolute, so that case also goes on
        // to HOME.
        return xdg / "quarrapin";
    }
    if (std::filesystem::path home = FromEnvironment("HOME"); !home.empty())
    {
        return home / ".local" / "share" / "quarrapin";
    }
    static bool warned = false;
    if (!warned)
    {
        warned = true;
        Log::Warning("No data dir is known (no QUARRAPIN_DATA_DIR, XDG_DATA_HOME or HOME); using \"quarrapin-data\" "
                     "in the working dir");
    }
    return "quarrapin-data";
}

void SetDataDir(const std::filesystem::path& dir)
{
    RuntimeDataDir() = dir;
}

void OverrideDataDir(const std::filesystem::path& dir)
{
    ExplicitDataDir() = dir;
}

std::filesystem::path StoreFile()
{
    return DataDir() / STORE_FILE_NAME;
}

} // namespace engine

#pragma once
// One run of the application, as the desktop game, the command-line tools and the tests start it: the data
// dir, the run's services (from the platform, plus the stored settings and the local advertising and analytics),
// and the runtime with the game's content registered by the host.
//
// The services are set in the registry before the content registers; a test replaces one on its harness
// (services().Set<T>(&double)) before the first scene loads.
#include "engine/core/runtime.h"
#include "engine/core/services.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine
{

class KeyValueStore;
class Platform;

struct ApplicationConfig
{
    // Wins over QUARRAPIN_DATA_DIR; empty: that variable, else the platform's data dir, else the default.
    std::filesystem::path dataDir;
    uint32_t randomSeed = 1;
    // The stored settings live in memory only, kept nowhere (a headless play that keeps nothing).
    bool storeInMemory = false;
    // Registers templates and scenes (the content table); run once.
    std::function<void(Runtime&)> registerContent;
};

class Application
{
  public:
    // `platform` provides the services (asked once, here) and must outlive the application.
    Application(Platform& platform, ApplicationConfig config);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    Runtime& runtime()
    {
        return *runtime_;
    }
    Services& services()
    {
        return services_;
    }
    KeyValueStore& store()
    {
        return *store_;
    }
    const std::filesystem::path& dataDir() const
    {
        return dataDir_;
    }

  private:
    std::filesystem::path dataDir_;
    // Before the runtime: the services outlive every object and system of the run.
    Services services_;
    KeyValueStore* store_ = nullptr;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace engine

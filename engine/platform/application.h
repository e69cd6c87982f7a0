#pragma once
// One run of the application, as the desktop game, the command-line tools
// and the tests start it: the data dir, the stored settings, the clock and
// the runtime with the game's content registered by the host.
#include "engine/core/runtime.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine
{

class AdvertisingService;
class AnalyticsService;
class Clock;
class KeyValueStore;

struct ApplicationConfig
{
    // Wins over QUARRAPIN_DATA_DIR; empty: that variable, else the platform's private data dir.
    std::filesystem::path dataDir;
    // Null: the system's local clock. Not owned.
    Clock* clock = nullptr;
    uint32_t randomSeed = 1;
    // Null: the local placeholder adverts / analytics lines in the data dir. Not owned.
    AdvertisingService* advertising = nullptr;
    AnalyticsService* analytics = nullptr;
    // Registers templates and scenes (the content table); run once.
    std::function<void(Runtime&)> registerContent;
};

class Application
{
  public:
    explicit Application(ApplicationConfig config);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    Runtime& runtime()
    {
        return *runtime_;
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
    std::unique_ptr<KeyValueStore> store_;
    KeyValueStore* previousStore_ = nullptr;
    Clock* previousClock_ = nullptr;
    std::unique_ptr<AdvertisingService> ownAdvertising_;
    std::unique_ptr<AnalyticsService> ownAnalytics_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace engine

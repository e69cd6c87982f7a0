#include "engine/platform/application.h"

#include "engine/core/log.h"
#include "engine/services/local_advertising.h"
#include "engine/services/local_analytics.h"
#include "engine/store/clock.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"

namespace engine
{

Application::Application(ApplicationConfig config)
{
    OverrideDataDir(config.dataDir);
    dataDir_ = DataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec)
    {
        Log::Error("Cannot create the data dir " + dataDir_.string() + ": " + ec.message());
    }
    store_ = KeyValueStore::Open(StoreFile());
    previousStore_ = KeyValueStore::Current();
    KeyValueStore::SetCurrent(store_.get());
    previousClock_ = Clock::Current();
    if (config.clock)
    {
        Clock::SetCurrent(config.clock);
    }
    if (!config.advertising)
    {
        ownAdvertising_ = std::make_unique<LocalAdvertising>();
        config.advertising = ownAdvertising_.get();
    }
    if (!config.analytics)
    {
        ownAnalytics_ = std::make_unique<LocalAnalytics>(dataDir_ / "analytics.jsonl");
        config.analytics = ownAnalytics_.get();
    }
    AdvertisingService::SetCurrent(config.advertising);
    AnalyticsService::SetCurrent(config.analytics);
    runtime_ = std::make_unique<Runtime>(RuntimeConfig{config.randomSeed});
    if (config.registerContent)
    {
        config.registerContent(*runtime_);
    }
}

Application::~Application()
{
    runtime_.reset();
    AdvertisingService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    KeyValueStore::SetCurrent(previousStore_);
    Clock::SetCurrent(previousClock_);
}

} // namespace engine

#include "engine/platform/application.h"

#include "engine/core/log.h"
#include "engine/store/clock.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"

namespace engine
{

Application::Application(ApplicationConfig config)
{
    if (!config.dataDir.empty())
    {
        SetDataDir(config.dataDir);
    }
    dataDir_ = DataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec)
    {
        Log::Error("Cannot create the data dir " + dataDir_.string() + ": " + ec.message());
    }
    store_ = KeyValueStore::Open(dataDir_ / "quarrapin.db");
    previousStore_ = KeyValueStore::Current();
    KeyValueStore::SetCurrent(store_.get());
    previousClock_ = Clock::Current();
    if (config.clock)
    {
        Clock::SetCurrent(config.clock);
    }
    runtime_ = std::make_unique<Runtime>(RuntimeConfig{config.randomSeed});
    if (config.registerContent)
    {
        config.registerContent(*runtime_);
    }
}

Application::~Application()
{
    runtime_.reset();
    KeyValueStore::SetCurrent(previousStore_);
    Clock::SetCurrent(previousClock_);
}

} // namespace engine

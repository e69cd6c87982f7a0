/*
 * Builds a run in dependency order: data dir, store, platform services, then the runtime, its HTTP
 * system and the host's content. The runtime gets a pointer to the services_ member, so the
 * registry must be filled before it and outlive it.
 */
#include "engine/platform/application.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/clipboard.h"
#include "engine/net/http_client.h"
#include "engine/net/http_system.h"
#include "engine/net/url_opener.h"
#include "engine/platform/platform.h"
#include "engine/services/local_advertising.h"
#include "engine/services/local_analytics.h"
#include "engine/store/clock.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"

namespace engine
{

Application::Application(Platform& platform, ApplicationConfig config)
{
    SetDataDir(platform.DataDir());
    OverrideDataDir(config.dataDir);
    // Read back only after both calls above, so the member holds the dir that was finally chosen.
    dataDir_ = DataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // A failure is logged and start-up goes on.
    if (ec)
    {
        Log::Error("Cannot create the data dir " + dataDir_.string() + ": " + ec.message());
    }
    store_ = services_.Own<KeyValueStore>(config.storeInMemory ? KeyValueStore::OpenInMemory()
                                                               : KeyValueStore::Open(StoreFile()));
    services_.Own<Clock>(platform.OpenClock());
    services_.Own<AudioBackend>(platform.OpenAudio());
    services_.Own<Clipboard>(platform.OpenClipboard());
    services_.Own<UrlOpener>(platform.OpenUrlOpener());
    services_.Own<HttpClient>(platform.OpenHttpClient());
    services_.Own<AdvertisingService>(std::make_unique<LocalAdvertising>());
    services_.Own<AnalyticsService>(std::make_unique<LocalAnalytics>(dataDir_ / "analytics.jsonl"));

    runtime_ = std::make_unique<Runtime>(RuntimeConfig{config.randomSeed, &services_});
    runtime_->AddSystem<HttpSystem>();
    // An empty std::function would throw when called, so a host without content is allowed.
    if (config.registerContent)
    {
        config.registerContent(*runtime_);
    }
}

Application::~Application()
{
    // Destroys the runtime while the services and the store pointer are still valid.
    runtime_.reset();
}

} // namespace engine

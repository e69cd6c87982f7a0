/*
 * Forwards each poll to the runtime's HTTP client, and does nothing when none is registered.
 */
#include "engine/net/http_system.h"

#include "engine/core/runtime.h"
#include "engine/net/http_client.h"

namespace engine
{

void HttpSystem::Poll()
{
    if (HttpClient* http = runtime().services().Find<HttpClient>())
    {
        http->Poll();
    }
}

} // namespace engine

#pragma once
// The HTTP client of the web page: the browser's fetch(). A request starts at once in the page; its reply is
// kept on the page's side until the next Poll hands it to the handler, so replies arrive from the runtime's
// network step on the main thread as on the desktop. The same bounds as there: a total timeout, a cap on the
// body (a reply announced or found larger fails), http and https only. Redirects are the browser's to follow;
// replies from other sites need the site's permission (CORS) and otherwise fail as "no connection".
#include "engine/net/http_client.h"

#include <cstddef>
#include <map>
#include <memory>

namespace engine
{

class FetchHttpClient : public HttpClient
{
  public:
    struct Limits
    {
        long totalTimeoutMs = 15000;
        std::size_t maxBodyBytes = 4 * 1024 * 1024;
    };

    explicit FetchHttpClient(Limits limits);
    FetchHttpClient() : FetchHttpClient(Limits{})
    {
    }
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;
    // Aborts the fetches still under way.
    ~FetchHttpClient() override;

    HttpRequest Get(const std::string& url, Handler handler) override;
    void Poll() override;

  private:
    struct Transfer
    {
        std::shared_ptr<HttpRequest::State> state;
        Handler handler;
        // A reply known before any fetch started (a URL that is not http or https).
        bool failedAtStart = false;
        HttpResponse response;
    };

    Limits limits_;
    // By the page's id of each fetch.
    std::map<int, Transfer> transfers_;
    int nextLocalId_ = -1;
};

} // namespace engine

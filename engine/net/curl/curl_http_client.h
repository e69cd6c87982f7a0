#pragma once
// The HTTP client over libcurl's multi interface: every transfer runs inside Poll, on the main thread, and Poll
// never waits on the network. Transfers are bounded: a connect and a total timeout, a cap on the body (a reply
// announced or found larger fails), a few redirects, http and https only (redirects too), TLS peers verified.
#include "engine/net/http_client.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct CurlLibrary;

class CurlHttpClient : public HttpClient
{
  public:
    struct Limits
    {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        std::size_t maxBodyBytes = 4 * 1024 * 1024;
        long maxRedirects = 3;
    };

    // `library`: the file libcurl is loaded from with the first request (another name in tests, to show a
    // missing library fails every request with a log line and nothing worse).
    explicit CurlHttpClient(Limits limits, std::string library = DefaultLibrary());
    CurlHttpClient() : CurlHttpClient(Limits{})
    {
    }
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    ~CurlHttpClient() override;

    HttpRequest Get(const std::string& url, Handler handler) override;
    void Poll() override;

    // Transfers started and not yet handed out or dropped.
    std::size_t transfers() const
    {
        return transfers_.size();
    }

  private:
    struct Transfer;
    void Drop(Transfer& transfer);

    static std::string DefaultLibrary();

    Limits limits_;
    std::string library_;
    // Loads and starts libcurl on the first request (it and its TLS libraries cost start-up time and a few
    // megabytes of memory, which a run that fetches nothing never spends); false when it cannot start.
    bool Started();

    // libcurl's functions and a CURLM handle (libcurl stays private to the sources), set by Started.
    const CurlLibrary* curl_ = nullptr;
    void* multi_ = nullptr;
    bool startTried_ = false;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine

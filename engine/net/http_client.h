#pragma once
// HTTP GET for the game (the main menu's banner): a request starts at once and its reply is handed to the
// handler on the main thread, from the runtime's network step (HttpSystem polls the run's client once a frame).
// Nothing waits: no call blocks and no thread of the game's runs a transfer. The desktop's client is libcurl
// (CurlHttpClient); tests set a double on their harness.
//
//   bannerRequest = http->Get(url, [this](const engine::HttpResponse& r) { if (r.ok()) ShowBanner(r.body); });
//
// A behaviour keeps the HttpRequest it got as a member: when the behaviour goes (or calls Cancel), the handler
// is never called, so a reply never reaches a destroyed object.
#include <functional>
#include <memory>
#include <string>

namespace engine
{

struct HttpResponse
{
    // The HTTP status of the final response (after redirects); 0 when no response came.
    int status = 0;
    std::string body;
    // Why no usable response came (no connection, a timeout, too large, too many redirects, TLS); empty when
    // one came, whatever its status.
    std::string error;

    bool ok() const
    {
        return error.empty() && status >= 200 && status < 300;
    }
};

// The caller's hold on a request in flight. Movable; dropping it cancels.
class HttpRequest
{
  public:
    // Shared by the handle and the client that runs the transfer.
    struct State
    {
        bool cancelled = false;
        bool finished = false;
    };

    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state))
    {
    }
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept
    {
        if (this != &other)
        {
            Cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest()
    {
        Cancel();
    }

    // Started and neither answered nor cancelled.
    bool pending() const
    {
        return state_ && !state_->finished && !state_->cancelled;
    }
    // The handler will not be called.
    void Cancel()
    {
        if (state_)
        {
            state_->cancelled = true;
            state_.reset();
        }
    }

  private:
    std::shared_ptr<State> state_;
};

class HttpClient
{
  public:
    using Handler = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts a GET of `url` (http or https). The handler runs exactly once, from a later Poll, unless the
    // request is cancelled first; a URL that cannot be fetched gets a response with `error` set.
    [[nodiscard]] virtual HttpRequest Get(const std::string& url, Handler handler) = 0;
    // Once a frame: moves the transfers along without waiting and hands out the replies that are complete.
    virtual void Poll() = 0;
};

} // namespace engine

/*
 * Fetches URLs through libcurl's multi interface. Get turns a request into a Transfer and queues
 * it, even when it could not start; Poll removes the cancelled ones, lets libcurl move the rest
 * along, fills in their responses and calls the handlers. A null easy handle is the sign that a
 * Transfer is complete, whether it succeeded, failed or never started. The caller's HttpRequest
 * and the Transfer share one State, through which each side sees that the other has cancelled or
 * finished.
 */
#include "engine/net/curl/curl_http_client.h"

#include "engine/net/curl/curl_library.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine
{
namespace
{
CURLM* Multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

bool IsHttpUrl(std::string_view url)
{
    auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}
} // namespace

// One request from Get to its handler. libcurl holds raw pointers to it and to errorText, so it
// must keep its address while easy is set; transfers_ therefore holds unique_ptrs, whose targets
// stay put when the vector grows.
struct CurlHttpClient::Transfer
{
    CURL* easy = nullptr;
    std::string url;
    Handler handler;
    std::shared_ptr<HttpRequest::State> state;
    HttpResponse response;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* self)
    {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        // The body may fill the cap exactly: with 4194304 bytes allowed and 4194300 held, 4 more
        // are kept and 5 end the transfer. This also bounds replies that announce no length.
        if (t.response.body.size() + n > t.maxBody)
        {
            // libcurl reports the abort as a plain write error; the flag lets Poll name the size
            // as the cause.
            t.tooLarge = true;
            return 0; // aborts the transfer
        }
        t.response.body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(Limits limits, std::string library) : limits_(limits), library_(std::move(library))
{
}

std::string CurlHttpClient::DefaultLibrary()
{
    return CurlLibrary::DEFAULT_NAME;
}

bool CurlHttpClient::Started()
{
    if (!startTried_)
    {
        // Set before loading, so a failure is remembered and later requests fail without another
        // attempt.
        startTried_ = true;
        curl_ = CurlLibrary::Load(library_);
        multi_ = curl_ ? curl_->multi_init() : nullptr;
        if (curl_ && !multi_)
        {
            Log::Error("HTTP: libcurl could not start; downloads fail");
        }
    }
    return multi_ != nullptr;
}

CurlHttpClient::~CurlHttpClient()
{
    // Easy handles have to leave the multi handle before it is cleaned up. Handlers of unfinished
    // requests are not called.
    for (auto& t : transfers_)
    {
        Drop(*t);
    }
    transfers_.clear();
    if (multi_)
    {
        curl_->multi_cleanup(Multi(multi_));
    }
}

// Ends libcurl's part of a transfer but keeps the response for Poll to hand out. An easy handle
// exists only after Started succeeded, so curl_ and multi_ are set here.
void CurlHttpClient::Drop(Transfer& t)
{
    if (t.easy)
    {
        curl_->multi_remove_handle(Multi(multi_), t.easy);
        curl_->easy_cleanup(t.easy);
        t.easy = nullptr;
    }
}

HttpRequest CurlHttpClient::Get(const std::string& url, Handler handler)
{
    auto t = std::make_unique<Transfer>();
    t->url = url;
    t->handler = std::move(handler);
    t->state = std::make_shared<HttpRequest::State>();
    t->maxBody = limits_.maxBodyBytes;
    HttpRequest request(t->state);
    // A transfer that cannot start keeps no easy handle and is handed out, failed, at the next Poll.
    if (!IsHttpUrl(url))
    {
        t->response.error = "not an http or https URL";
    }
    else if (!Started() || (t->easy = curl_->easy_init()) == nullptr)
    {
        t->response.error = "libcurl could not start a transfer";
    }
    else
    {
        CURL* e = t->easy;
        curl_->easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
        curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        // easy_setopt is variadic and converts nothing, so each value must already have the type
        // libcurl reads: curl_off_t here, long for the plain numbers.
        curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
        curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_->easy_setopt(e, CURLOPT_USERAGENT, "quarrapin/" QUARRAPIN_VERSION);
        if (curl_->multi_add_handle(Multi(multi_), e) != CURLM_OK)
        {
            // Cleaned up directly rather than through Drop, as the handle never joined the multi
            // handle.
            curl_->easy_cleanup(e);
            t->easy = nullptr;
            t->response.error = "libcurl could not start a transfer";
        }
    }
    // Failed transfers are queued too, so the handler never runs inside Get, before the caller has
    // stored the request.
    transfers_.push_back(std::move(t));
    return request;
}

void CurlHttpClient::Poll()
{
    // Cancelled requests go first, so their transfers stop at once.
    for (auto& t : transfers_)
    {
        if (t->state->cancelled)
        {
            Drop(*t);
        }
    }
    std::erase_if(transfers_, [](const auto& t) { return t->state->cancelled; });
    if (transfers_.empty())
    {
        return;
    }
    if (multi_)
    {
        int running = 0;
        curl_->multi_perform(Multi(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_->multi_info_read(Multi(multi_), &left))
        {
            if (msg->msg != CURLMSG_DONE)
            {
                continue;
            }
            Transfer* t = nullptr;
            curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t)
            {
                continue;
            }
            long status = 0;
            curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            // Copied out now, because msg is no longer valid once Drop removes the easy handle.
            const CURLcode result = msg->data.result;
            if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            {
                t->response.error = "the reply is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
            }
            else if (result == CURLE_TOO_MANY_REDIRECTS)
            {
                t->response.error = "more than " + std::to_string(limits_.maxRedirects) + " redirects";
            }
            else if (result == CURLE_OPERATION_TIMEDOUT)
            {
                t->response.error = "timed out";
            }
            else if (result != CURLE_OK)
            {
                t->response.error = t->errorText[0] ? t->errorText : curl_->easy_strerror(result);
            }
            // A transfer can fail halfway, with status 200 and part of a body; the part is
            // discarded, and the error text makes ok() false.
            if (!t->response.error.empty())
            {
                t->response.body.clear();
            }
            Drop(*t);
        }
    }
    // Hand out what is complete; a handler may start new requests meanwhile.
    std::vector<std::unique_ptr<Transfer>> done;
    // Completed transfers move to a list of their own before any handler runs, since a handler
    // that calls Get appends to transfers_ and would invalidate a loop over it.
    for (auto& t : transfers_)
    {
        if (!t->easy)
        {
            done.push_back(std::move(t));
        }
    }
    std::erase_if(transfers_, [](const auto& t) { return t == nullptr; });
    for (auto& t : done)
    {
        // A handler called earlier in this loop may have cancelled this request.
        if (t->state->cancelled)
        {
            continue;
        }
        // Set before the call, so pending() is already false inside the handler.
        t->state->finished = true;
        Runtime::Guard("HTTP reply", [&] { t->handler(t->response); });
    }
}

} // namespace engine

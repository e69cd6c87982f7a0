/*
 * Runs HTTP GETs through the browser's fetch() and hands out the replies by polling. Get starts a
 * fetch in the page and files a Transfer under the id the page returned; the page's callbacks
 * leave the outcome in `done`, where Poll collects it, marks the shared state finished and calls
 * the handler. Positive ids name the page's fetches, negative ones requests refused before a fetch
 * began. Poll must therefore be called repeatedly: it is also where a cancelled request is noticed
 * and its fetch aborted.
 */
#include "engine/platform/web/fetch_http_client.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The page's side: quarrapinFetch.start() begins a fetch and returns its id; its outcome waits in `done` until
// take() collects it. A cancelled fetch is aborted and forgotten.
// clang-format off
EM_JS(int, quarrapin_fetch_start, (const char* url, int timeoutMs, double maxBytes), {
    var f = Module.quarrapinFetch || (Module.quarrapinFetch = { next: 1, running: {}, done: {} });
    var id = f.next++;
    var abort = new AbortController();
    var timer = setTimeout(function() { abort.abort(); f.running[id] && (f.running[id].timedOut = true); }, timeoutMs);
    f.running[id] = { abort: abort, timedOut: false };
    function finish(status, body, error) {
        clearTimeout(timer);
        var run = f.running[id];
        if (!run) return; // cancelled
        // Whoever removes the entry settles the fetch: a later outcome finds none and is dropped
        // by the check above.
        delete f.running[id];
        // The timer sets timedOut right after abort(), before the rejection's callback can run, so
        // the "no connection" passed by the catch is replaced here.
        if (run.timedOut) { status = 0; body = null; error = "timed out"; }
        f.done[id] = { status: status, body: body, error: error };
    }
    fetch(UTF8ToString(url), { signal: abort.signal, redirect: "follow", credentials: "omit" })
        .then(function(response) {
            // A missing header counts as 0 and passes; the running count in pump() then bounds the
            // reply.
            var announced = Number(response.headers.get("Content-Length") || 0);
            if (announced > maxBytes) {
                abort.abort();
                finish(response.status, null, "the reply is larger than " + maxBytes + " bytes");
                return;
            }
            var reader = response.body ? response.body.getReader() : null;
            var parts = [], size = 0;
            function pump() {
                if (!reader) { finish(response.status, new Uint8Array(0), ""); return; }
                return reader.read().then(function(chunk) {
                    if (chunk.done) {
                        // The chunks are joined in order of arrival: lengths 3 and 5 make an
                        // 8-byte array, filled at offsets 0 and 3.
                        var body = new Uint8Array(size), at = 0;
                        parts.forEach(function(p) { body.set(p, at); at += p.length; });
                        finish(response.status, body, "");
                        return;
                    }
                    size += chunk.value.length;
                    // Checked before the chunk is kept, so no more than maxBytes is ever stored; a
                    // body of exactly maxBytes still passes.
                    if (size > maxBytes) {
                        abort.abort();
                        finish(response.status, null, "the reply is larger than " + maxBytes + " bytes");
                        return;
                    }
                    parts.push(chunk.value);
                    return pump();
                });
            }
            return pump();
        })
        .catch(function(e) { finish(0, null, "no connection (" + (e && e.message ? e.message : e) + ")"); });
    return id;
});

// Works at either stage: a running fetch loses its entry, so the rejection caused by the abort
// stops in finish(), and an outcome not yet taken is dropped.
EM_JS(void, quarrapin_fetch_cancel, (int id), {
    var f = Module.quarrapinFetch;
    if (!f) return;
    if (f.running[id]) { f.running[id].abort.abort(); delete f.running[id]; }
    delete f.done[id];
});

// Whether fetch `id` is done; if so its status, body (malloc'd, the caller frees) and error (likewise).
EM_JS(int, quarrapin_fetch_take, (int id, int* status, char** body, int* bodySize, char** error), {
    var f = Module.quarrapinFetch;
    var r = f && f.done[id];
    if (!r) return 0;
    delete f.done[id];
    HEAP32[status >> 2] = r.status;
    var bytes = r.body || new Uint8Array(0);
    var buffer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, buffer);
    HEAP32[body >> 2] = buffer;
    HEAP32[bodySize >> 2] = bytes.length;
    var size = lengthBytesUTF8(r.error) + 1;
    var text = _malloc(size);
    stringToUTF8(r.error, text, size);
    HEAP32[error >> 2] = text;
    return 1;
});
// clang-format on

bool IsHttpUrl(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}
} // namespace

namespace engine
{

FetchHttpClient::FetchHttpClient(Limits limits) : limits_(limits)
{
}

FetchHttpClient::~FetchHttpClient()
{
    for (auto& [id, transfer] : transfers_)
    {
        // Negative ids exist only on this side, so the page has nothing to cancel for them.
        if (id > 0)
        {
            quarrapin_fetch_cancel(id);
        }
    }
}

// The handler is not called from here, even for a refused URL: that reply waits in the transfer
// for the next Poll, so callers see one order of events in both cases.
HttpRequest FetchHttpClient::Get(const std::string& url, Handler handler)
{
    Transfer transfer;
    transfer.state = std::make_shared<HttpRequest::State>();
    transfer.handler = std::move(handler);
    HttpRequest request(transfer.state);
    int id = 0;
    if (!IsHttpUrl(url))
    {
        transfer.failedAtStart = true;
        transfer.response.error = "not an http or https URL";
        // Local ids run -1, -2, ... while the page counts up from 1, so the two kinds cannot
        // collide as keys of transfers_.
        id = nextLocalId_--;
    }
    else
    {
        id = quarrapin_fetch_start(url.c_str(), static_cast<int>(limits_.totalTimeoutMs),
                                   static_cast<double>(limits_.maxBodyBytes));
    }
    transfers_.emplace(id, std::move(transfer));
    return request;
}

// Works in two passes: the first drops cancelled transfers, leaves unfinished ones and moves
// finished ones out of the map; the second calls handlers. Replies found in the same Poll are
// handled in order of id, not of arrival, so a refused request (-1) comes before fetch 3.
void FetchHttpClient::Poll()
{
    struct Ready
    {
        std::shared_ptr<HttpRequest::State> state;
        Handler handler;
        HttpResponse response;
    };
    std::vector<Ready> ready;
    for (auto it = transfers_.begin(); it != transfers_.end();)
    {
        auto& [id, t] = *it;
        if (t.state->cancelled)
        {
            if (id > 0)
            {
                quarrapin_fetch_cancel(id);
            }
            it = transfers_.erase(it);
            continue;
        }
        if (!t.failedAtStart)
        {
            int status = 0, size = 0;
            char* body = nullptr;
            char* error = nullptr;
            if (!quarrapin_fetch_take(id, &status, &body, &size, &error))
            {
                ++it;
                continue;
            }
            t.response.status = status;
            // Copied by size, not as a C string, since a body may contain zero bytes; the page's
            // buffers are freed once both copies are made.
            t.response.body.assign(body, static_cast<size_t>(size));
            t.response.error = error ? error : "";
            std::free(body);
            std::free(error);
        }
        t.state->finished = true;
        ready.push_back({t.state, std::move(t.handler), std::move(t.response)});
        it = transfers_.erase(it);
    }
    // Handlers run last: one may start another request, or cancel one that is ready too.
    for (Ready& r : ready)
    {
        if (r.handler && !r.state->cancelled)
        {
            r.handler(r.response);
        }
    }
}

} // namespace engine

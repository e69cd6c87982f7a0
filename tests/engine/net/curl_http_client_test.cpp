// The libcurl client against a real server on 127.0.0.1 (a free port): replies and statuses, the limits
// (redirects, body size, total timeout), a closed port, cancelled requests, URLs it must not fetch, and TLS
// peers that do not verify.
#include "engine/net/curl/curl_http_client.h"

#include "tests/support/local_http_server.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using engine::CurlHttpClient;
using engine::HttpResponse;

// Used for the client's limit and for the server's replies, which keeps /exact right at the cap
// and /large one byte over it.
constexpr std::size_t MAX_BODY = 1000;

// The total timeout is the one that ends /stall, and it is shorter than the connect timeout. It is
// also the time every other route has to answer in.
CurlHttpClient::Limits TestLimits()
{
    CurlHttpClient::Limits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 400;
    limits.maxBodyBytes = MAX_BODY;
    limits.maxRedirects = 3;
    return limits;
}

// Polls as a frame loop would until `done` holds (the transfers run inside Poll); whether it did in time.
bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done)
{
    // Far above the client's total timeout of 400 ms, so a transfer that merely times out ends
    // well before this. Only one that never reports runs into it. The steady clock is not moved by
    // changes to the system time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is asked before each Poll, so one that already holds returns true without
    // polling.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
        {
            return false;
        }
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The routes the client is tried on, on a server of its own for the life of a test.
class LocalServer : public testing_support::LocalHttpServer
{
  public:
    // The server can be handed in so that a TLS one serves the same routes.
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : LocalHttpServer(std::move(server))
    {
        httplib::Server& s = this->server();
        s.Get("/banner", [](const httplib::Request&, httplib::Response& r) { r.set_content("banner", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such page", "text/plain");
        });
        // /hops/N redirects N times before it answers.
        s.Get(R"(/hops/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            // The route's pattern lets only digits through to stoi. /hops/3 goes to 2, 1 and 0,
            // three redirects, and then lands.
            const int n = std::stoi(q.matches[1]);
            if (n == 0)
            {
                r.set_content("landed", "text/plain");
                return;
            }
            r.set_redirect("/hops/" + std::to_string(n - 1));
        });
        s.Get("/large", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(MAX_BODY + 1, 'x'), "text/plain");
        });
        // No length announced: the cap is found while the body arrives.
        s.Get("/large-chunked", [](const httplib::Request&, httplib::Response& r) {
            // Three parts of 400 bytes make 1200: two fit under the cap of 1000 and the third goes
            // over it.
            r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string part(400, 'y');
                for (int i = 0; i < 3; ++i)
                {
                    sink.write(part.data(), part.size());
                }
                sink.done();
                return true;
            });
        });
        s.Get("/exact", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(MAX_BODY, 'z'), "text/plain");
        });
        // Answers only when the test ends.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
            Stall();
            r.set_content("late", "text/plain");
        });
        // Comes last, so the routes are all in place before the first request can arrive.
        Start();
    }
};

struct ReplyCase
{
    const char* path;
    int status;                // 0: not checked
    // Null in a case without an error fragment stands for the long body of /exact, MAX_BODY times
    // 'z'.
    const char* body;          // when it succeeds
    const char* errorFragment; // when it fails
};

TEST(CurlHttpClientTest, RepliesComeFromPollWithinTheLimits)
{
    LocalServer server;
    ASSERT_GT(server.port(), 0);
    const std::vector<ReplyCase> cases = {
        {"/banner", 200, "banner", nullptr},
        {"/missing", 404, "no such page", nullptr},
        {"/hops/3", 200, "landed", nullptr},
        {"/hops/4", 302, nullptr, "more than 3 redirects"},
        {"/exact", 200, nullptr, nullptr},
        {"/large", 0, nullptr, "larger than 1000 bytes"},
        {"/large-chunked", 200, nullptr, "larger than 1000 bytes"},
        {"/stall", 0, nullptr, "timed out"},
    };
    // One client for all the cases, so a transfer that was cut off or timed out must not disturb
    // the next one.
    CurlHttpClient client(TestLimits());
    for (const ReplyCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::optional<HttpResponse> got;
        // The optional alone would hide a second reply, so the calls are counted too.
        int calls = 0;
        engine::HttpRequest request = client.Get(server.Url(c.path), [&](const HttpResponse& r) {
            got = r;
            ++calls;
        });
        EXPECT_TRUE(request.pending());
        EXPECT_EQ(calls, 0) << "a reply only ever comes from Poll";
        ASSERT_TRUE(PollUntil(client, [&] { return got.has_value(); }));
        // One Poll more, to show that a request that was answered is not answered again.
        client.Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(request.pending());
        EXPECT_EQ(client.transfers(), 0u);
        const HttpResponse& r = *got;
        if (c.status != 0)
        {
            // /hops/4 needs one redirect more than the limit, so the 302 that was not followed is
            // what remains. /large-chunked has a 200 and still fails: the status alone does not
            // tell success.
            EXPECT_EQ(r.status, c.status);
        }
        if (c.errorFragment)
        {
            EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
            EXPECT_FALSE(r.ok());
            // What had arrived before the failure is not handed out, such as the first parts of
            // /large-chunked.
            EXPECT_TRUE(r.body.empty());
        }
        else
        {
            EXPECT_EQ(r.error, "");
            // A 404 is a full reply with a body and no error, yet it is not ok.
            EXPECT_EQ(r.ok(), c.status == 200);
            EXPECT_EQ(r.body, c.body ? std::string(c.body) : std::string(MAX_BODY, 'z'));
        }
    }
}

TEST(CurlHttpClientTest, AStalledTransferHoldsUpNoOther)
{
    LocalServer server;
    CurlHttpClient client(TestLimits());
    std::vector<std::string> order;
    // The handle is kept although it is not read again, because a dropped request is cancelled and
    // its handler would never run.
    engine::HttpRequest slow =
        client.Get(server.Url("/stall"), [&](const HttpResponse& r) { order.push_back("stall: " + r.error); });
    engine::HttpRequest quick =
        client.Get(server.Url("/banner"), [&](const HttpResponse& r) { order.push_back("banner: " + r.body); });
    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
    // The stalled request was started first and still comes last: the quick one is answered while
    // the other waits for its timeout.
    EXPECT_EQ(order, (std::vector<std::string>{"banner: banner", "stall: timed out"}));
}

TEST(CurlHttpClientTest, AClosedPortAndURLsItMustNotFetchFailWithoutAResponse)
{
    int closedPort = 0;
    {
        LocalServer gone;
        // A port that was in use a moment ago and whose server is gone at the end of this block,
        // so the connection finds nobody there.
        closedPort = gone.port();
    }
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/banner",
        "file:///etc/passwd",
        "ftp://127.0.0.1/banner",
        "",
    };
    CurlHttpClient client(TestLimits());
    // Sized before the first request and not resized after, as the handlers write into it by
    // index.
    std::vector<std::optional<HttpResponse>> got(urls.size());
    std::vector<engine::HttpRequest> requests;
    for (size_t i = 0; i < urls.size(); ++i)
    {
        // The index is captured by value, since the loop has moved on by the time a handler runs.
        // The handles are stored because dropping them would cancel the requests.
        requests.push_back(client.Get(urls[i], [&got, i](const HttpResponse& r) { got[i] = r; }));
        // A URL that can be refused at once is still not answered inside Get; its failure waits
        // for Poll like any reply.
        EXPECT_FALSE(got[i].has_value());
    }
    ASSERT_TRUE(PollUntil(
        client, [&] { return std::all_of(got.begin(), got.end(), [](const auto& r) { return r.has_value(); }); }));
    for (size_t i = 0; i < urls.size(); ++i)
    {
        SCOPED_TRACE(urls[i]);
        // Status 0 means that no HTTP response came at all.
        EXPECT_EQ(got[i]->status, 0);
        EXPECT_FALSE(got[i]->error.empty());
        EXPECT_FALSE(got[i]->ok());
    }
    EXPECT_NE(got[1]->error.find("not an http or https URL"), std::string::npos) << got[1]->error;
}

// libcurl is loaded with the first request: where the library is missing, every request fails at the next Poll,
// one log line says why, and nothing else happens.
TEST(CurlHttpClientTest, AMissingLibcurlFailsEveryRequestWithOneLogLine)
{
    // A server that would answer, so only the library can be the cause of the failures.
    LocalServer server;
    testing_support::LogCapture log;
    CurlHttpClient client(TestLimits(), "libcurl-not-installed.so.4");
    std::vector<std::optional<HttpResponse>> got(2);
    std::vector<engine::HttpRequest> requests;
    for (size_t i = 0; i < got.size(); ++i)
    {
        requests.push_back(client.Get(server.Url("/banner"), [&got, i](const HttpResponse& r) { got[i] = r; }));
    }
    // A single Poll has to be enough: there is no transfer to wait for.
    client.Poll();
    for (const auto& r : got)
    {
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->ok());
        EXPECT_EQ(r->error, "libcurl could not start a transfer");
    }
    // Two requests failed but the load error is told once, not once for each of them.
    ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
    // The words between the brackets come from the system's loader and vary, so the line is
    // checked before and after them.
    EXPECT_NE(log.lines()[0].text.find("HTTP: libcurl-not-installed.so.4 cannot be loaded ("), std::string::npos)
        << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("); downloads fail"), std::string::npos) << log.Dump();
}

TEST(CurlHttpClientTest, ADroppedOrCancelledRequestNeverReachesItsHandler)
{
    LocalServer server;
    CurlHttpClient client(TestLimits());
    int handled = 0;
    auto count = [&handled](const HttpResponse&) { ++handled; };
    {
        // The handle goes at the end of this block, and that cancels the request before any Poll
        // has run.
        engine::HttpRequest dropped = client.Get(server.Url("/banner"), count);
    }
    engine::HttpRequest cancelled = client.Get(server.Url("/stall"), count);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.pending());
    // A request replaced by another is cancelled; the one that replaced it is answered.
    engine::HttpRequest replaced = client.Get(server.Url("/banner"), count);
    // Assigning over the handle lets go of the first request. The new one asks for the same page,
    // so only the count can tell that one of them was answered.
    replaced = client.Get(server.Url("/banner"), count);
    ASSERT_TRUE(PollUntil(client, [&] { return handled > 0; }));
    // Cancelled transfers stop at the next Poll; nothing else arrives.
    client.Poll();
    EXPECT_EQ(client.transfers(), 0u);
    // Four requests were started: one dropped, one cancelled, one replaced, and the last one
    // answered.
    EXPECT_EQ(handled, 1);
}

TEST(CurlHttpClientTest, AHandlerMayStartTheNextRequest)
{
    LocalServer server;
    CurlHttpClient client(TestLimits());
    std::vector<std::string> bodies;
    engine::HttpRequest first;
    // Lives outside the handler on purpose: a handle local to it would be destroyed when the
    // handler returns, and the second request would be cancelled with it.
    engine::HttpRequest second;
    first = client.Get(server.Url("/hops/1"), [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        // Runs inside Poll, so the client has to take a new transfer while it is still handing out
        // replies.
        second = client.Get(server.Url("/banner"), [&](const HttpResponse& next) { bodies.push_back(next.body); });
    });
    ASSERT_TRUE(PollUntil(client, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"landed", "banner"}));
}

// A certificate that no authority signed, for 127.0.0.1.
struct SelfSigned
{
    SelfSigned()
    {
        // Gives null on failure, which the test checks before it uses the identity.
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now for 3600 seconds, so the dates give no reason for a refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer is the subject itself, which is what makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields above; a change after it
        // would make the signature wrong.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned()
    {
        // The certificate holds a reference of its own to the key, so both are freed here.
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

TEST(CurlHttpClientTest, AnHttpsPeerThatDoesNotVerifyIsRefused)
{
    // Declared before the server, so it is destroyed after it.
    SelfSigned identity;
    ASSERT_NE(identity.key, nullptr);
    auto tls = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
    // Asked here because the pointer is moved into the server on the next line.
    ASSERT_TRUE(tls->is_valid());
    LocalServer server(std::move(tls));
    CurlHttpClient client(TestLimits());
    std::optional<HttpResponse> got;
    engine::HttpRequest request = client.Get(server.Url("/banner", "https"), [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
    EXPECT_FALSE(got->error.empty());
    // The route exists and would answer "banner", so an empty body shows that nothing was taken
    // from the peer.
    EXPECT_TRUE(got->body.empty());
}

} // namespace

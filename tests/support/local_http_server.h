#pragma once
// A real HTTP server (cpp-httplib) on 127.0.0.1, on a free port and a
// thread of its own, for the life of a test. Routes go on server() before
// Start. A handler that calls Stall holds its reply until Release, or until
// the server goes.
//
//   LocalHttpServer local;
//   local.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain");
//   }); ASSERT_TRUE(local.Start()); client.Get(local.Url("/hello"), ...);
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support
{

class LocalHttpServer
{
  public:
    explicit LocalHttpServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>());
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server()
    {
        return *server_;
    }
    // Binds a free port and listens; false when it cannot.
    bool Start();
    int port() const
    {
        return port_;
    }
    std::string Url(const std::string& path, const char* scheme = "http") const;

    // From a handler: waits until Release (or the server's end). `stalled` turns true meanwhile.
    void Stall();
    void Release();
    // A handler is stalled now.
    bool stalled() const;

    // Answers `bytes` spaces in chunks, without announcing the length first (a reply found too large only
    // as it arrives).
    static void Stream(httplib::Response& response, size_t bytes, const char* contentType);

  private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    int stalled_ = 0;
};

} // namespace testing_support

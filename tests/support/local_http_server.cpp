/*
 * Runs an httplib server on its own thread and lets handlers block on a condition variable until
 * the test releases them. Start binds, launches the thread and returns once the server is running;
 * the mutex guards the release flag and the stalled count shared by handlers and test.
 */
#include "tests/support/local_http_server.h"

namespace testing_support
{

LocalHttpServer::LocalHttpServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server))
{
}

LocalHttpServer::~LocalHttpServer()
{
    // Comes before stop: a handler still waiting in Stall would keep the server from finishing,
    // and join would hang.
    Release();
    if (thread_.joinable())
    {
        server_->stop();
        thread_.join();
    }
}

bool LocalHttpServer::Start()
{
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
    {
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server that has not begun to listen would not stop it.
    while (!server_->is_running())
    {
        std::this_thread::yield();
    }
    return true;
}

std::string LocalHttpServer::Url(const std::string& path, const char* scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Stall()
{
    std::unique_lock<std::mutex> lock(mutex_);
    ++stalled_;
    // The flag is never reset, so after one Release a later Stall returns at once.
    released_.wait(lock, [this] { return release_; });
    --stalled_;
}

void LocalHttpServer::Release()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

bool LocalHttpServer::stalled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stalled_ > 0;
}

void LocalHttpServer::Stream(httplib::Response& response, size_t bytes, const char* contentType)
{
    response.set_chunked_content_provider(contentType,
                                          [bytes, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                              // Whole chunks of 65536 bytes are sent, so the total
                                              // rounds up: asking for 100000 gives 131072. The
                                              // count lives in the mutable lambda between calls.
                                              const std::string chunk(64 * 1024, ' ');
                                              if (sent >= bytes)
                                              {
                                                  sink.done();
                                                  return true;
                                              }
                                              sent += chunk.size();
                                              return sink.write(chunk.data(), chunk.size());
                                          });
}

} // namespace testing_support

// Peers for socket and HTTP tests, made with the C library's sockets so that
// they do not depend on the code under test. Everything listens on
// 127.0.0.1 with a port the system chooses.
#ifndef QLM_TESTS_SUPPORT_LOOPBACK_H
#define QLM_TESTS_SUPPORT_LOOPBACK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qlmtest {

// A listening socket on 127.0.0.1.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 16)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, backlog) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int port() const { return port_; }

    // The next connection, or -1 when none came within the time.
    int accept(int timeoutMs = 5000) const
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1)
            return -1;
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Writes all of text; false when the peer has gone.
inline bool sendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads a request head: up to the blank line, the peer's close, or the time.
inline std::string readRequestHead(int fd, int timeoutMs = 5000)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1)
            break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    return head;
}

// A server on its own thread that serves connections one after another:
// each one's request head is read and handed to the handler with the
// connection, which the server closes when the handler returns. The
// destructor stops the server; a handler that waits should poll stopping().
class ScriptedServer {
public:
    using Handler = std::function<void(ScriptedServer& server, int fd, const std::string& request)>;

    explicit ScriptedServer(Handler handler) : handler_(std::move(handler))
    {
        thread_ = std::thread([this] { run(); });
    }
    ~ScriptedServer()
    {
        stop_.store(true);
        thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return listener_.port(); }
    bool stopping() const { return stop_.load(); }
    int connections() const { return connections_.load(); }
    std::string lastRequest() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastRequest_;
    }

    // Waits up to ms, returning early when the server is being stopped.
    void idle(int ms) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    void run()
    {
        while (!stopping()) {
            int fd = listener_.accept(50);
            if (fd < 0)
                continue;
            std::string request = readRequestHead(fd);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lastRequest_ = request;
            }
            connections_.fetch_add(1);
            handler_(*this, fd, request);
            close(fd);
        }
    }

    LoopbackListener listener_;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

// A server that serves every connection on a thread of its own, so that a
// handler may hold its connection open while others come: for the tests
// of how many connections a client keeps at once. The destructor stops the
// server and waits for every handler (which should poll stopping()).
class ConcurrentServer {
public:
    using Handler = std::function<void(ConcurrentServer& server, int fd, const std::string& request)>;

    explicit ConcurrentServer(Handler handler) : handler_(std::move(handler))
    {
        thread_ = std::thread([this] { run(); });
    }
    ~ConcurrentServer()
    {
        stop_.store(true);
        thread_.join();
        for (std::thread& t : handlers_)
            t.join();
    }
    ConcurrentServer(const ConcurrentServer&) = delete;
    ConcurrentServer& operator=(const ConcurrentServer&) = delete;

    int port() const { return listener_.port(); }
    bool stopping() const { return stop_.load(); }
    // Connections accepted so far, and those whose handler still runs.
    int connections() const { return connections_.load(); }
    int open() const { return open_.load(); }
    // The request heads in the order they were read.
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    void idle(int ms) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    void run()
    {
        while (!stopping()) {
            int fd = listener_.accept(20);
            if (fd < 0)
                continue;
            connections_.fetch_add(1);
            open_.fetch_add(1);
            handlers_.emplace_back([this, fd] {
                std::string request = readRequestHead(fd);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(request);
                }
                handler_(*this, fd, request);
                close(fd);
                open_.fetch_sub(1);
            });
        }
    }

    LoopbackListener listener_{64};
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> open_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::thread> handlers_;
    std::thread thread_;
};

} // namespace qlmtest

#endif

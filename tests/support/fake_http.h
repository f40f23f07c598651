/*
 * Serves plain HTTP from a background thread while the test drives its client from another. The
 * constructor binds, listens and reads back the port before it starts the thread, so url() is
 * usable at once. From then on serve() accepts connections and handle() takes each from raw bytes
 * through parseHead() to the handler and back out as a reply. The handler runs on the serving
 * thread, so state it shares with the test needs its own guarding.
 */
#pragma once
// A tiny HTTP endpoint on a loopback port of its own, for the online client's tests: it records
// each request and answers what the test's handler says (any status, any body, however long or
// broken). One connection at a time, one request per connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FakeRequest {
    std::string method, path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct FakeReply {
    int status = 200;
    std::string body = "{}";
};

class FakeHttp {
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;
    explicit FakeHttp(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The zeroed struct leaves the port at 0, so the kernel picks a free one and getsockname
        // below fetches its number.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeHttp() {
        // An idle serve() sees the flag within its 50 ms poll; joining before the close keeps the
        // thread from polling a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<FakeRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // A loopback port where nothing listens.
    static int closedPort() {
        // Binding to port 0 yields a free number, and the socket is closed without ever listening,
        // so connecting there is refused.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            handle(c);
            ::close(c);
        }
    }
    void handle(int c) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        while (true) {
            pollfd p{c, POLLIN, 0};
            // Two seconds without new bytes drop the connection unanswered and unrecorded, so a
            // stalled client cannot hold up the destructor's join for ever.
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                FakeRequest r = parseHead(data.substr(0, headerEnd));
                want = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
            }
            // A 60-byte head with a Content-Length of 10 is complete at 60 + 4 + 10 = 74 bytes;
            // without that header the body counts as empty.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want) break;
        }
        FakeRequest r = parseHead(data.substr(0, headerEnd));
        r.body = data.substr(headerEnd + 4, want);
        FakeReply reply = handler_(r);
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request in requests(). The handler ran outside the lock and may call requests()
            // itself.
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed
            // peer into an error instead of a SIGPIPE that would end the test process.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client stopped reading (an answer it found too long)
            sent += static_cast<size_t>(n);
        }
    }
    static FakeRequest parseHead(const std::string& head) {
        FakeRequest r;
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4;
        // a query string stays in it.
        size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        r.method = first.substr(0, sp1);
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(at, end - at);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                size_t v = line.find_first_not_of(' ', colon + 1);
                r.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            at = end + 2;
        }
        return r;
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<FakeRequest> requests_;
    std::thread thread_;
};

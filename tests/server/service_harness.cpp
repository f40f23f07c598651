/*
 * Runs the service's tests against real processes and sockets on the loopback address.
 * RedisProcess finds the server program, starts it as a child on a free port and waits until it
 * answers; RunningService then mounts the service on an HTTP server in a thread of its own and
 * points it at that port. Requests go through call, or through rawStatus when the exact bytes
 * matter. Both classes stop what they started in their destructors, so a service should be
 * destroyed before the Redis it uses.
 */
#include "service_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <hiredis.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

// POSIX leaves this declaration to the program. It hands the test's own environment on to the
// child.
extern char** environ;

namespace tftest {

namespace {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // System folders are searched last, because server programs may live there while an ordinary
    // user's PATH leaves them out.
    dirs += ":/usr/sbin:/sbin";
    size_t start = 0;
    // The bound is inclusive so that the last entry is handled like the others. For "/a:/b" the
    // ends are 2 and 5, start becomes 3 and then 6, and 6 is past the length 5.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A loopback port nothing listens on just now (the kernel's pick).
int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    // The port must be released before redis-server can bind it. A failed bind leaves the result
    // at 0.
    close(s);
    return port;
}

bool answersPing(int port) {
    // Allows 0.2 seconds for the connection, so that polling a server that is still starting stays
    // quick. An error reply does not count as an answer, since its type is not a status.
    timeval tv{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, tv);
    bool ok = false;
    if (c && !c->err) {
        auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
        ok = r && r->type == REDIS_REPLY_STATUS;
        if (r) freeReplyObject(r);
    }
    if (c) redisFree(c);
    return ok;
}

}  // namespace

std::unique_ptr<RedisProcess> RedisProcess::start(std::string& why) {
    std::string program = findProgram("redis-server");
    if (program.empty()) {
        why = "redis-server is not installed (scripts/install-deps.sh installs it): the service's tests are skipped";
        return nullptr;
    }
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/threefold-test-redis-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "cannot make a folder for redis-server";
        return nullptr;
    }
    auto p = std::unique_ptr<RedisProcess>(new RedisProcess);
    p->dir_ = pattern;
    // Another process may take the port between the pick and the start: then pick again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        p->port_ = freePort();
        // Staying in the foreground keeps the spawned pid the server's own, which the waiting and
        // killing below depend on.
        std::vector<std::string> args{program, "--port", std::to_string(p->port_), "--bind", "127.0.0.1", "--save", "",
                                      "--appendonly", "no", "--dir", p->dir_, "--logfile", p->dir_ + "/redis.log",
                                      "--daemonize", "no"};
        // Holds pointers into args, so args must stay alive and unchanged until the spawn. The
        // list ends with a null pointer, as exec expects.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) continue;
        p->pid_ = pid;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (answersPing(p->port_)) return p;
            int status = 0;
            // The child has exited, for example because its port was taken, and this call has
            // reaped it. Clearing pid_ keeps later code from signalling a number the system may
            // have given to another process.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                p->pid_ = -1;
                break;
            }
            usleep(20000);
        }
        // Reached with a live child when ten seconds pass without an answer. It is killed and
        // reaped before the next attempt overwrites pid_.
        if (p->pid_ > 0) {
            kill(p->pid_, SIGKILL);
            waitpid(p->pid_, nullptr, 0);
            p->pid_ = -1;
        }
    }
    why = "redis-server did not start (see " + p->dir_ + "/redis.log)";
    return nullptr;
}

// Waits for the server to exit before removing its folder, so nothing is still writing there. The
// error_code form keeps a failed removal from throwing out of the destructor.
RedisProcess::~RedisProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

// An absent header and an empty one give the same result. Names match without regard to case, as
// httplib's map compares them.
std::string Answer::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
}

RunningService::RunningService(tfserver::ServiceConfig config, int redisPort)
    : redis_(tfserver::RedisEndpoint{"127.0.0.1", redisPort, "", std::chrono::milliseconds(2000)}, 4),
      service_(std::move(config), shippedRegions(), redis_) {
    server_.new_task_queue = [] { return new httplib::ThreadPool(4); };
    service_.mount(server_);
    // Binding here, before the thread starts, makes the port known to the constructor. It then
    // waits until the server runs, so callers can connect at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RunningService::~RunningService() {
    // Makes listen_after_bind return, which lets the join finish. The thread must end before the
    // server and the service it uses are destroyed.
    server_.stop();
    thread_.join();
}

Answer RunningService::call(const std::string& method, const std::string& path, const httplib::Headers& headers,
                            const std::string& body, const std::string& contentType) const {
    // A fresh client for each call shares no state, so several threads may use one RunningService
    // together. A method other than POST, PUT or DELETE is sent as GET.
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    httplib::Result r = [&] {
        if (method == "POST") return client.Post(path, headers, body, contentType);
        if (method == "PUT") return client.Put(path, headers, body, contentType);
        if (method == "DELETE") return client.Delete(path, headers);
        return client.Get(path, headers);
    }();
    Answer a;
    if (!r) return a;  // status 0: no answer
    a.status = r->status;
    a.headers = r->headers;
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which fails
    // a later is_object check and does not end the test here.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
}

tfserver::RegionTable shippedRegions() { return tfserver::RegionTable::load(THREEFOLD_SOURCE_DIR "/server/regions.json"); }

int rawStatus(int port, const std::string& request) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    timeval tv{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // Stays 0 when connecting, sending or reading fails. From "HTTP/1.1 413 ..." the three
    // characters at offset 9 give 413.
    int status = 0;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        send(s, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::string got;
        char buf[4096];
        ssize_t n = 0;
        while (got.find("\r\n") == std::string::npos && (n = recv(s, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(n));
        if (got.rfind("HTTP/1.1 ", 0) == 0 && got.size() >= 12) status = std::atoi(got.substr(9, 3).c_str());
    }
    close(s);
    return status;
}

}  // namespace tftest

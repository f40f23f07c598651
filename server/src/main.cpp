// threefold-server: the leaderboard service. See server/README.md for its API and how to run it.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "config.h"
#include "redis.h"
#include "regions.h"
#include "service.h"

namespace {

// An unset variable and one set to nothing both come back as an empty text, which the callers
// below take as "not given".
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A secret from a file: its first line, without the line end.
std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::string line;
    // getline drops the newline but keeps the carriage return of a CRLF file; the loop below
    // removes that and trailing spaces. Without it the key would not match what a client sends.
    // Leading blanks stay.
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"threefold-server: the leaderboard, analytics and region service of Threefold"};
    std::string listen = "127.0.0.1", redisAddress = "127.0.0.1:6379", regionsFile, adminKeyFile, proxies;
    int port = 8370, threads = 16;
    std::vector<std::string> clientKeys;
    tfserver::ServiceConfig config;
    app.add_option("--listen", listen, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on")->capture_default_str()->check(CLI::Range(1, 65535));
    app.add_option("--redis", redisAddress, "Redis as HOST:PORT (password: THREEFOLD_SERVER_REDIS_PASSWORD)")->capture_default_str();
    app.add_option("--regions", regionsFile, "the region table (JSON)")->required()->check(CLI::ExistingFile);
    app.add_option("--client-key", clientKeys, "a client key the game sends (repeatable; also THREEFOLD_SERVER_CLIENT_KEYS, comma-separated)");
    app.add_option("--admin-key-file", adminKeyFile, "file whose first line is the administrative key (or THREEFOLD_SERVER_ADMIN_KEY)");
    app.add_option("--threads", threads, "worker threads")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--trusted-proxies", proxies, "comma-separated address blocks of load balancers whose X-Forwarded-For is believed");
    app.add_option("--max-gems", config.maxGemsPerRun, "most gems one run may post")->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--posts-per-minute", config.postsPerMinute, "score posts per player per minute (0: no limit)")->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--events-per-minute", config.eventsPerMinute, "analytics events per player per minute (0: no limit)")->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--errors-per-minute", config.errorsPerMinute, "error reports per player per minute (0: no limit)")->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--events-max", config.eventsMaxLen, "entries the analytics stream keeps")->capture_default_str()->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--errors-max", config.errorsMaxLen, "entries the error stream keeps")->capture_default_str()->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--day-offset-minutes", config.dayOffsetMinutes, "the daily board's day is the UTC day shifted by this (480: UTC+8)")->capture_default_str()->check(CLI::Range(-14 * 60, 14 * 60));
    // On a bad option, and also on --help, this macro prints its text and returns from main, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);

    try {
        // Keys from the environment are added to those from the command line, not put in their
        // place. An unset variable splits into no items.
        for (const std::string& k : tfserver::splitList(env("THREEFOLD_SERVER_CLIENT_KEYS"))) clientKeys.push_back(k);
        for (const std::string& k : clientKeys)
            if (k.size() < 16) throw std::runtime_error("a client key must have at least 16 characters");
        if (clientKeys.empty()) throw std::runtime_error("no client key: give --client-key or THREEFOLD_SERVER_CLIENT_KEYS");
        config.clientKeys = clientKeys;
        // The file wins over the environment when both are given. An empty key passes the length
        // check below and leaves the administrative routes off.
        config.adminKey = !adminKeyFile.empty() ? firstLine(adminKeyFile) : env("THREEFOLD_SERVER_ADMIN_KEY");
        if (!config.adminKey.empty() && config.adminKey.size() < 32)
            throw std::runtime_error("the administrative key must have at least 32 characters");
        for (const std::string& p : tfserver::splitList(proxies)) {
            auto n = tfserver::Network::parse(p);
            if (!n) throw std::runtime_error("--trusted-proxies: not an address block: " + p);
            config.trustedProxies.push_back(*n);
        }
        tfserver::RegionTable regions = tfserver::RegionTable::load(regionsFile);

        tfserver::RedisEndpoint endpoint;
        // The last colon parts host from port, so a host that itself contains colons stays whole.
        size_t colon = redisAddress.rfind(':');
        if (colon == std::string::npos) throw std::runtime_error("--redis must be HOST:PORT");
        endpoint.host = redisAddress.substr(0, colon);
        // stoi throws when no number follows the colon; the catch at the end of main reports it
        // and the exit code is 1.
        endpoint.port = std::stoi(redisAddress.substr(colon + 1));
        endpoint.password = env("THREEFOLD_SERVER_REDIS_PASSWORD");
        // A worker holds at most one connection at a time, so keeping as many idle ones as there
        // are threads is enough to reuse them all. No connection is opened here.
        tfserver::Redis redis(endpoint, static_cast<size_t>(threads));
        tfserver::Service service(config, std::move(regions), redis);

        // SIGINT and SIGTERM end the service cleanly: one thread waits for them, the rest never see them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // A new thread inherits the signal mask of the one that starts it, so this must come
        // before the stopper and the server's pool are started. Otherwise a signal could reach a
        // worker and end the process by its default action.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        // Writing to a connection the client has closed then fails with an error in that one
        // request instead of killing the process.
        signal(SIGPIPE, SIG_IGN);

        httplib::Server server;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        service.mount(server);
        int listening = -1;
        // The library calls this with the listening socket during bind_to_port, which is how its
        // descriptor reaches the listen call below. The callback takes the place of the library's
        // own socket options, so SO_REUSEADDR, which lets a restart bind the port again soon, is
        // set here.
        server.set_socket_options([&listening](socket_t s) {
            int yes = 1;
            setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listening = s;
        });
        if (!server.bind_to_port(listen.c_str(), port)) throw std::runtime_error("cannot listen on " + listen + ":" + std::to_string(port));
        // The library listens with a backlog of 5: a burst of connections beyond it waits a second
        // for the kernel's retry. Listening again only lengthens the queue.
        if (listening >= 0) ::listen(listening, SOMAXCONN);
        // sigwait needs the signals to stay blocked in this thread. Calling stop makes
        // listen_after_bind return in the main thread, which then joins this one.
        std::thread stopper([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            server.stop();
        });
        std::cerr << "threefold-server: listening on " << listen << ":" << port << ", Redis at " << redisAddress
                  << (config.adminKey.empty() ? ", no administrative key (its routes are off)" : "") << "\n";
        server.listen_after_bind();
        // If a signal already woke the waiter, this second one does no harm: SIGTERM is blocked in
        // that thread too. Without it the join would hang when no signal ever came.
        pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the waiter when the server stopped by itself
        stopper.join();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "threefold-server: error: " << e.what() << "\n";
        return 1;
    }
}

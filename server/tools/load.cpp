// threefold-server-load: many simulated players posting and reading against a running service
// for a bounded time, then a check that the boards hold exactly what was posted.
//   threefold-server-load --port P --redis-port R --client-key K [--clients 1000] [--seconds 30]
// The service must run with its limits off (--posts-per-minute 0) on an empty Redis
// (scripts/load-test.sh starts both).
#include <httplib.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "redis.h"
#include "service.h"
#include "validate.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* const kRegions[] = {"other", "beijing", "shanghai", "guangdong", "taiwan", "zhejiang", "jiangsu", "sichuan", "hongkong"};

struct Player {
    std::string id, token, region;
    long long posted = 0, postedToday = 0;
    std::vector<double> postMs, readMs;
    int failures = 0;
    int resent = 0;
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"threefold-server-load: simulated players against a running threefold-server"};
    int port = 8370, redisPort = 6379, clients = 1000, seconds = 30;
    std::string key;
    app.add_option("--port", port)->required();
    app.add_option("--redis-port", redisPort)->required();
    app.add_option("--client-key", key)->required();
    app.add_option("--clients", clients)->check(CLI::Range(1, 5000));
    app.add_option("--seconds", seconds)->check(CLI::Range(1, 600));
    CLI11_PARSE(app, argc, argv);

    const httplib::Headers keyed{{"X-Client-Key", key}};
    std::vector<Player> players(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        Player& p = players[static_cast<size_t>(i)];
        p.id = tfserver::sha256Hex("load:" + std::to_string(i) + ":" + tfserver::randomHex(8));
        p.region = kRegions[i % 9];
        httplib::Client c("127.0.0.1", port);
        auto r = c.Post("/v1/players", keyed, nlohmann::json{{"playerId", p.id}}.dump(), "application/json");
        if (!r || r->status != 201) {
            std::fprintf(stderr, "registration %d failed (%d)\n", i, r ? r->status : 0);
            return 1;
        }
        p.token = nlohmann::json::parse(r->body)["token"];
    }

    // One thread per simulated player: each posts a run, reads a board, posts again, … until the
    // time is up, one request per connection as a phone would.
    std::atomic<bool> go{false};
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (Player& p : players)
        threads.emplace_back([&, pp = &p] {
            Player& p = *pp;
            while (!go) std::this_thread::yield();
            httplib::Headers auth{{"X-Client-Key", key}, {"Authorization", "Bearer " + p.token}};
            for (long long n = 0; Clock::now() < until; ++n) {
                auto start = Clock::now();
                bool post = n % 2 == 0;
                const std::string body = nlohmann::json{{"playerId", p.id}, {"runId", "run-" + std::to_string(n)},
                                                        {"region", p.region}, {"gems", 1 + n % 1999}}.dump();
                // A request that got no answer is sent again, as the game does: a post of the same
                // run counts once however often it arrives.
                httplib::Result r = [&] {
                    for (int attempt = 0;; ++attempt) {
                        httplib::Client c("127.0.0.1", port);
                        c.set_read_timeout(30, 0);
                        httplib::Result a = post ? c.Post("/v1/scores", auth, body, "application/json")
                                                 : c.Get(n % 4 == 1 ? "/v1/boards/gem_top_day" : "/v1/boards/gem_all_day", keyed);
                        if (a || attempt == 4) return a;
                        ++p.resent;
                    }
                }();
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (!r || r->status != 200) {
                    ++p.failures;
                    continue;
                }
                (post ? p.postMs : p.readMs).push_back(ms);
                if (post) p.posted += 1 + n % 1999;
            }
        });
    auto started = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> postMs, readMs;
    int failures = 0, resent = 0;
    std::map<std::string, long long> regionWant;
    for (Player& p : players) {
        postMs.insert(postMs.end(), p.postMs.begin(), p.postMs.end());
        readMs.insert(readMs.end(), p.readMs.begin(), p.readMs.end());
        failures += p.failures;
        resent += p.resent;
        regionWant[p.region] += p.posted;
    }

    // The boards must hold exactly what was answered 200: every player's row, every region's sum,
    // on the daily and the all-time boards (the run may cross midnight: then the daily check is skipped).
    tfserver::Redis redis({"127.0.0.1", redisPort, "", std::chrono::milliseconds(5000)}, 1);
    auto today = tfserver::boardDayOf(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch()).count(), 0);
    int wrong = 0;
    auto score = [&](const std::string& k, const std::string& member) {
        tfserver::Reply r = redis.command({"ZSCORE", k, member});
        return r.isNil() ? 0LL : std::llround(std::stod(r.text()));
    };
    for (const Player& p : players)
        if (score(tfserver::keys::playersAllTime(p.region), p.id) != p.posted) ++wrong;
    for (const auto& [region, sum] : regionWant) {
        if (score(tfserver::keys::regionAllTime(), region) != sum) ++wrong;
        if (score(tfserver::keys::regionDaily(today.key), region) != sum) ++wrong;
    }
    size_t requests = postMs.size() + readMs.size();
    std::printf("clients %d, %.1f s: %zu requests answered (%.0f per second), %d failed, %d sent again after no answer\n",
                clients, elapsed, requests, static_cast<double>(requests) / elapsed, failures, resent);
    std::printf("posts %zu: p50 %.2f ms, p99 %.2f ms; reads %zu: p50 %.2f ms, p99 %.2f ms\n", postMs.size(),
                percentile(postMs, 0.5), percentile(postMs, 0.99), readMs.size(), percentile(readMs, 0.5),
                percentile(readMs, 0.99));
    std::printf("boards: %d rows differ from what was posted\n", wrong);
    return wrong == 0 && failures == 0 ? 0 : 1;
}

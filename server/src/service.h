#pragma once
// The leaderboard service's routes (the API is described in server/README.md). It keeps nothing
// between requests: every rule reads and writes Redis, so any number of copies can answer.
#include <cstdint>
#include <string>

#include "config.h"
#include "redis.h"
#include "regions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tfserver {

// The daily board's day for a time: its name in keys and answers and when its boards go.
struct BoardDay {
    std::string key;       // "20270103"
    std::string text;      // "2027-01-03"
    std::int64_t endsAt;   // seconds since the epoch when the day ends
};
BoardDay boardDayOf(std::int64_t now, int offsetMinutes);

// Redis keys. Everything a score post writes carries the hash tag {tf:lb}, so the post's script
// runs on one Redis Cluster node; a player's own keys carry the player's id as theirs.
namespace keys {
std::string regionDaily(const std::string& day);
std::string regionAllTime();
std::string playersDaily(const std::string& day, const std::string& entity);
std::string playersAllTime(const std::string& entity);
std::string run(const std::string& playerId, const std::string& runId);
std::string player(const std::string& playerId);
std::string rate(const std::string& playerId, const std::string& kind);
inline const char* events = "tf:{tf:events}";
inline const char* errors = "tf:{tf:errors}";
}  // namespace keys

class Service {
public:
    static constexpr size_t kMaxBody = 64 * 1024;    // any request
    static constexpr size_t kMaxSmallBody = 1024;    // registration, a score
    static constexpr size_t kMaxReportBody = 16 * 1024;  // an analytics event, an error report
    static constexpr int kMaxRows = 100;
    static constexpr int kDefaultRows = 40;

    Service(ServiceConfig config, RegionTable regions, Redis& redis);
    // Routes, limits and the answers of refusals on `server`.
    void mount(httplib::Server& server);

private:
    void region(const httplib::Request& req, httplib::Response& res);
    void registerPlayer(const httplib::Request& req, httplib::Response& res);
    void postScore(const httplib::Request& req, httplib::Response& res);
    void board(const httplib::Request& req, httplib::Response& res);
    void regionBoard(const httplib::Request& req, httplib::Response& res);
    void event(const httplib::Request& req, httplib::Response& res);
    void errorReport(const httplib::Request& req, httplib::Response& res);
    void ban(const httplib::Request& req, httplib::Response& res);
    void health(const httplib::Request& req, httplib::Response& res);

    bool clientKeyOk(const httplib::Request& req) const;
    // The caller owns `playerId` (its token matches) and is within its limit of `kind` writes.
    bool playerAllowed(const httplib::Request& req, httplib::Response& res, const std::string& playerId,
                       const std::string& kind, int perMinute);
    std::string callerAddress(const httplib::Request& req) const;
    std::int64_t now() const;

    ServiceConfig config_;
    RegionTable regions_;
    Redis& redis_;
};

}  // namespace tfserver

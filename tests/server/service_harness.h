#pragma once
// A real redis-server on a loopback port of its own, and the service on another, for the
// service's tests. The Redis is started once per test process and stopped at its end.
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "config.h"
#include "redis.h"
#include "regions.h"
#include "service.h"

namespace tftest {

class RedisProcess {
public:
    // Starts redis-server, or answers nullptr with the reason in `why`.
    static std::unique_ptr<RedisProcess> start(std::string& why);
    ~RedisProcess();
    int port() const { return port_; }

private:
    int pid_ = -1;
    int port_ = 0;
    std::string dir_;
};

struct Answer {
    int status = 0;
    nlohmann::json body;
    httplib::Headers headers;
    std::string header(const std::string& name) const;
};

// One copy of the service on a loopback port, talking to `redisPort`.
class RunningService {
public:
    RunningService(tfserver::ServiceConfig config, int redisPort);
    ~RunningService();
    int port() const { return port_; }
    Answer call(const std::string& method, const std::string& path, const httplib::Headers& headers = {},
                const std::string& body = "", const std::string& contentType = "application/json") const;

private:
    tfserver::Redis redis_;
    tfserver::Service service_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

tfserver::RegionTable shippedRegions();

// Sends `request` as it is on a fresh loopback connection and answers the status of the first
// answer line (0: none), reading at most a few kilobytes of the answer.
int rawStatus(int port, const std::string& request);

}  // namespace tftest

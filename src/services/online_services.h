#pragma once
// The client side of the online services (flavours 0, 1 and 2): the player id and its token, the
// region lookup, the leaderboard posts and reads, the analytics events and the error reports,
// sent to the leaderboard service over HTTP by one worker thread. Writes wait in the profile
// ("onlineOutbox") until the service has taken them, so a game without network loses nothing:
// they go at the next chance, in order, each run's post at most once (the service knows its run
// id). The service being out of reach is logged once, not at every try.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/online_http.h"
#include "services/online_json.h"

class Tools;

class OnlineServices {
public:
    // Uses the worker's sender (tests hand in another); nothing is sent before start().
    explicit OnlineServices(Tools& tools, OnlineWorker::Send send = sendHttp);
    ~OnlineServices();

    // The last step of start-up: the player id, its registration, the region, and what an earlier
    // launch left in the outbox.
    void start();
    bool started() const { return started_; }

    void setNewPlayerId();
    void getPlayerPositon();
    void postRank(int gem);
    void getRank(rankDelegateDone callBack);
    void trackEvent(const std::string& eventName, const std::map<std::string, std::string>& data);
    void logcallback(const std::string& condition, const std::string& statckTrace, const std::string& type);

    // Requests not answered yet, and writes waiting in the outbox (tests and the log).
    int pending() const;
    size_t outboxSize() const;
    // Tries the outbox again now (it is also tried after every write and every 30 s while it holds
    // anything).
    void flush();

    static constexpr size_t outboxMax = 200;
    static constexpr int errorReportsMax = 20;  // per launch: a fault in a loop must not flood

private:
    HttpRequest make(const std::string& method, const std::string& path, std::string body, size_t maxAnswer) const;
    void registerPlayer();
    void queue(const std::string& path, const std::string& body);
    std::vector<std::string> outbox() const;
    void saveOutbox(const std::vector<std::string>& box);
    void sendHead();
    void unreachable(const HttpAnswer& a, const std::string& what);
    void reached();
    void scheduleRetry();

    Tools& tools_;
    OnlineWorker::Send send_;
    std::unique_ptr<OnlineWorker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool started_ = false;
    bool registering_ = false;
    bool sending_ = false;
    bool retryArmed_ = false;
    bool toldUnreachable_ = false;
    int errorReports_ = 0;
    int takenIds_ = 0;  // ids the service said were taken, this launch
    static constexpr int takenIdsMax = 3;
    int reportDepth_ = 0;
};

#pragma once
// The online services' HTTP: requests sent by one worker thread over libcurl, their answers
// handed back to the main thread through the world's posted completions. An answer is cut off at
// the request's size limit (and then counts as failed), so a broken or hostile service can never
// make the game hold more than that.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class World;
}

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // POST only, sent as application/json
    size_t maxAnswer = 4096;
    long timeoutMs = 5000;
};

struct HttpAnswer {
    bool reached = false;    // a whole HTTP answer arrived (any status)
    bool oversized = false;  // the answer passed maxAnswer: dropped, reached stays false
    long status = 0;
    std::string body;
    std::string problem;  // why it was not reached, for the log

    bool ok() const { return reached && status >= 200 && status < 300; }
};

// Sends one request and waits for its answer; `cancel` set by another thread stops it at once.
HttpAnswer sendHttp(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

// One worker thread and its queue. A completion runs on the world's main thread at the start of a
// frame, and only while the worker's owner still wants it (`stop` or destruction drops the rest).
class OnlineWorker {
public:
    using Send = std::function<HttpAnswer(const HttpRequest&, const std::atomic<bool>*)>;
    explicit OnlineWorker(engine::World& world, Send send = sendHttp);
    ~OnlineWorker();
    OnlineWorker(const OnlineWorker&) = delete;
    OnlineWorker& operator=(const OnlineWorker&) = delete;

    // What runs on the main thread with a request's answer.
    using Completion = std::function<void(const HttpAnswer&)>;
    void request(HttpRequest request, Completion done);
    // Cancels what is in flight, drops what waits and joins the thread; completions not yet run
    // never run.
    void stop();
    // Requests queued or in flight (main thread's view: those whose completion has not run).
    int pending() const { return pending_; }

private:
    struct Job {
        HttpRequest request;
        Completion done;
    };
    void run();

    engine::World& world_;
    Send send_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    int pending_ = 0;  // main thread only
    std::thread thread_;
};

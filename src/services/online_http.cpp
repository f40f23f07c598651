/*
 * Runs HTTP requests one at a time on a background thread and hands the answers back through
 * world_.post. A request is queued under the mutex and wakes the thread, which sends it and posts
 * its completion. Stopping drops the queue, cancels the transfer under way and joins the thread.
 * The libcurl transfer itself blocks its caller and reports failures in the answer.
 */
#include "services/online_http.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/world.h"

namespace {

struct Received {
    std::string* body;
    size_t limit;
    bool oversized = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Received*>(user);
    const size_t n = size * count;
    if (r->body->size() + n > r->limit) {
        // libcurl reports this stop as a write error, so the flag is what tells an oversized
        // answer from a failed transfer.
        r->oversized = true;
        return 0;  // stops the transfer: nothing past the limit is kept
    }
    r->body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A non-zero return makes libcurl abort, which lets stop() interrupt a blocking transfer; with
    // a null flag it runs to its end or timeout.
    return cancel && cancel->load() ? 1 : 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpAnswer sendHttp(const HttpRequest& request, const std::atomic<bool>* cancel) {
    // A function-local static, so the global setup runs once, on the first call, even if threads
    // race to it.
    static CurlGlobal global;
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.problem = "the HTTP library could not start";
        return answer;
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.method == "POST") headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Expect:");  // bodies are small: no 100-continue round trip
    Received received{&answer.body, request.maxAnswer};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only plain and secure HTTP, never a redirect: the settings name the service, and nothing else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which is unsafe off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most two seconds of the total: a timeout of 10000 gives 2000, one of 500
    // stays 500.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(request.timeoutMs, 2000L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    // Refuses early when the server announces its length; onData catches answers whose length is
    // not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswer));
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must stay alive until the
        // transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (received.oversized || code == CURLE_FILESIZE_EXCEEDED) {
        answer.oversized = true;
        answer.body.clear();
        answer.problem = "the answer is longer than " + std::to_string(request.maxAnswer) + " bytes";
    } else if (code != CURLE_OK) {
        answer.body.clear();
        answer.problem = curl_easy_strerror(code);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        // Any HTTP status counts as reached, a 404 or 500 included; callers must look at status as
        // well.
        answer.reached = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

OnlineWorker::OnlineWorker(engine::World& world, Send send) : world_(world), send_(std::move(send)) {
    // Started in the body, once the members exist, because run() uses them at once.
    thread_ = std::thread([this] { run(); });
}

OnlineWorker::~OnlineWorker() { stop(); }

void OnlineWorker::stop() {
    alive_->store(false);
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    cancel_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void OnlineWorker::request(HttpRequest request, std::function<void(const HttpAnswer&)> done) {
    {
        std::lock_guard lock(mutex_);
        // After stop() the request is dropped and its callback is never called.
        if (stopping_) return;
        jobs_.push_back({std::move(request), std::move(done)});
    }
    ++pending_;
    wake_.notify_one();
}

void OnlineWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Sent without holding the mutex, so request() and stop() need not wait for the transfer.
        HttpAnswer answer = send_(job.request, &cancel_);
        // The world outlives the worker (its owner joins it first), so posting is safe; the
        // completion checks that the owner still wants it when it runs.
        world_.post([this, alive = alive_, done = std::move(job.done), answer = std::move(answer)] {
            // Tested before any member is touched, as the worker may be gone by now; the captured
            // alive flag is still valid.
            if (!alive->load()) return;
            --pending_;
            if (done) done(answer);
        });
    }
}

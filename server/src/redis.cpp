/*
 * Sends commands to Redis over a pool of blocking hiredis connections and wraps the answers. A
 * command takes an idle connection or opens one, sends its arguments, and gives the connection
 * back if the answer was read in full, even an error answer; after RedisUnavailable the connection
 * is closed instead. Scripts go by digest first and in full when Redis does not know them. The
 * mutex guards only the idle list, so no network wait happens under it.
 */
#include "redis.h"

#include <hiredis.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string_view>

namespace tfserver {

// shared_ptr calls a custom deleter even for a null pointer, hence the test inside it. r_ points
// at the node this object reads, which may lie deep inside the tree that owner_ frees.
Reply::Reply(redisReply* r) : owner_(r, [](redisReply* p) { if (p) freeReplyObject(p); }), r_(r) {}

bool Reply::isNil() const { return r_->type == REDIS_REPLY_NIL; }
bool Reply::isInteger() const { return r_->type == REDIS_REPLY_INTEGER; }
bool Reply::isArray() const { return r_->type == REDIS_REPLY_ARRAY; }
bool Reply::isNoScript() const {
    return r_->type == REDIS_REPLY_ERROR && std::string_view(r_->str, r_->len).substr(0, 8) == "NOSCRIPT";
}
long long Reply::integer() const {
    if (r_->type != REDIS_REPLY_INTEGER) throw RedisError("Redis answered a non-integer where an integer was due");
    return r_->integer;
}
// The text is built from the stored length, so zero bytes inside a value survive.
std::string Reply::text() const {
    if (r_->type != REDIS_REPLY_STRING && r_->type != REDIS_REPLY_STATUS)
        throw RedisError("Redis answered a non-text where a text was due");
    return std::string(r_->str, r_->len);
}
// Anything but an array counts as having no elements, so a loop over a nil answer simply does not
// run.
size_t Reply::size() const { return r_->type == REDIS_REPLY_ARRAY ? r_->elements : 0; }
Reply Reply::element(size_t i) const {
    if (r_->type != REDIS_REPLY_ARRAY || i >= r_->elements) throw RedisError("Redis answered a shorter list than due");
    Reply e = *this;  // shares the owner: the element lives as long as the whole reply
    e.r_ = r_->element[i];
    return e;
}

// The digest is taken from body, since text has already been moved from. Each of the 20 bytes
// becomes two lower-case digits; snprintf also writes a terminator, which the next round
// overwrites, so 41 characters are enough.
Script::Script(std::string text) : body(std::move(text)) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest);
    char hex[2 * SHA_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    sha1 = hex;
}

void Redis::Deleter::operator()(redisContext* c) const {
    if (c) redisFree(c);
}

// Connects to nothing; the first command does, so a wrong address shows up there.
Redis::Redis(RedisEndpoint endpoint, size_t keep) : endpoint_(std::move(endpoint)), keep_(keep) {}
Redis::~Redis() = default;

// Reuses the connection returned last. The lock ends before connecting, so a slow connect does not
// hold up other threads.
Redis::Connection Redis::take() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            Connection c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    // hiredis wants seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
    timeval tv{static_cast<time_t>(endpoint_.timeout.count() / 1000),
               static_cast<suseconds_t>((endpoint_.timeout.count() % 1000) * 1000)};
    Connection c(redisConnectWithTimeout(endpoint_.host.c_str(), endpoint_.port, tv));
    if (!c || c->err) throw RedisUnavailable("cannot reach Redis at " + endpoint_.host + ":" + std::to_string(endpoint_.port));
    // The connect timeout does not cover later traffic; this bounds each read and write too, so a
    // silent Redis cannot hold a worker for good.
    redisSetTimeout(c.get(), tv);
    if (!endpoint_.password.empty()) {
        bool broken = false;
        try {
            send(c.get(), {"AUTH", endpoint_.password}, broken);
        } catch (const RedisError&) {
            // RedisUnavailable is not a RedisError, so one thrown by send passes this catch
            // unchanged. Either way c is closed on the way out and does not reach the pool.
            throw RedisUnavailable("Redis refused the password");
        }
    }
    return c;
}

void Redis::give(Connection c) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once keep_ connections are idle, a further one is closed when c goes out of scope.
    if (idle_.size() < keep_) idle_.push_back(std::move(c));
}

// Arguments travel with their lengths and not through a format string, so blanks, percent signs
// and zero bytes in them are plain data. The pointers stay valid because args outlives the call.
Reply Redis::send(redisContext* c, const std::vector<std::string>& args, bool& broken) {
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    argv.reserve(args.size());
    lens.reserve(args.size());
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    auto* raw = static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data()));
    // A null answer means the context itself has failed; hiredis does not allow it to be used
    // again.
    if (!raw) {
        broken = true;
        throw RedisUnavailable("lost the connection to Redis");
    }
    Reply r(raw);
    if (raw->type == REDIS_REPLY_ERROR) {
        std::string message(raw->str, raw->len);
        // A script Redis has not seen yet is not an error of ours: the caller sends it in full.
        if (message.rfind("NOSCRIPT", 0) == 0) return r;
        // These three errors concern the state of the server or the login, not the command. They
        // are raised as RedisUnavailable, so the service answers 503 for them and 500 for other
        // errors.
        broken = message.rfind("LOADING", 0) == 0 || message.rfind("NOAUTH", 0) == 0 || message.rfind("WRONGPASS", 0) == 0;
        if (broken) throw RedisUnavailable("Redis: " + message);
        throw RedisError("Redis: " + message);
    }
    return r;
}

Reply Redis::command(const std::vector<std::string>& args) {
    Connection c = take();
    bool broken = false;
    try {
        Reply r = send(c.get(), args, broken);
        give(std::move(c));
        return r;
    } catch (const RedisError&) {
        // Redis answered, so the connection is in step and can serve the next command.
        // RedisUnavailable does not land here; c is then closed by unwinding.
        give(std::move(c));
        throw;
    }
}

// With two keys and two arguments the call is EVALSHA, digest, 2, both keys, both arguments. After
// NOSCRIPT nothing has run, so sending it again as EVAL cannot count twice; EVAL also makes Redis
// remember the script, whichever connection is used next.
Reply Redis::run(const Script& script, const std::vector<std::string>& keys, const std::vector<std::string>& args) {
    std::vector<std::string> call{"EVALSHA", script.sha1, std::to_string(keys.size())};
    call.insert(call.end(), keys.begin(), keys.end());
    call.insert(call.end(), args.begin(), args.end());
    Reply r = command(call);
    if (!r.isNoScript()) return r;
    call[0] = "EVAL";
    call[1] = script.body;
    return command(call);
}

}  // namespace tfserver

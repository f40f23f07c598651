#pragma once
// A small pool of blocking hiredis connections, one taken per command so that the server's worker
// threads never share a connection. A connection that fails is dropped and a new one is made on
// the next command; while Redis cannot be reached every command throws RedisUnavailable.
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace tfserver {

struct RedisUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Redis answered with an error (a bug of ours: a wrong type at a key, a script fault).
struct RedisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reply {
public:
    explicit Reply(redisReply* r);
    bool isNil() const;
    bool isInteger() const;
    bool isArray() const;
    bool isNoScript() const;  // the one error reply a caller sees: a script to send in full
    long long integer() const;
    std::string text() const;  // a string or status reply
    size_t size() const;       // elements of an array reply
    Reply element(size_t i) const;

private:
    std::shared_ptr<redisReply> owner_;
    redisReply* r_;
};

struct RedisEndpoint {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string password;  // AUTH after connecting when not empty
    std::chrono::milliseconds timeout{2000};
};

// A Lua script sent by its digest, and in full the first time a Redis has not seen it.
struct Script {
    explicit Script(std::string body);
    std::string body;
    std::string sha1;
};

class Redis {
public:
    Redis(RedisEndpoint endpoint, size_t keep);
    ~Redis();
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    Reply command(const std::vector<std::string>& args);
    Reply run(const Script& script, const std::vector<std::string>& keys, const std::vector<std::string>& args);

private:
    struct Deleter {
        void operator()(redisContext* c) const;
    };
    using Connection = std::unique_ptr<redisContext, Deleter>;
    Connection take();
    void give(Connection c);
    Reply send(redisContext* c, const std::vector<std::string>& args, bool& broken);

    RedisEndpoint endpoint_;
    size_t keep_;
    std::mutex mutex_;
    std::vector<Connection> idle_;
};

}  // namespace tfserver

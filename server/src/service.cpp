/*
 * Answers the HTTP API of the leaderboard and keeps its lasting data in Redis. mount wires each
 * route through a wrapper that checks the client key where the route asks for it and turns
 * exceptions into 503 or 500. The handlers that write for a player check the body's shape, then
 * its values, then the token and rate limit through playerAllowed, and only then write. The boards
 * are sorted sets that a posted run raises through one script and the board routes read back;
 * events and errors go to capped streams.
 */
#include "service.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "validate.h"

namespace tfserver {

namespace {

// These are the names accepted in the board paths. The functions in keys spell the same words for
// Redis on their own, so changing a name here alters the path and not the stored data.
const char* const kDailyBoard = "gem_top_day";
const char* const kAllTimeBoard = "gem_all_day";

// One won run: remembered by its id (a repeat changes nothing), then added to the region's two
// boards and to the player's two boards in its region. One script, so a crash never leaves half.
const Script kPostScript(R"(
if not redis.call('SET', KEYS[1], '1', 'NX', 'EX', ARGV[5]) then return 0 end
local gems = tonumber(ARGV[1])
if gems > 0 then
  redis.call('ZINCRBY', KEYS[2], gems, ARGV[3])
  redis.call('EXPIREAT', KEYS[2], ARGV[4])
  redis.call('ZINCRBY', KEYS[3], gems, ARGV[3])
  redis.call('ZINCRBY', KEYS[4], gems, ARGV[2])
  redis.call('EXPIREAT', KEYS[4], ARGV[4])
  redis.call('ZINCRBY', KEYS[5], gems, ARGV[2])
end
return 1
)");

// The token's digest must match the player's record; then one write is counted against the
// player's limit for this minute. 1 allowed, 0 not this player's token, -1 over the limit.
const Script kPlayerScript(R"(
local digest = redis.call('HGET', KEYS[1], 'token')
if not digest or digest ~= ARGV[1] then return 0 end
local limit = tonumber(ARGV[2])
if limit > 0 then
  local n = redis.call('INCR', KEYS[2])
  if n == 1 then redis.call('EXPIRE', KEYS[2], 60) end
  if n > limit then return -1 end
end
return 1
)");

// no-store keeps caches from repeating old boards or a token; nosniff makes browsers keep to the
// declared type. Handlers answer through here, so these headers are the same on successes and
// refusals.
void answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(body.dump(), "application/json");
}

// Returns nothing, so that a handler can refuse and leave in one statement. The code is the fixed
// part of the answer; the message is for people.
void refuse(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    answer(res, status, Json{{"error", code}, {"message", message}});
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The body as a JSON object, or a refusal already written: 415 not JSON, 413 too long, 400 not
// parseable.
std::optional<Json> readBody(const httplib::Request& req, httplib::Response& res, size_t most) {
    // Only the part before a semicolon counts, in any case: "Application/JSON; charset=utf-8"
    // passes. A missing header reads as an empty text and gets 415.
    std::string type = lower(req.get_header_value("Content-Type"));
    if (type.substr(0, type.find(';')) != "application/json") {
        refuse(res, 415, "content_type", "send the body as application/json");
        return std::nullopt;
    }
    // This is the route's own limit, tested before the parser sees the body; the server-wide limit
    // is set in mount.
    if (req.body.size() > most) {
        refuse(res, 413, "too_large", "the body is longer than " + std::to_string(most) + " bytes");
        return std::nullopt;
    }
    std::string why;
    auto j = parseObject(req.body, why);
    if (!j) refuse(res, 400, "malformed", why);
    return j;
}

// A member that must be a text: nullopt (and a 400 written) when it is not.
std::optional<std::string> textOf(const Json& j, const char* name, httplib::Response& res) {
    // at throws when the member is missing, which would end as a 500, so callers run hasExactly
    // first.
    if (!j.at(name).is_string()) {
        refuse(res, 400, "malformed", std::string("member '") + name + "' must be a text");
        return std::nullopt;
    }
    return j.at(name).get<std::string>();
}

// The "limit" query value: absent → the default; anything but 1-kMaxRows → nullopt.
std::optional<int> rowLimit(const httplib::Request& req) {
    // Any other query name is refused, so a misspelt "limit" gives an error rather than the
    // default number of rows.
    for (const auto& [name, value] : req.params)
        if (name != "limit") return std::nullopt;
    if (!req.has_param("limit")) return Service::kDefaultRows;
    std::string v = req.get_param_value("limit");
    // Three digits at most rule out overflow, and the digit test rules out signs and blanks. "25"
    // is read as 2, then 2 * 10 + 5.
    if (v.empty() || v.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > Service::kMaxRows) return std::nullopt;
    return n;
}

// Redis sends scores as the text of a double, which may use an exponent when large, so it is read
// as a double and rounded.
long long scoreOf(const std::string& text) { return std::llround(std::strtod(text.c_str(), nullptr)); }

}  // namespace

// Shifts the clock, then takes the UTC date of the shifted time; endsAt is shifted back to real
// time. With offset 480 and now 57600, shifted is 86400, the day is 1970-01-02, and endsAt is 2 *
// 86400 - 28800 = 144000, when the next shifted midnight comes.
BoardDay boardDayOf(std::int64_t now, int offsetMinutes) {
    std::int64_t shifted = now + std::int64_t{offsetMinutes} * 60;
    // Integer division rounds toward zero, so times before the epoch need their own branch to
    // round down: -1 gives day -1 and not 0, and -86400 gives -1 as well.
    std::int64_t days = shifted >= 0 ? shifted / 86400 : -((-shifted + 86399) / 86400);
    std::time_t midnight = static_cast<std::time_t>(days * 86400);
    std::tm tm{};
    // The _r form writes to the caller's own tm; workers run at the same time and must not share
    // one.
    gmtime_r(&midnight, &tm);
    char key[48], text[48];
    std::snprintf(key, sizeof key, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return {key, text, (days + 1) * 86400 - std::int64_t{offsetMinutes} * 60};
}

namespace keys {
// Redis Cluster picks a key's slot from the text in braces. The four boards and the run key share
// one such text because kPostScript touches all five in a single call, which a cluster allows only
// within one slot.
std::string regionDaily(const std::string& day) { return "tf:{tf:lb}:gem_top_day:" + day; }
std::string regionAllTime() { return "tf:{tf:lb}:gem_all_day"; }
std::string playersDaily(const std::string& day, const std::string& entity) {
    return "tf:{tf:lb}:gem_top_day:" + day + ":" + entity;
}
std::string playersAllTime(const std::string& entity) { return "tf:{tf:lb}:gem_all_day:" + entity; }
// The player is part of the key, so two players who send the same run id do not cancel each
// other's runs.
std::string run(const std::string& playerId, const std::string& runId) { return "tf:{tf:lb}:run:" + playerId + ":" + runId; }
// The player's record and rate counters put the id in braces for the same reason: kPlayerScript
// uses both keys. Different players can spread over a cluster.
std::string player(const std::string& playerId) { return "tf:player:{" + playerId + "}"; }
// Each kind has its own counter, so events do not use up the limit for scores.
std::string rate(const std::string& playerId, const std::string& kind) { return "tf:rate:{" + playerId + "}:" + kind; }
}  // namespace keys

// Redis cannot be copied and is held by reference, so it must outlive the service.
Service::Service(ServiceConfig config, RegionTable regions, Redis& redis)
    : config_(std::move(config)), regions_(std::move(regions)), redis_(redis) {}

// Seconds since the epoch, from the configured clock when one is set, otherwise from the system.
std::int64_t Service::now() const {
    if (config_.now) return config_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Service::clientKeyOk(const httplib::Request& req) const {
    if (!req.has_header("X-Client-Key")) return false;
    std::string sent = req.get_header_value("X-Client-Key");
    bool ok = false;
    // sameSecret stands on the left of || so that it runs for every key. With the operands
    // swapped, the calls would stop after the first match.
    for (const std::string& k : config_.clientKeys) ok = sameSecret(sent, k) || ok;  // no early exit
    return ok;
}

// Gives the address used to look up the region. For hops "A, B, P" from a trusted peer, with P
// trusted as well, the walk from the right skips P and returns B; A, which the caller may have
// written itself, is not looked at.
std::string Service::callerAddress(const httplib::Request& req) const {
    // Behind a load balancer the peer is the balancer: the caller is the last address it added
    // to X-Forwarded-For that is not one of the balancers themselves.
    auto peer = parseAddress(req.remote_addr);
    auto trusted = [&](const std::array<std::uint8_t, 16>& a) {
        for (const Network& n : config_.trustedProxies)
            if (n.contains(a)) return true;
        return false;
    };
    // Anyone can send this header, so it counts only when the connection comes from a listed
    // balancer. With an empty list the peer address is used every time.
    if (!peer || !trusted(*peer) || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    std::vector<std::string> hops = splitList(req.get_header_value("X-Forwarded-For"));
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        auto a = parseAddress(*it);
        // A hop that is no address breaks the chain, so nothing further left is believed and the
        // balancer's own address is used.
        if (!a) return req.remote_addr;
        if (!trusted(*a)) return *it;
    }
    return req.remote_addr;
}

// True means the write may go on; false means the refusal is already in res and the handler must
// just return. Handlers call it after all their body checks, so a bad body costs neither a Redis
// call nor a place in the limit. The minute starts with the first counted write and lasts 60
// seconds; refused writes over the limit are counted too. A perMinute of 0 skips the counting but
// not the token check.
bool Service::playerAllowed(const httplib::Request& req, httplib::Response& res, const std::string& playerId,
                            const std::string& kind, int perMinute) {
    // A missing header reads as an empty text and fails the length test. The length is tested
    // first, so that substr starts inside the text; a token has the same form as a player id, so
    // isPlayerId checks both.
    std::string auth = req.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    if (auth.size() != scheme.size() + 64 || auth.compare(0, scheme.size(), scheme) != 0 ||
        !isPlayerId(std::string_view(auth).substr(scheme.size()))) {
        refuse(res, 401, "player_token", "send the player's token as Authorization: Bearer <token>");
        return false;
    }
    // Redis holds only the token's digest: a copy of the database does not let anyone post.
    Reply r = redis_.run(kPlayerScript, {keys::player(playerId), keys::rate(playerId, kind)},
                         {sha256Hex(auth.substr(scheme.size())), std::to_string(perMinute)});
    long long verdict = r.integer();
    // An id that was never registered gives 0 as well, so it gets the same answer as a wrong
    // token.
    if (verdict == 0) {
        refuse(res, 403, "not_your_player", "this token does not belong to that player");
        return false;
    }
    if (verdict < 0) {
        // 60 seconds is the longest the running minute can still last.
        res.set_header("Retry-After", "60");
        refuse(res, 429, "too_many", "too many " + kind + " from this player this minute");
        return false;
    }
    return true;
}

// Succeeds only if Redis answers: an unreachable one throws, and the wrapper in mount turns that
// into 503. The route needs no client key.
void Service::health(const httplib::Request&, httplib::Response& res) {
    redis_.command({"PING"});
    answer(res, 200, Json{{"ok", true}});
}

void Service::region(const httplib::Request& req, httplib::Response& res) {
    // The address is used for this answer only: it is neither stored nor logged.
    const Region& r = regions_.locate(callerAddress(req));
    answer(res, 200, Json{{"province", r.name}, {"entity", r.entity}});
}

// Binds a new player id to a token made here. The token is sent in this one answer and only its
// digest is stored, so the service cannot tell it again.
void Service::registerPlayer(const httplib::Request& req, httplib::Response& res) {
    auto body = readBody(req, res, kMaxSmallBody);
    if (!body) return;
    std::string why;
    if (!hasExactly(*body, {"playerId"}, {}, why)) return refuse(res, 400, "malformed", why);
    auto id = textOf(*body, "playerId", res);
    if (!id) return;
    if (!isPlayerId(*id)) return refuse(res, 422, "player_id", "the player id must be 64 lower-case hexadecimal digits");
    // The HSETNX below tests and writes in one step, so of two registrations of an id at the same
    // moment just one gets 201. A banned id still has its token field and gets 409.
    std::string token = randomHex(32);
    // The first registration of an id owns it; nobody can take a token for an id already held.
    if (redis_.command({"HSETNX", keys::player(*id), "token", sha256Hex(token)}).integer() == 0)
        return refuse(res, 409, "player_taken", "this player id is already registered");
    answer(res, 201, Json{{"playerId", *id}, {"token", token}});
}

// Adds one won run to the boards. A wrong shape or type gives 400 and a wrong value 422, all
// before the player's token is checked. The region comes from the body and must be in the table;
// it is not compared with the caller's address.
void Service::postScore(const httplib::Request& req, httplib::Response& res) {
    auto body = readBody(req, res, kMaxSmallBody);
    if (!body) return;
    std::string why;
    if (!hasExactly(*body, {"playerId", "runId", "region", "gems"}, {}, why)) return refuse(res, 400, "malformed", why);
    auto id = textOf(*body, "playerId", res);
    if (!id) return;
    auto runId = textOf(*body, "runId", res);
    if (!runId) return;
    auto entity = textOf(*body, "region", res);
    if (!entity) return;
    const Json& g = body->at("gems");
    if (!g.is_number()) return refuse(res, 400, "malformed", "member 'gems' must be a number");
    if (!isPlayerId(*id)) return refuse(res, 422, "player_id", "the player id must be 64 lower-case hexadecimal digits");
    if (!isRunId(*runId)) return refuse(res, 422, "run_id", "the run id must be 1-64 of A-Z a-z 0-9 - _");
    if (!regions_.byEntity(*entity)) return refuse(res, 422, "region", "no region has the entity '" + *entity + "'");
    // The library holds large positive numbers as unsigned, so these are compared as unsigned and
    // cannot wrap to a negative value. A number written as 5.0 is not an integer here and is
    // refused. With the default maximum 1999 passes, and 2000 and -1 do not.
    bool whole = g.is_number_integer() && (g.is_number_unsigned() ? g.get<std::uint64_t>() <= static_cast<std::uint64_t>(config_.maxGemsPerRun)
                                                                  : g.get<std::int64_t>() >= 0 && g.get<std::int64_t>() <= config_.maxGemsPerRun);
    if (!whole) return refuse(res, 422, "gems", "gems must be a whole number from 0 to " + std::to_string(config_.maxGemsPerRun));
    // This counts the post before the run id is looked up, so a repeat of a known run also uses up
    // a place in the minute.
    if (!playerAllowed(req, res, *id, "scores", config_.postsPerMinute)) return;

    // The run belongs to the day on which the server handles the post, whatever day it was played.
    BoardDay day = boardDayOf(now(), config_.dayOffsetMinutes);
    // The daily boards go a day after their day ends, so no copy's clock can leave one behind.
    Reply r = redis_.run(kPostScript,
                         {keys::run(*id, *runId), keys::regionDaily(day.key), keys::regionAllTime(),
                          keys::playersDaily(day.key, *entity), keys::playersAllTime(*entity)},
                         {std::to_string(g.get<std::int64_t>()), *id, *entity, std::to_string(day.endsAt + 86400),
                          std::to_string(config_.runMemorySeconds)});
    // A repeat is a success for the client, so a retry after a lost answer is harmless; its gems
    // are not added again while the run id is remembered. A run of 0 gems is remembered but puts
    // no row on a board.
    answer(res, 200, Json{{"accepted", true}, {"duplicate", r.integer() == 0}, {"day", day.text}});
}

// Ranks the regions by gems. A key that does not exist reads as an empty list, so a day without
// runs answers 200 with no rows.
void Service::board(const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    if (name != kDailyBoard && name != kAllTimeBoard) return refuse(res, 404, "no_board", "no board named '" + name + "'");
    auto limit = rowLimit(req);
    if (!limit) return refuse(res, 400, "limit", "the only query is limit=1-" + std::to_string(kMaxRows));
    BoardDay day = boardDayOf(now(), config_.dayOffsetMinutes);
    std::string key = name == kDailyBoard ? keys::regionDaily(day.key) : keys::regionAllTime();
    // The end index is inclusive, hence the minus one: a limit of 10 asks for 0 to 9.
    Reply r = redis_.command({"ZREVRANGE", key, "0", std::to_string(*limit - 1), "WITHSCORES"});
    Json rows = Json::array();
    // The answer is a flat list of member, score, member, score. Testing i + 1 against the size
    // also covers an empty list, where size() - 1 would wrap. Ranks start at 0, so the pair at i =
    // 4 has rank 2; equal scores still get different ranks.
    for (size_t i = 0; i + 1 < r.size(); i += 2) {
        std::string entity = r.element(i).text();
        rows.push_back(Json{{"rank", i / 2}, {"entity", entity}, {"region", regions_.shownName(entity)},
                            {"value", scoreOf(r.element(i + 1).text())}});
    }
    Json out{{"board", name}, {"rows", rows}};
    if (name == kDailyBoard) out["day"] = day.text;
    answer(res, 200, out);
}

// Ranks the players of one region. An entity no longer in the table gets 404 here, though its row
// can still appear on the board of regions.
void Service::regionBoard(const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1], entity = req.matches[2];
    if (name != kDailyBoard && name != kAllTimeBoard) return refuse(res, 404, "no_board", "no board named '" + name + "'");
    if (!regions_.byEntity(entity)) return refuse(res, 404, "no_region", "no region has the entity '" + entity + "'");
    auto limit = rowLimit(req);
    if (!limit) return refuse(res, 400, "limit", "the only query is limit=1-" + std::to_string(kMaxRows));
    BoardDay day = boardDayOf(now(), config_.dayOffsetMinutes);
    std::string key = name == kDailyBoard ? keys::playersDaily(day.key, entity) : keys::playersAllTime(entity);
    Reply r = redis_.command({"ZREVRANGE", key, "0", std::to_string(*limit - 1), "WITHSCORES"});
    Json rows = Json::array();
    // Same pairs as in board, but the members are player ids.
    for (size_t i = 0; i + 1 < r.size(); i += 2)
        rows.push_back(Json{{"rank", i / 2}, {"playerId", r.element(i).text()}, {"value", scoreOf(r.element(i + 1).text())}});
    Json out{{"board", name}, {"entity", entity}, {"region", regions_.shownName(entity)}, {"rows", rows}};
    if (name == kDailyBoard) out["day"] = day.text;
    answer(res, 200, out);
}

// Stores one analytics event. The properties are walked twice: first for their types (400), then
// for names, lengths and text (422); the second walk reads each value as a text and relies on the
// first.
void Service::event(const httplib::Request& req, httplib::Response& res) {
    auto body = readBody(req, res, kMaxReportBody);
    if (!body) return;
    std::string why;
    if (!hasExactly(*body, {"playerId", "event", "properties"}, {}, why)) return refuse(res, 400, "malformed", why);
    auto id = textOf(*body, "playerId", res);
    if (!id) return;
    auto name = textOf(*body, "event", res);
    if (!name) return;
    const Json& props = body->at("properties");
    if (!props.is_object()) return refuse(res, 400, "malformed", "member 'properties' must be an object of texts");
    for (const auto& [k, v] : props.items())
        if (!v.is_string()) return refuse(res, 400, "malformed", "property '" + k + "' must be a text");
    if (!isPlayerId(*id)) return refuse(res, 422, "player_id", "the player id must be 64 lower-case hexadecimal digits");
    if (!isEventName(*name)) return refuse(res, 422, "event", "the event name must be 1-64 of A-Z a-z 0-9 # _ . -");
    // Tested before the second walk, so that walk covers 64 properties at most.
    if (props.empty() || props.size() > 64) return refuse(res, 422, "properties", "an event has 1-64 properties");
    for (const auto& [k, v] : props.items())
        if (!isEventName(k) || v.get<std::string>().size() > 1024 || !isCleanText(v.get<std::string>()))
            return refuse(res, 422, "properties", "property names are 1-64 of A-Z a-z 0-9 # _ . -, values texts of at most 1024 bytes");
    // Redis picks the entry's id for "*", and MAXLEN with a plain number drops the oldest entries
    // at once. The stream is shared by all players, so a busy hour shortens how far back it
    // reaches.
    if (!playerAllowed(req, res, *id, "events", config_.eventsPerMinute)) return;
    // The properties go in as the JSON library writes them, never pasted together.
    redis_.command({"XADD", keys::events, "MAXLEN", std::to_string(config_.eventsMaxLen), "*", "player", *id, "event",
                    *name, "properties", props.dump(), "at", std::to_string(now())});
    answer(res, 202, Json{{"accepted", true}});
}

// Stores one error report much as event stores an event, with its own stream and limit.
void Service::errorReport(const httplib::Request& req, httplib::Response& res) {
    auto body = readBody(req, res, kMaxReportBody);
    if (!body) return;
    std::string why;
    if (!hasExactly(*body, {"playerId", "condition", "stackTrace", "logType"}, {}, why))
        return refuse(res, 400, "malformed", why);
    auto id = textOf(*body, "playerId", res);
    if (!id) return;
    auto condition = textOf(*body, "condition", res);
    if (!condition) return;
    auto trace = textOf(*body, "stackTrace", res);
    if (!trace) return;
    auto type = textOf(*body, "logType", res);
    if (!type) return;
    if (!isPlayerId(*id)) return refuse(res, 422, "player_id", "the player id must be 64 lower-case hexadecimal digits");
    // The names are compared exactly, so "error" is refused.
    if (*type != "Error" && *type != "Assert" && *type != "Exception" && *type != "Warning" && *type != "Log")
        return refuse(res, 422, "log_type", "logType is one of Error, Assert, Exception, Warning, Log");
    // The sizes count bytes, not characters, so text outside ASCII reaches them sooner.
    if (condition->size() > 2048 || trace->size() > 8192 || !isCleanText(*condition) || !isCleanText(*trace))
        return refuse(res, 422, "text", "condition is a text of at most 2048 bytes, stackTrace of at most 8192");
    if (!playerAllowed(req, res, *id, "errors", config_.errorsPerMinute)) return;
    redis_.command({"XADD", keys::errors, "MAXLEN", std::to_string(config_.errorsMaxLen), "*", "player", *id,
                    "condition", *condition, "stackTrace", *trace, "logType", *type, "at", std::to_string(now())});
    answer(res, 202, Json{{"accepted", true}});
}

// Blocks a player for good. The route asks for the client key as well as the administrative one.
// HSET creates the record if there is none, so an id can be banned before it is registered and is
// then taken.
void Service::ban(const httplib::Request& req, httplib::Response& res) {
    // With no administrative key the answer has the same code and message as an unknown path.
    if (config_.adminKey.empty()) return refuse(res, 404, "not_found", "no such route");
    if (!sameSecret(req.get_header_value("X-Admin-Key"), config_.adminKey))
        return refuse(res, 403, "admin_key", "this needs the administrative key");
    std::string id = req.matches[1];
    if (!isPlayerId(id)) return refuse(res, 422, "player_id", "the player id must be 64 lower-case hexadecimal digits");
    // The token's digest becomes a text no token hashes to; the id stays taken, so it cannot be
    // registered again. Its rows stay on the boards.
    redis_.command({"HSET", keys::player(id), "token", "banned", "banned", "1"});
    answer(res, 200, Json{{"playerId", id}, {"banned", true}});
}

// Call once before the server starts to listen. The handlers registered here keep this pointer, so
// the service must live as long as the server runs.
void Service::mount(httplib::Server& server) {
    server.set_payload_max_length(kMaxBody);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(2);  // a worker waits this long on an idle connection
    server.set_keep_alive_max_count(1000);

    // A body must say its length, so the limits hold before it is read: no chunked uploads, no
    // body read to the end of the connection.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        bool carries = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
        if (req.has_header("Transfer-Encoding") || (carries && !req.has_header("Content-Length"))) {
            // The body was not read, so its bytes would be taken for the next request if the
            // connection stayed open.
            res.set_header("Connection", "close");
            refuse(res, 411, "length_required", "send the body with a Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that waits for "100 Continue" hears 413 before it sends a body that is too long.
    server.set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value<std::uint64_t>("Content-Length") > kMaxBody) {
            res.set_header("Connection", "close");
            refuse(res, 413, "too_large", "the body is longer than " + std::to_string(kMaxBody) + " bytes");
            return 413;
        }
        return 100;
    });
    // The library's own refusals (no route, a body too long, a request it cannot read) in JSON too;
    // an unknown path asked without the client key is refused for the key.
    server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The library also calls this for refusals the handlers wrote themselves; a body that is
        // already there must stay, or its code and message would be replaced by the general ones.
        if (!res.body.empty()) return;
        if (res.status == 404 && !clientKeyOk(req)) return refuse(res, 401, "client_key", "missing or wrong X-Client-Key");
        const char* code = res.status == 404 ? "not_found" : res.status == 413 ? "too_large" : "refused";
        refuse(res, res.status, code, res.status == 404 ? "no such route" : res.status == 413 ? "the body is too long" : "the request was refused");
    });

    using Member = void (Service::*)(const httplib::Request&, httplib::Response&);
    // Wraps a member function as a handler. RedisUnavailable derives from std::runtime_error, so
    // its catch must stand first or the 503 would become a 500. The exception's text goes to the
    // log only; the client gets a fixed message.
    auto guarded = [this](Member m, bool keyed) {
        return [this, m, keyed](const httplib::Request& req, httplib::Response& res) {
            try {
                if (keyed && !clientKeyOk(req)) return refuse(res, 401, "client_key", "missing or wrong X-Client-Key");
                (this->*m)(req, res);
            } catch (const RedisUnavailable& e) {
                std::cerr << "threefold-server: " << e.what() << "\n";
                res.set_header("Retry-After", "5");
                refuse(res, 503, "unavailable", "the store is not reachable; try again later");
            } catch (const std::exception& e) {
                std::cerr << "threefold-server: " << req.method << " " << req.path << ": " << e.what() << "\n";
                refuse(res, 500, "internal", "the request failed on the server");
            }
        };
    };
    struct Route {
        const char* pattern;
        const char* method;
        Member member;
        bool keyed;
    };
    // A pattern must match the whole path, and its groups exclude slashes, so a path with a region
    // does not fall to the shorter board pattern. Groups reach the handlers as matches[1] and
    // matches[2].
    const Route routes[] = {
        {"/healthz", "GET", &Service::health, false},
        {"/v1/region", "GET", &Service::region, true},
        {"/v1/players", "POST", &Service::registerPlayer, true},
        {"/v1/scores", "POST", &Service::postScore, true},
        {R"(/v1/boards/([^/]+))", "GET", &Service::board, true},
        {R"(/v1/boards/([^/]+)/([^/]+))", "GET", &Service::regionBoard, true},
        {"/v1/events", "POST", &Service::event, true},
        {"/v1/errors", "POST", &Service::errorReport, true},
        {R"(/v1/admin/players/([^/]+)/ban)", "POST", &Service::ban, true},
    };
    for (const Route& r : routes) {
        httplib::Server::Handler handler = guarded(r.member, r.keyed);
        std::string allowed = r.method;
        // Answers the path's other methods with 405 instead of the library's 404. The text and the
        // flag are captured by value because both the loop variable and the routes array are gone
        // when requests arrive.
        httplib::Server::Handler wrong = [this, allowed, keyed = r.keyed](const httplib::Request& req, httplib::Response& res) {
            if (keyed && !clientKeyOk(req)) return refuse(res, 401, "client_key", "missing or wrong X-Client-Key");
            res.set_header("Allow", allowed);
            refuse(res, 405, "method", "this path answers " + allowed + " only");
        };
        // Any method but GET is registered as POST, so a route with a third method needs a change
        // here as well as a row in the table.
        bool get = allowed == "GET";
        server.Get(r.pattern, get ? handler : wrong);
        server.Post(r.pattern, get ? wrong : handler);
        server.Put(r.pattern, wrong);
        server.Patch(r.pattern, wrong);
        server.Delete(r.pattern, wrong);
    }
}

}  // namespace tfserver

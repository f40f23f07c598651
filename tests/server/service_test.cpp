// The leaderboard service's API, each way, against a real Redis.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "service_harness.h"
#include "validate.h"

namespace {

using nlohmann::json;
using tftest::Answer;
using tftest::RunningService;

// The tests also send this key with its last digit missing, to show that a matching beginning is
// not enough.
const std::string kClientKey = "test-client-key-0123456789";
const std::string kAdminKey = "test-admin-key-0123456789abcdefghijklmnop";
// Enough for reading boards and registering. Writes of scores, events and errors need a player's
// token as well, which withToken adds.
const httplib::Headers kKeyed{{"X-Client-Key", kClientKey}};

// Gives the same 64 lower-case hexadecimal digits for the same n, so a test can name a player's id
// in an expectation without storing it.
std::string playerIdOf(int n) { return tfserver::sha256Hex("salt:device-" + std::to_string(n)); }

// Shares one Redis process among all tests of the suite and empties it before each of them. A test
// starts its own service with serve, acts through the HTTP API with the helpers, and may use the
// redis member to look at or change the stored data behind the service's back. Since the database
// starts empty, tests can reuse the same player numbers and run ids.
class ServiceTest : public ::testing::Test {
protected:
    // When the start fails the pointer stays null and skipReason holds the cause, which SetUp then
    // reports for each test. Ownership passes from the unique_ptr to the static pointer here and
    // ends in TearDownTestSuite.
    static void SetUpTestSuite() {
        if (!redisProcess) redisProcess = tftest::RedisProcess::start(skipReason).release();
    }
    static void TearDownTestSuite() {
        delete redisProcess;
        // Without the reset, a further round of the suite in the same process would find a
        // dangling pointer and start no new server.
        redisProcess = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so no test reaches the
        // unset redis member.
        if (!redisProcess) GTEST_SKIP() << skipReason;
        redis = std::make_unique<tfserver::Redis>(tfserver::RedisEndpoint{"127.0.0.1", redisProcess->port(), "", std::chrono::milliseconds(2000)}, 1);
        redis->command({"FLUSHALL"});
    }
    // The limits are set to zero so that tests can write as often as they like; the concurrency
    // test posts 25 runs per player this way. Tests about limits or stream caps change their own
    // copy.
    static tfserver::ServiceConfig config() {
        tfserver::ServiceConfig c;
        c.clientKeys = {kClientKey};
        c.adminKey = kAdminKey;
        c.postsPerMinute = 0;
        c.eventsPerMinute = 0;
        c.errorsPerMinute = 0;
        return c;
    }
    // Each call starts a separate service on its own port, but all of them share the one Redis.
    // Two services in a test therefore see the same players and boards.
    std::unique_ptr<RunningService> serve(tfserver::ServiceConfig c = config()) {
        return std::make_unique<RunningService>(std::move(c), redisProcess->port());
    }
    // Registers player n and answers its token.
    static std::string registerPlayer(const RunningService& s, int n) {
        Answer a = s.call("POST", "/v1/players", kKeyed, json{{"playerId", playerIdOf(n)}}.dump());
        // Expects rather than asserts, because an assertion of this kind can't be used in a
        // function that returns a value. After a failure the test goes on, and an answer object
        // without a token yields an empty string.
        EXPECT_EQ(a.status, 201) << a.body;
        return a.body.value("token", "");
    }
    static httplib::Headers withToken(const std::string& token) {
        return {{"X-Client-Key", kClientKey}, {"Authorization", "Bearer " + token}};
    }
    static Answer post(const RunningService& s, const std::string& token, int player, const std::string& runId,
                       const std::string& region, int gems) {
        // The token and the player number are separate arguments and nothing here checks that they
        // belong together, so the caller has to pair them.
        return s.call("POST", "/v1/scores", withToken(token),
                      json{{"playerId", playerIdOf(player)}, {"runId", runId}, {"region", region}, {"gems", gems}}.dump());
    }
    // Everything the boards hold, key by key, to show that a refused request changed nothing.
    std::string boards() {
        std::string out;
        tfserver::Reply ks = redis->command({"KEYS", "tf:{tf:lb}:gem_*"});
        // KEYS returns names in no fixed order. The sorted set gives two snapshots of the same
        // data the same text, which a plain string comparison needs.
        std::set<std::string> names;
        for (size_t i = 0; i < ks.size(); ++i) names.insert(ks.element(i).text());
        for (const std::string& k : names) {
            // Reads the whole sorted set, members and scores in turn, so a changed score shows as
            // well as an added or lost row. Each board becomes one line of the form "key: member
            // score member score".
            tfserver::Reply r = redis->command({"ZRANGE", k, "0", "-1", "WITHSCORES"});
            out += k + ":";
            for (size_t i = 0; i < r.size(); ++i) out += " " + r.element(i).text();
            out += "\n";
        }
        return out;
    }

    // Owned by the suite through a raw pointer: created in SetUpTestSuite and deleted in
    // TearDownTestSuite, and not left to the destruction of static objects at exit.
    static tftest::RedisProcess* redisProcess;
    static std::string skipReason;
    std::unique_ptr<tfserver::Redis> redis;
};

tftest::RedisProcess* ServiceTest::redisProcess = nullptr;
std::string ServiceTest::skipReason;

TEST_F(ServiceTest, EveryRouteChecksTheClientKey) {
    auto s = serve();
    struct Case {
        const char* method;
        const char* path;
        const char* key;  // nullptr: none sent
        int status;
    };
    // The unknown path gives 401 without a key and 404 with one, so the key is checked before the
    // route is looked up. The same holds for the method: DELETE on the scores answers 401 first
    // and 405 once the key is right.
    const Case cases[] = {
        {"GET", "/v1/region", nullptr, 401},
        {"GET", "/v1/region", "wrong-key-0123456789", 401},
        {"GET", "/v1/region", kClientKey.c_str(), 200},
        {"GET", "/v1/boards/gem_top_day", nullptr, 401},
        {"GET", "/v1/boards/gem_all_day/beijing", "", 401},
        {"GET", "/v1/boards/gem_all_day", kClientKey.c_str(), 200},
        {"POST", "/v1/players", nullptr, 401},
        {"POST", "/v1/scores", "test-client-key-012345678", 401},  // one character short
        {"POST", "/v1/events", nullptr, 401},
        {"POST", "/v1/errors", nullptr, 401},
        {"POST", "/v1/admin/players/" "00", nullptr, 401},
        {"GET", "/v1/unknown", nullptr, 401},
        {"GET", "/v1/unknown", kClientKey.c_str(), 404},
        {"GET", "/v1/boards/gem_week", kClientKey.c_str(), 404},
        {"GET", "/v1/boards/gem_top_day/atlantis", kClientKey.c_str(), 404},
        {"DELETE", "/v1/scores", nullptr, 401},
        {"DELETE", "/v1/scores", kClientKey.c_str(), 405},
        {"GET", "/v1/scores", kClientKey.c_str(), 405},
        {"PUT", "/v1/boards/gem_top_day", kClientKey.c_str(), 405},
        {"GET", "/healthz", nullptr, 200},  // the load balancer's probe: says only whether Redis answers
    };
    for (const Case& c : cases) {
        httplib::Headers h;
        // A null key sends no header at all, while any other value is sent as it stands. Both ways
        // of lacking the right key have to end in 401.
        if (c.key) h.emplace("X-Client-Key", c.key);
        Answer a = s->call(c.method, c.path, h, "{}");
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path << " key " << (c.key ? c.key : "(none)");
        // Refusals must carry a JSON object too, so that a client can parse every answer in the
        // same way.
        EXPECT_TRUE(a.body.is_object()) << c.method << " " << c.path;
        // HTTP requires a 405 answer to name the methods that the resource does accept.
        if (c.status == 405) {
            EXPECT_FALSE(a.header("Allow").empty()) << c.path;
        }
    }
}

TEST_F(ServiceTest, RefusedScorePostsLeaveTheBoardsAsTheyWere) {
    auto s = serve();
    std::string mine = registerPlayer(*s, 1);
    std::string theirs = registerPlayer(*s, 2);
    // Puts one row on the boards before the snapshot. With empty boards, a refused request that
    // removed or altered existing rows would go unnoticed.
    ASSERT_EQ(post(*s, theirs, 2, "first", "beijing", 50).status, 200);
    const std::string before = boards();
    const std::string me = playerIdOf(1), them = playerIdOf(2);
    // Pastes raw JSON text together, because several cases need numbers or types that a JSON
    // builder would not write in this form. The gems, region and run arguments bring their own
    // quotes: the gems argument 10 gives a number, while the same digits in escaped quotes give a
    // string.
    auto body = [](const std::string& player, const std::string& gems, const std::string& region = "\"beijing\"",
                   const std::string& run = "\"r1\"") {
        return "{\"playerId\":\"" + player + "\",\"runId\":" + run + ",\"region\":" + region + ",\"gems\":" + gems + "}";
    };
    struct Case {
        const char* what;
        std::string body;
        std::string token;
        int status;
        std::string contentType = "application/json";
    };
    // The statuses follow the kind of mistake: 400 for a body of the wrong shape or types, 422 for
    // a well-formed value that is not acceptable, 415 for the content type and 413 for the length.
    // For tokens, 401 means missing or not hexadecimal, and 403 means well formed but not valid
    // for this player. The number 18446744073709551615 is the largest unsigned 64-bit value, so it
    // must not wrap around to -1 or be cut to something small.
    const Case cases[] = {
        {"not JSON", "{\"playerId\":", mine, 400},
        {"a list", "[1,2]", mine, 400},
        {"nested deep", "{\"a\":[[[[[[1]]]]]]}", mine, 400},
        {"unknown member", body(me, "10").substr(0, body(me, "10").size() - 1) + ",\"bonus\":5}", mine, 400},
        {"missing member", "{\"playerId\":\"" + me + "\",\"runId\":\"r1\",\"gems\":10}", mine, 400},
        {"repeated member", "{\"gems\":1," + body(me, "10").substr(1), mine, 400},
        {"gems as text", body(me, "\"10\""), mine, 400},
        {"gems true", body(me, "true"), mine, 400},
        {"negative gems", body(me, "-1"), mine, 422},
        {"more gems than a run pays", body(me, "2000"), mine, 422},
        {"huge gems", body(me, "18446744073709551615"), mine, 422},
        {"gems beyond integers", body(me, "1e30"), mine, 422},
        {"fractional gems", body(me, "1.5"), mine, 422},
        {"unknown region", body(me, "10", "\"atlantis\""), mine, 422},
        {"region by its name, not its entity", body(me, "10", "\"北京\""), mine, 422},
        {"bad run id", body(me, "10", "\"beijing\"", "\"a b\""), mine, 422},
        {"a device address as player id", body("00:1A:2B:3C:4D:5E", "10"), mine, 422},
        {"text/plain", body(me, "10"), mine, 415, "text/plain"},
        {"longer than a score", body(me, "10", "\"beijing\"", "\"" + std::string(2000, 'r') + "\""), mine, 413},
        {"no token", body(me, "10"), "", 401},
        {"token not hexadecimal", body(me, "10"), std::string(64, 'z'), 401},
        {"another player's id with my token", body(them, "10"), mine, 403},
        {"an unregistered id with my token", body(playerIdOf(3), "10"), mine, 403},
        {"a token nobody holds", body(me, "10"), std::string(64, 'a'), 403},
    };
    for (const Case& c : cases) {
        httplib::Headers h{{"X-Client-Key", kClientKey}};
        // A case without a token sends no Authorization header, which differs from sending one
        // with nothing after the scheme.
        if (!c.token.empty()) h.emplace("Authorization", "Bearer " + c.token);
        Answer a = s->call("POST", "/v1/scores", h, c.body, c.contentType);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_TRUE(a.body.contains("error")) << c.what;
    }
    // One comparison after the whole list is enough: a write by any of the refused posts would
    // still show in the snapshot.
    EXPECT_EQ(boards(), before);
}

TEST_F(ServiceTest, TenMegabyteBodiesAreRefused) {
    auto s = serve();
    std::string mine = registerPlayer(*s, 1);
    // This is 10485760 bytes, the same length that the first raw request below announces in its
    // header.
    const std::string big(10 * 1024 * 1024, ' ');
    // The path that does not exist answers 413 as well, so the size is judged before the route.
    for (const char* path : {"/v1/scores", "/v1/events", "/v1/players", "/v1/nowhere"}) {
        Answer a = s->call("POST", path, withToken(mine), big);
        EXPECT_EQ(a.status, 413) << path;
    }
    // Bodies whose length is not known before reading, or too long by its header, are refused
    // before a byte of them is read (these requests send none).
    const std::string head = "POST /v1/scores HTTP/1.1\r\nHost: x\r\nX-Client-Key: " + kClientKey +
                             "\r\nContent-Type: application/json\r\n";
    struct Case {
        const char* what;
        std::string headers;
        int status;
    };
    const Case cases[] = {
        {"10 MB announced, waiting for 100 Continue", "Content-Length: 10485760\r\nExpect: 100-continue\r\n", 413},
        {"chunked", "Transfer-Encoding: chunked\r\n", 411},
        {"no length", "", 411},
    };
    // Raw requests are needed because an ordinary client would add a length of its own. The blank
    // line ends the headers and no body follows. A server that waited for the body would leave
    // rawStatus to its ten-second timeout and a result of 0, so a correct status also shows that
    // the refusal came early.
    for (const Case& c : cases) EXPECT_EQ(tftest::rawStatus(s->port(), head + c.headers + "\r\n"), c.status) << c.what;
    EXPECT_EQ(boards(), "");
}

TEST_F(ServiceTest, RegistrationBindsAnIdToOneToken) {
    auto s = serve();
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // The order matters: the second case repeats the first one's id and gets 409 because that id
    // is now registered. A playerId of the wrong JSON type is 400, while a string that is not 64
    // lower-case hexadecimal digits is 422.
    const Case cases[] = {
        {"a salted hash", json{{"playerId", playerIdOf(7)}}.dump(), 201},
        {"the same id again", json{{"playerId", playerIdOf(7)}}.dump(), 409},
        {"upper-case hexadecimal", json{{"playerId", std::string(64, 'A')}}.dump(), 422},
        {"a device id and address", json{{"playerId", "a1b2c3d4e5f6-00:1A:2B:3C:4D:5E-4711"}}.dump(), 422},
        {"a number", json{{"playerId", 12}}.dump(), 400},
        {"extra member", json{{"playerId", playerIdOf(8)}, {"token", std::string(64, 'a')}}.dump(), 400},
    };
    for (const Case& c : cases) {
        Answer a = s->call("POST", "/v1/players", kKeyed, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        if (a.status == 201) {
            // Tokens have the same form as player ids, so the validator for ids serves for both.
            EXPECT_TRUE(tfserver::isPlayerId(a.body.value("token", ""))) << "a token is 64 hexadecimal digits";
            EXPECT_EQ(a.body.value("playerId", ""), playerIdOf(7));
        }
    }
    // Redis keeps only the token's digest.
    tfserver::Reply stored = redis->command({"HGET", tfserver::keys::player(playerIdOf(7)), "token"});
    EXPECT_EQ(stored.text().size(), 64u);
}

TEST_F(ServiceTest, PostsAddUpOnTheRegionAndPlayerBoardsOnce) {
    auto s = serve();
    std::string a = registerPlayer(*s, 1), b = registerPlayer(*s, 2), c = registerPlayer(*s, 3);
    // The default passed to value is the opposite of what is expected, here and in the check of
    // the retry. An answer that lacks the member therefore fails the test and can't pass by
    // accident.
    EXPECT_EQ(post(*s, a, 1, "run-1", "beijing", 100).body.value("duplicate", true), false);
    EXPECT_EQ(post(*s, a, 1, "run-2", "beijing", 30).status, 200);
    Answer again = post(*s, a, 1, "run-2", "beijing", 30);  // a retry of the same run
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body.value("duplicate", false), true);
    // Player 1 has already used run-1. The post still counts, because run ids are told apart per
    // player.
    EXPECT_EQ(post(*s, b, 2, "run-1", "beijing", 5).status, 200);
    EXPECT_EQ(post(*s, c, 3, "run-1", "sichuan", 200).status, 200);
    // A run without gems is accepted, yet its region does not appear in the rows expected below.
    EXPECT_EQ(post(*s, c, 3, "run-2", "other", 0).status, 200);

    for (const char* board : {"gem_top_day", "gem_all_day"}) {
        Answer r = s->call("GET", std::string("/v1/boards/") + board, kKeyed);
        ASSERT_EQ(r.status, 200) << board;
        // Rows run from the highest value down with ranks from 0. Beijing has 100 + 30 + 5 = 135:
        // the repeated run-2 adds nothing, or the sum would be 165.
        json want = json::array({json{{"rank", 0}, {"entity", "sichuan"}, {"region", "四川"}, {"value", 200}},
                                 json{{"rank", 1}, {"entity", "beijing"}, {"region", "北京"}, {"value", 135}}});
        EXPECT_EQ(r.body["rows"], want) << board;
        // The region's own board lists players. The limit of 1 keeps player 1 with 100 + 30 = 130
        // and leaves out player 2 with 5.
        Answer p = s->call("GET", std::string("/v1/boards/") + board + "/beijing?limit=1", kKeyed);
        ASSERT_EQ(p.status, 200);
        EXPECT_EQ(p.body["rows"], json::array({json{{"rank", 0}, {"playerId", playerIdOf(1)}, {"value", 130}}}));
        EXPECT_EQ(p.body["region"], "北京");
    }
    // Both 0 and 101 lie outside the accepted range, while 1 and 100 are used successfully in
    // these tests. Trailing characters, a missing number and an unknown parameter are refused and
    // not ignored.
    for (const char* query : {"?limit=0", "?limit=101", "?limit=4x", "?limit=", "?top=3"})
        EXPECT_EQ(s->call("GET", std::string("/v1/boards/gem_all_day") + query, kKeyed).status, 400) << query;
}

TEST_F(ServiceTest, DailyBoardsExpireAndAllTimeBoardsStay) {
    tfserver::ServiceConfig c = config();
    const std::int64_t noon = 1798891200;  // 2027-01-02 12:00 UTC
    // Fixes the service's clock, so the day in the answer and in the keys does not depend on when
    // the test runs.
    c.now = [noon] { return noon; };
    auto s = serve(c);
    std::string a = registerPlayer(*s, 1);
    Answer r = post(*s, a, 1, "run-1", "shanghai", 10);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["day"], "2027-01-02");
    // From noon it is 43200 seconds to the day's end and 86400 more to the expiry, which gives
    // 1799020800.
    const std::int64_t goes = noon + 12 * 3600 + 86400;  // a day after the day's end
    // EXPIRETIME returns the absolute second of expiry, so the check is exact however long the
    // test takes. For the all-time keys a TTL of -1 means that the key exists and has no expiry; a
    // missing key would give -2.
    for (const std::string& k : {tfserver::keys::regionDaily("20270102"), tfserver::keys::playersDaily("20270102", "shanghai")})
        EXPECT_EQ(redis->command({"EXPIRETIME", k}).integer(), goes) << k;
    for (const std::string& k : {tfserver::keys::regionAllTime(), tfserver::keys::playersAllTime("shanghai")})
        EXPECT_EQ(redis->command({"TTL", k}).integer(), -1) << k;

    struct Day {
        std::int64_t at;
        int offset;
        const char* key;
        std::int64_t endsAt;
    };
    // The offset is in minutes east of UTC. 86399 is the last second of the first day and 86400
    // already belongs to the next. With -600, noon UTC is 02:00 local time on the same date, and
    // that local day ends at 10:00 UTC on the following one, hence the 600 × 60 seconds. endsAt is
    // the end of the day itself, without the extra day that the stored keys are kept.
    const Day days[] = {
        {0, 0, "19700101", 86400},
        {86399, 0, "19700101", 86400},
        {86400, 0, "19700102", 2 * 86400},
        {noon + 11 * 3600, 480, "20270103", noon + 12 * 3600 + 86400 - 8 * 3600},  // 23:00 UTC is 07:00 in UTC+8
        {noon, -600, "20270102", noon + 12 * 3600 + 600 * 60},
    };
    for (const Day& d : days) {
        tfserver::BoardDay b = tfserver::boardDayOf(d.at, d.offset);
        EXPECT_EQ(b.key, d.key) << d.at << " " << d.offset;
        EXPECT_EQ(b.endsAt, d.endsAt) << d.at << " " << d.offset;
    }
}

TEST_F(ServiceTest, RegionLookupUsesItsOwnTableAndBelievesOnlyTrustedProxies) {
    tfserver::ServiceConfig c = config();
    // The prefix /32 covers a single address, the loopback one from which the test's own requests
    // arrive. The parse result is dereferenced at once, so the text has to be a valid network.
    c.trustedProxies = {*tfserver::Network::parse("127.0.0.1/32")};
    // Two services differ just in this setting, so the same header can be sent to both: one reads
    // the forwarded address and the other looks at the connection's own.
    auto behindBalancer = serve(c);
    auto direct = serve();
    struct Case {
        const char* forwarded;  // nullptr: none
        bool trusted;
        const char* province;
    };
    const Case cases[] = {
        {nullptr, true, "其他"},  // loopback is in no block
        {"192.0.2.5", true, "北京"},
        {"192.0.2.200", true, "上海"},
        {"198.51.100.130", true, "台湾"},
        {"2001:db8::7", true, "香港"},
        {"10.1.2.3", true, "其他"},
        {"192.0.2.5, 127.0.0.1", true, "北京"},       // the balancer's own hop is skipped
        {"198.51.100.1, 192.0.2.5", true, "北京"},    // the caller cannot choose by adding a hop before
        {"not-an-address", true, "其他"},
        {"192.0.2.5", false, "其他"},                 // a direct caller cannot name its address
    };
    for (const Case& k : cases) {
        httplib::Headers h = kKeyed;
        if (k.forwarded) h.emplace("X-Forwarded-For", k.forwarded);
        Answer a = (k.trusted ? behindBalancer : direct)->call("GET", "/v1/region", h);
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.body["province"], k.province) << (k.forwarded ? k.forwarded : "(none)");
        // Looks the entity up in the table. When it is not found the expected value becomes "?",
        // which no real entity equals, so the check fails.
        EXPECT_EQ(a.body["entity"], tftest::shippedRegions().byEntity(a.body.value("entity", "")) ? a.body["entity"] : "?");
    }
}

TEST_F(ServiceTest, ARowWhoseRegionTheTableLacksShowsItsEntity) {
    auto s = serve();
    std::string a = registerPlayer(*s, 1);
    ASSERT_EQ(post(*s, a, 1, "run-1", "hongkong", 7).status, 200);
    // A region dropped from the table after its rows were posted.
    redis->command({"ZINCRBY", tfserver::keys::regionAllTime(), "9", "macau"});
    Answer r = s->call("GET", "/v1/boards/gem_all_day", kKeyed);
    ASSERT_EQ(r.status, 200);
    // The row written directly to Redis has no name to show, so its entity stands in for one. It
    // must neither be dropped nor break the ranking: with 9 it stays ahead of 7.
    EXPECT_EQ(r.body["rows"], json::array({json{{"rank", 0}, {"entity", "macau"}, {"region", "macau"}, {"value", 9}},
                                           json{{"rank", 1}, {"entity", "hongkong"}, {"region", "香港"}, {"value", 7}}}));
}

TEST_F(ServiceTest, StreamsKeepTheirCapAndTheTextsAsSent) {
    tfserver::ServiceConfig c = config();
    // Caps smaller than the five writes of each kind below, so that trimming has to happen. They
    // also differ from each other, which would show one being applied to the other stream.
    c.eventsMaxLen = 3;
    c.errorsMaxLen = 2;
    auto s = serve(c);
    std::string a = registerPlayer(*s, 1);
    // Mixes quotes, a backslash, a line break and Chinese text, which would suffer from missing or
    // doubled escaping on the way to Redis. The line break is accepted here, while the control
    // character 1 is refused in a case further down.
    const std::string tricky = "a \"quoted\", \\ back-slashed\n城市 value";
    for (int i = 0; i < 5; ++i) {
        json e{{"playerId", playerIdOf(1)}, {"event", "#missionData"}, {"properties", {{"#n", std::to_string(i)}, {"#city", tricky}}}};
        EXPECT_EQ(s->call("POST", "/v1/events", withToken(a), e.dump()).status, 202);
        json err{{"playerId", playerIdOf(1)}, {"condition", "fault " + std::to_string(i)}, {"stackTrace", "at main"}, {"logType", "Error"}};
        EXPECT_EQ(s->call("POST", "/v1/errors", withToken(a), err.dump()).status, 202);
    }
    // The caps must hold exactly. A trim that leaves some entries over, as Redis offers for speed,
    // would give more than 3 or 2.
    EXPECT_EQ(redis->command({"XLEN", tfserver::keys::events}).integer(), 3);
    EXPECT_EQ(redis->command({"XLEN", tfserver::keys::errors}).integer(), 2);
    tfserver::Reply last = redis->command({"XREVRANGE", tfserver::keys::events, "+", "-", "COUNT", "1"});
    // A stream entry is a pair of its id and a flat list of names and values. The loop takes that
    // list two elements at a time.
    tfserver::Reply fields = last.element(0).element(1);
    std::map<std::string, std::string> f;
    for (size_t i = 0; i + 1 < fields.size(); i += 2) f[fields.element(i).text()] = fields.element(i + 1).text();
    EXPECT_EQ(f["event"], "#missionData");
    // The newest of the values 0 to 4 survives the trimming. Comparing parsed JSON makes the order
    // of the members and the style of escaping irrelevant.
    EXPECT_EQ(json::parse(f["properties"]), (json{{"#n", "4"}, {"#city", tricky}}));

    struct Case {
        const char* what;
        const char* path;
        json body;
        int status;
    };
    json many = json::object();
    // The names are well formed and differ from each other, so the object really has 65 members
    // and the number of them is the reason for the refusal.
    for (int i = 0; i < 65; ++i) many["#k" + std::to_string(i)] = "v";
    const std::string me = playerIdOf(1);
    // Each body has a single mistake, so the status can be put down to it. A number where text
    // belongs and a missing member are 400. A bad name, too few or too many properties, a control
    // character and an unknown log type are 422.
    const Case cases[] = {
        {"a number property", "/v1/events", {{"playerId", me}, {"event", "#e"}, {"properties", {{"#n", 4}}}}, 400},
        {"a bad event name", "/v1/events", {{"playerId", me}, {"event", "a b"}, {"properties", {{"#n", "4"}}}}, 422},
        {"no properties", "/v1/events", {{"playerId", me}, {"event", "#e"}, {"properties", json::object()}}, 422},
        {"65 properties", "/v1/events", {{"playerId", me}, {"event", "#e"}, {"properties", many}}, 422},
        {"a control character", "/v1/events", {{"playerId", me}, {"event", "#e"}, {"properties", {{"#n", std::string("a\x01", 2)}}}}, 422},
        {"another player's event", "/v1/events", {{"playerId", playerIdOf(2)}, {"event", "#e"}, {"properties", {{"#n", "4"}}}}, 403},
        {"an unknown log type", "/v1/errors", {{"playerId", me}, {"condition", "c"}, {"stackTrace", "s"}, {"logType", "Fatal"}}, 422},
        {"a missing trace", "/v1/errors", {{"playerId", me}, {"condition", "c"}, {"logType", "Error"}}, 400},
    };
    for (const Case& k : cases)
        EXPECT_EQ(s->call("POST", k.path, withToken(a), k.body.dump()).status, k.status) << k.what;
    EXPECT_EQ(redis->command({"XLEN", tfserver::keys::events}).integer(), 3);
}

TEST_F(ServiceTest, WritesPastAPlayersLimitWaitAMinute) {
    tfserver::ServiceConfig c = config();
    // The first two posts use up the allowance, so the third must be refused although its run id
    // is new and its content valid.
    c.postsPerMinute = 2;
    auto s = serve(c);
    std::string a = registerPlayer(*s, 1), b = registerPlayer(*s, 2);
    EXPECT_EQ(post(*s, a, 1, "r1", "beijing", 1).status, 200);
    EXPECT_EQ(post(*s, a, 1, "r2", "beijing", 1).status, 200);
    Answer third = post(*s, a, 1, "r3", "beijing", 1);
    EXPECT_EQ(third.status, 429);
    // The header tells the client to wait a whole minute, which matches the length of the limit's
    // window.
    EXPECT_EQ(third.header("Retry-After"), "60");
    EXPECT_EQ(post(*s, b, 2, "r1", "beijing", 1).status, 200) << "each player has a limit of its own";
}

TEST_F(ServiceTest, TheAdministrativeKeyBansAPlayer) {
    auto s = serve();
    std::string a = registerPlayer(*s, 1);
    const std::string path = "/v1/admin/players/" + playerIdOf(1) + "/ban";
    struct Case {
        const char* what;
        std::string adminKey;
        int status;
    };
    // The valid key has to come last, because it carries out the ban. The refusals are 403 and not
    // 401, since the client key sent along with them is right. The key with one character added
    // shows that a correct beginning is not accepted.
    const Case cases[] = {{"no administrative key", "", 403}, {"the client key", kClientKey, 403},
                          {"a wrong one", kAdminKey + "x", 403}, {"the administrative key", kAdminKey, 200}};
    for (const Case& c : cases) {
        httplib::Headers h = kKeyed;
        if (!c.adminKey.empty()) h.emplace("X-Admin-Key", c.adminKey);
        EXPECT_EQ(s->call("POST", path, h, "").status, c.status) << c.what;
    }
    // The token is still the right one for this player, so the refusal comes from the ban.
    // Registering again does not get round it: the id stays taken and answers 409.
    EXPECT_EQ(post(*s, a, 1, "r1", "beijing", 1).status, 403);
    EXPECT_EQ(s->call("POST", "/v1/players", kKeyed, json{{"playerId", playerIdOf(1)}}.dump()).status, 409);
    // A service given no administrative key has no administrative routes.
    tfserver::ServiceConfig c = config();
    // The 404 below then differs from the 403 that a wrong key receives on a service that has
    // these routes.
    c.adminKey.clear();
    auto plain = serve(c);
    httplib::Headers h = kKeyed;
    h.emplace("X-Admin-Key", "");
    EXPECT_EQ(plain->call("POST", path, h, "").status, 404);
}

TEST_F(ServiceTest, NoRedisAnswersUnavailable) {
    tfserver::ServiceConfig c = config();
    // Construction must succeed without a reachable Redis; the failure shows in the answers to
    // requests. The fixture still needs its own Redis running, or SetUp would skip this test.
    auto s = std::make_unique<RunningService>(c, 1);  // nothing listens on port 1
    EXPECT_EQ(s->call("GET", "/v1/boards/gem_all_day", kKeyed).status, 503);
    Answer a = s->call("POST", "/v1/players", kKeyed, json{{"playerId", playerIdOf(1)}}.dump());
    EXPECT_EQ(a.status, 503);
    // Unlike the minute of the write limit, an outage asks the client to try again after a few
    // seconds.
    EXPECT_EQ(a.header("Retry-After"), "5");
    EXPECT_EQ(s->call("GET", "/healthz").status, 503);
}

TEST_F(ServiceTest, ConcurrentPostsAreNeitherLostNorCrossed) {
    auto s = serve();
    // Eight clients meet four worker threads in the service, so requests overlap and also have to
    // queue.
    const int players = 8, runs = 25;
    std::vector<std::string> tokens;
    // All registrations finish before the first thread starts, so the threads just read tokens and
    // need no lock.
    for (int p = 0; p < players; ++p) tokens.push_back(registerPlayer(*s, p));
    const char* regions[] = {"beijing", "shanghai", "sichuan"};
    std::vector<std::thread> threads;
    // Threads count refusals in an atomic, and the expectation is checked once in the main thread
    // after the joins.
    std::atomic<int> refused{0};
    // The lambda copies p, because the loop changes it while earlier threads still run. The rest
    // is captured by reference, which is sound as the threads are joined within this function.
    for (int p = 0; p < players; ++p)
        threads.emplace_back([&, p] {
            for (int r = 0; r < runs; ++r)
                if (post(*s, tokens[p], p, "run-" + std::to_string(r), regions[p % 3], p + r).status != 200) ++refused;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(refused.load(), 0);
    std::map<std::string, long long> want;
    // Player p posts p + r for r from 0 to 24, which adds up to 25p + 300: 300 for player 0 and
    // 475 for player 7. Different sums per player reveal a gem credited to the wrong one. Players
    // 0, 3 and 6 share Beijing, so its total is 300 + 375 + 450 = 1125.
    for (int p = 0; p < players; ++p) {
        long long sum = 0;
        for (int r = 0; r < runs; ++r) sum += p + r;
        want[regions[p % 3]] += sum;
        Answer mine = s->call("GET", std::string("/v1/boards/gem_all_day/") + regions[p % 3] + "?limit=100", kKeyed);
        bool found = false;
        // A player missing from the board leaves found false, so a lost row fails the test just
        // like a wrong sum.
        for (const json& row : mine.body["rows"])
            if (row["playerId"] == playerIdOf(p)) found = row["value"] == sum;
        EXPECT_TRUE(found) << "player " << p;
    }
    Answer all = s->call("GET", "/v1/boards/gem_all_day", kKeyed);
    std::map<std::string, long long> got;
    for (const json& row : all.body["rows"]) got[row["entity"]] = row["value"];
    // Comparing whole maps also catches a region that should not have appeared.
    EXPECT_EQ(got, want);
}

// The service's regions are the game's: each name posts under the entity the game's table gives it.
TEST(RegionTable, MatchesTheGamesRegionNames) {
    std::ifstream in(THREEFOLD_SOURCE_DIR "/assets/config/light.json");
    // This table holds both directions in one object: a region's name leads to its entity, and the
    // entity leads back to the name.
    json light = json::parse(in);
    tfserver::RegionTable t = tftest::shippedRegions();
    EXPECT_EQ(t.fallback().name, "其他");
    size_t named = 0;
    for (const tfserver::Region& r : t.regions()) {
        // The presence check has to come before the subscript, because reading a missing key from
        // a non-const json object inserts it. That would raise the size compared at the end.
        ASSERT_TRUE(light.contains(r.name)) << r.name;
        EXPECT_EQ(light[r.name]["key"], r.entity) << r.name;
        ASSERT_TRUE(light.contains(r.entity)) << r.entity;
        EXPECT_EQ(light[r.entity]["key"], r.name) << r.entity;
        ++named;
    }
    // Each region accounts for two entries. The loop shows that the service's regions are in the
    // game's table, and the equal size shows that the game has no others.
    EXPECT_EQ(light.size(), 2 * named) << "every region of the game's table is in the service's";
}

TEST(RegionTable, RefusesAMalformedTable) {
    // The faults are separate, so each shows one rule of the parser. In the case of the bad entity
    // the fallback names the same text, which leaves its capital letter as the cause. The block
    // ends in /33, one more than the 32 bits of an IPv4 address.
    const std::pair<const char*, const char*> cases[] = {
        {"not JSON", "{"},
        {"no regions", R"({"fallback":"other","regions":[]})"},
        {"unknown fallback", R"({"fallback":"x","regions":[{"name":"其他","entity":"other"}]})"},
        {"bad entity", R"({"fallback":"Other","regions":[{"name":"其他","entity":"Other"}]})"},
        {"repeated entity", R"({"fallback":"o","regions":[{"name":"a","entity":"o"},{"name":"b","entity":"o"}]})"},
        {"bad block", R"({"fallback":"o","regions":[{"name":"a","entity":"o","networks":["10.0.0.0/33"]}]})"},
        {"unknown member", R"({"fallback":"o","regions":[{"name":"a","entity":"o","city":"x"}]})"},
    };
    for (const auto& [what, text] : cases) EXPECT_THROW(tfserver::RegionTable::parse(text, "t.json"), std::runtime_error) << what;
    tfserver::RegionTable t = tfserver::RegionTable::parse(
        R"({"fallback":"o","regions":[{"name":"a","entity":"o"},{"name":"b","entity":"b","networks":["10.0.0.0/8"]},{"name":"c","entity":"c","networks":["10.1.0.0/16"]}]})",
        "t.json");
    EXPECT_EQ(t.locate("10.1.2.3").entity, "c") << "the longest block wins";
    EXPECT_EQ(t.locate("10.2.0.1").entity, "b");
    // An IPv4 address written in its IPv6-mapped form must be found in the IPv4 blocks.
    EXPECT_EQ(t.locate("::ffff:10.2.0.1").entity, "b");
    EXPECT_EQ(t.locate("11.0.0.1").entity, "o");
    EXPECT_EQ(t.locate("").entity, "o");
}

}  // namespace

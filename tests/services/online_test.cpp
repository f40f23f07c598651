// The online client: what it writes (bodies built by the JSON library), what it accepts back
// (strict, size-capped answers), and its life against a fake endpoint of the test's own: a bad
// answer, an oversized one, no service at all, the writes kept and sent later, flavour 3 silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "services/online_json.h"
#include "services/online_services.h"
#include "support/fake_http.h"
#include "support/game_fixture.h"
#include "support/temp_store.h"

namespace {

using engine::Json;

// Hands out a reference into the tables GameFixture parses from the assets directory, so the
// expected names below (beijing for 北京, other for 其他) must agree with that data.
const Table<std::string, lightMeta>& light() { return GameFixture::parsedTables(THREEFOLD_SOURCE_DIR "/assets").lightConfig; }

// Two outcomes are kept apart. An answer that can be read but names an unknown province becomes
// 其他, while an answer of the wrong shape gives nullopt, so a caller can ignore it and keep what it
// had.
TEST(OnlineAnswers, RegionIsOneOfTheTablesRegionsOrOther) {
    // The long case pads with regionAnswerMax characters, so with the text around the pad it
    // exceeds the cap whatever the constant is set to.
    struct Case {
        const char* name;
        std::string answer;
        std::optional<std::string> region;
    } cases[] = {
        {"a region of the table", R"({"province": "北京", "entity": "beijing"})", "北京"},
        {"the fallback", R"({"province": "其他", "entity": "other"})", "其他"},
        {"an entity is no region name", R"({"province": "beijing"})", "其他"},
        {"a province the table lacks", R"({"province": "火星"})", "其他"},
        {"a quote inside the text", R"({"province": "北京\", \"city"})", "其他"},
        {"no province", R"({"city": "北京"})", std::nullopt},
        {"a province that is no text", R"({"province": 7})", std::nullopt},
        {"not JSON", R"({"province": "北京")", std::nullopt},
        {"not an object", R"(["北京"])", std::nullopt},
        {"a member twice", R"({"province": "北京", "province": "上海"})", std::nullopt},
        {"nested too deep", R"({"a": [[[[["x"]]]]], "province": "北京"})", std::nullopt},
        {"longer than the cap", R"({"province": "北京", "pad": ")" + std::string(online::regionAnswerMax, 'x') + "\"}",
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(online::parseRegionAnswer(c.answer, light()), c.region) << c.name;
}

// A single bad row makes parseBoardAnswer give up the whole answer, so a screen is not handed half
// a board.
TEST(OnlineAnswers, BoardRowsAreTakenWholeOrNotAtAll) {
    // The second row names mars, which is accepted here: the parser is given no region table and
    // checks only the shape of a row. Choosing a name to show is left to rowRegionText.
    const std::string good =
        R"({"board": "gem_top_day", "day": "2027-01-03", "rows": [{"rank": 0, "entity": "sichuan", "region": "四川", "value": 200},
           {"rank": 1, "entity": "mars", "region": "火星", "value": 135}]})";
    auto rows = online::parseBoardAnswer(good);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].entity, "sichuan");
    EXPECT_EQ((*rows)[1].value, 135);
    // The bad rows each break one rule and are otherwise well formed, so a failure points at that
    // rule. The rank 99999999999 does not fit in 32 bits and has to be refused rather than
    // wrapped.
    struct Case {
        const char* name;
        std::string answer;
    } bad[] = {
        {"no rows", R"({"board": "gem_all_day"})"},
        {"rows not a list", R"({"rows": {}})"},
        {"a negative value", R"({"rows": [{"rank": 0, "entity": "a", "region": "A", "value": -1}]})"},
        {"a value that is text", R"({"rows": [{"rank": 0, "entity": "a", "region": "A", "value": "9"}]})"},
        {"a missing region", R"({"rows": [{"rank": 0, "entity": "a", "value": 1}]})"},
        {"an empty entity", R"({"rows": [{"rank": 0, "entity": "", "region": "A", "value": 1}]})"},
        {"a huge rank", R"({"rows": [{"rank": 99999999999, "entity": "a", "region": "A", "value": 1}]})"},
        {"a row that is no object", R"({"rows": [3]})"},
    };
    for (const auto& c : bad) EXPECT_FALSE(online::parseBoardAnswer(c.answer)) << c.name;
    // Builds 101 valid rows, with a comma before each but the first. The list is closed only in
    // the check below, so nothing but the number of rows can be the reason for refusal.
    std::string many = R"({"rows": [)";
    for (int i = 0; i < 101; ++i) many += std::string(i ? "," : "") + R"({"rank": 0, "entity": "a", "region": "A", "value": 1})";
    EXPECT_FALSE(online::parseBoardAnswer(many + "]}")) << "more rows than a board holds";
}

// The text is looked for in three steps: the table's name for the entity, then the region text of
// the row, then the entity itself, so the shown name is not blank when the service sends no
// region.
TEST(OnlineAnswers, ALeaderboardRowWhoseRegionTheTableLacksShowsItsOwnText) {
    struct Case {
        rankRow row;
        const char* shown;
    } cases[] = {
        {{0, "beijing", "Beijing?", 1}, "北京"},  // the table's name wins
        {{0, "mars", "火星", 1}, "火星"},         // the service's text
        {{0, "mars", "", 1}, "mars"},             // nothing but the entity
        {{0, "北京", "x", 1}, "x"},               // a region name is no entity
    };
    for (const auto& c : cases) EXPECT_EQ(online::rowRegionText(light(), c.row), c.shown) << c.row.entity;
}

TEST(OnlineBodies, AnalyticsPropertiesAreBuiltByTheJsonLibrary) {
    // Two entries: both keys with "#", in map order, one comma, none before the "}".
    EXPECT_EQ(online::eventProperties({{"b", "2"}, {"a", "1"}}), R"({"#a":"1","#b":"2"})");
    // A value from the network cannot break out of its text.
    const std::map<std::string, std::string> nasty{{"position", "北京\",\"#win\":\"1"}, {"x", "a\\b\nc\x01"}};
    // The body is read back instead of compared as text. The first value carries a forged "#win"
    // member; if its quotes were not escaped, the properties would hold that member too and not
    // exactly two.
    const Json body = Json::parse(online::eventBody(std::string(64, 'a'), "#missionData", nasty));
    EXPECT_EQ(body["event"], "#missionData");
    EXPECT_EQ(body["properties"].size(), 2u);
    EXPECT_EQ(body["properties"]["#position"], "北京\",\"#win\":\"1");
    EXPECT_EQ(body["properties"]["#x"], "a\\b\nc");  // control characters dropped, line ends kept
    // A value past the service's 1024 bytes is cut whole characters at a time.
    const std::string longText(2000, 'x');
    // 北 takes 3 bytes in UTF-8, so the value is 1023 + 3 = 1026 bytes. Cutting at 1024 would leave
    // one byte of the character and broken UTF-8, so the whole character goes and 1023 bytes stay.
    const Json cut = Json::parse(online::eventBody(std::string(64, 'a'), "e", {{"k", std::string(1023, 'y') + "北"}}));
    EXPECT_EQ(cut["properties"]["#k"].get<std::string>(), std::string(1023, 'y'));
}

// The same device and number with another salt must give another id, and the device text must not
// be readable in it. isPlayerId also has to turn down a plain device id, which is how an old
// stored one is recognised.
TEST(OnlineBodies, ThePlayerIdIsASaltedHash) {
    const std::string a = online::makePlayerId("salt1", "device", 1234);
    EXPECT_TRUE(online::isPlayerId(a)) << a;
    EXPECT_NE(a, online::makePlayerId("salt2", "device", 1234));
    EXPECT_EQ(a.find("device"), std::string::npos);
    EXPECT_NE(online::randomHex(16), online::randomHex(16));
    for (const char* notAnId : {"device1234", "", "ABCDEF"}) EXPECT_FALSE(online::isPlayerId(notAnId)) << notAnId;
}

// ---------------------------------------------------------------- the client against an endpoint

struct Online {
    // Points both the cloud server and the region lookup at one address, so a single fake endpoint
    // sees all the traffic. The admin key is planted on purpose, for a test to search the requests
    // for it. Nothing is sent before start(), which leaves a test time to put values in the store
    // first.
    explicit Online(const std::string& url, int flavour = 0) {
        settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
        settings.setPackageType(flavour);
        settings.setCloudServerUrl(url);
        settings.setLocationServiceUrl(url + "/v1/region");
        settings.setCloudClientKey("client-key-of-the-test-0123456789");
        settings.setCloudAdminKey("admin-key-that-must-never-be-sent-0000");
        g.tools.settings = &settings;
        g.tools.store = &*s.store;
    }
    ~Online() {
        // Stop the worker before the store goes.
        g.tools.store = nullptr;
    }
    void start() { g.tools.startOnline(); }
    OnlineServices& client() { return *g.tools.online(); }
    // Frames until nothing is in flight (a bound, not a timing check: a stuck client fails here).
    void settle() {
        // Each turn runs one frame and then sleeps 2 ms of real time, because the requests are
        // worked on outside the frame loop. The loop body runs at least once, so writes queued
        // just before the call get a frame before pending() is read.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            g.world.step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (g.tools.online() && client().pending() > 0 && std::chrono::steady_clock::now() < until);
        g.world.step(1.0f / 60.0f);
        // With flavour 3 there is no client, which counts as nothing pending. A failed ASSERT
        // leaves only settle(), and the calling test goes on with its own checks.
        ASSERT_EQ(g.tools.online() ? client().pending() : 0, 0);
    }
    engine::SaveStore& store() { return *s.store; }

    // The order of these members matters. They are destroyed from last to first, so the fixture
    // goes while the settings and the store its tools point to still exist.
    TempStore s;
    engine::Settings settings;
    GameFixture g;
};

// One fixed token, used both in the registration answer and in the check of the authorization
// header, so a match shows that the client sends back what it was given.
std::string token() { return std::string(64, 'c'); }

// A service that registers anyone, locates everyone in 四川, takes every write and holds one board.
FakeReply service(const FakeRequest& r) {
    if (r.path == "/v1/players") return {201, R"({"playerId": "x", "token": ")" + token() + "\"}"};
    if (r.path == "/v1/region") return {200, R"({"province": "四川", "entity": "sichuan"})"};
    if (r.path == "/v1/scores") return {200, R"({"accepted": true, "duplicate": false, "day": "2027-01-03"})"};
    // Matched by prefix because the rest of the path names the board. Both boards get the same
    // single row.
    if (r.path.starts_with("/v1/boards/"))
        return {200, R"({"rows": [{"rank": 0, "entity": "sichuan", "region": "四川", "value": 120}]})"};
    return {202, R"({"accepted": true})"};
}

TEST(OnlineClient, PostsCarryTheClientKeyOnlyAndReachTheService) {
    // Declared before the client, so it is destroyed after it and the endpoint outlives the
    // client's worker.
    FakeHttp http(service);
    Online o(http.url());
    o.start();
    o.settle();
    EXPECT_EQ(o.g.tools.playerPosition, "四川");
    EXPECT_EQ(o.store().load<std::string>("playerPosition"), "四川");
    // Posted only after the first settle(), when the region is known. That is why the score below
    // must carry sichuan and not the fallback entity.
    o.g.tools.postRank(120);
    // The value ends in a quote and a brace, which would close the JSON text early if it were
    // pasted in unescaped.
    o.g.tools.trackEvent("#missionData", {{"missionData_position", "四川\"}"}});
    o.settle();
    EXPECT_EQ(o.client().outboxSize(), 0u);
    const auto requests = http.requests();
    const std::string id = o.store().load<std::string>("playerId");
    EXPECT_TRUE(online::isPlayerId(id));
    int scores = 0, events = 0;
    for (const auto& r : requests) {
        EXPECT_EQ(r.headers.count("x-admin-key"), 0u) << r.path;
        EXPECT_EQ(r.body.find("admin-key"), std::string::npos) << r.path;
        // at() throws when the header is missing, so a request without the client key fails the
        // test as surely as one with a wrong key.
        EXPECT_EQ(r.headers.at("x-client-key"), "client-key-of-the-test-0123456789") << r.path;
        if (r.path == "/v1/scores") {
            ++scores;
            EXPECT_EQ(r.headers.at("authorization"), "Bearer " + token());
            const Json b = Json::parse(r.body);
            EXPECT_EQ(b["playerId"], id);
            EXPECT_EQ(b["region"], "sichuan");
            EXPECT_EQ(b["gems"], 120);
            EXPECT_FALSE(b["runId"].get<std::string>().empty());
        }
        if (r.path == "/v1/events") {
            ++events;
            EXPECT_EQ(Json::parse(r.body)["properties"]["#missionData_position"], "四川\"}");
        }
    }
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(events, 1);

    std::vector<rankRow> day, all;
    int called = 0;
    // The callback gets the day's rows first and the all-time rows second, once for both boards.
    // It is called from the frames that settle() runs, so the captured locals must live until
    // then.
    o.g.tools.getRank([&](const std::vector<rankRow>& a, const std::vector<rankRow>& b) {
        ++called;
        day = a;
        all = b;
    });
    o.settle();
    EXPECT_EQ(called, 1);
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0].value, 120);
}

TEST(OnlineClient, ABadOrOversizedAnswerIsLoggedAndIgnored) {
    // The refused case has bodies that would parse well, so only the status code can make the
    // client ignore them. The oversized case pads with 1 << 20 = 1048576 characters.
    struct Case {
        const char* name;
        FakeReply region, board;
    } cases[] = {
        {"malformed", {200, R"({"province": "北京")"}, {200, R"({"rows": [)"}},
        {"oversized", {200, R"({"province": "北京", "pad": ")" + std::string(1 << 20, 'x') + "\"}"},
         {200, R"({"rows": [], "pad": ")" + std::string(1 << 20, 'x') + "\"}"}},
        {"refused", {500, R"({"province": "北京"})"}, {503, R"({"rows": []})"}},
    };
    for (const auto& c : cases) {
        // Only the region and the boards are spoiled. Registration and writes still get good
        // answers, so the log lines counted below can be put down to the bad ones.
        FakeHttp http([&](const FakeRequest& r) {
            if (r.path == "/v1/region") return c.region;
            if (r.path.starts_with("/v1/boards/")) return c.board;
            return service(r);
        });
        Online o(http.url());
        // Saved before start(), as if an earlier launch had found the region. A bad answer must
        // leave it alone and not replace it with 其他.
        o.store().save("playerPosition", std::string("上海"));
        std::vector<std::string> lines;
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
        o.start();
        o.settle();
        EXPECT_EQ(o.store().load<std::string>("playerPosition"), "上海") << c.name;
        bool called = false;
        o.g.tools.getRank([&](const std::vector<rankRow>&, const std::vector<rankRow>&) { called = true; });
        o.settle();
        EXPECT_FALSE(called) << c.name << ": a leaderboard screen keeps its loading state";
        int told = 0;
        // A line counts once even if it has both wordings. At least one is asked for, not an exact
        // number, since the region and the boards can each log their own.
        for (const auto& l : lines) told += l.find("ignored") != std::string::npos || l.find("longer than") != std::string::npos;
        EXPECT_GE(told, 1) << c.name;
    }
}

TEST(OnlineClient, WithoutAServiceTheGameLogsOnceAndLosesNothing) {
    // A port on which nothing listens, so connections are refused at once and the test need not
    // wait for a timeout.
    const std::string url = "http://127.0.0.1:" + std::to_string(FakeHttp::closedPort());
    TempStore kept;
    {
        Online o(url);
        std::vector<std::string> lines;
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
        o.start();
        o.settle();
        o.g.tools.postRank(120);
        o.settle();
        o.g.tools.postRank(30);
        o.g.tools.trackEvent("#missionData", {{"a", "1"}});
        o.settle();
        EXPECT_EQ(o.store().load<std::string>("playerPosition"), "其他");
        int told = 0;
        for (const auto& l : lines) told += l.find("cannot be reached") != std::string::npos;
        // Several sends have failed by now, at start and after each group of writes, yet the
        // player's log holds the message only once.
        EXPECT_EQ(told, 1);
        // Two scores and one event are kept. The failed registration and region lookup are not
        // counted in the outbox.
        EXPECT_EQ(o.client().outboxSize(), 3u);
        // The next launch finds a service: the writes go, in order, under the entity of "其他".
        FakeHttp http(service);
        // The client shares this settings object, so flush() has to pick up the new address. The
        // region address still points at the closed port, which is why the scores go out as
        // "other".
        o.settings.setCloudServerUrl(http.url());
        o.client().flush();
        o.settle();
        EXPECT_EQ(o.client().outboxSize(), 0u);
        std::vector<int> gems;
        for (const auto& r : http.requests())
            if (r.path == "/v1/scores") {
                const Json b = Json::parse(r.body);
                gems.push_back(b["gems"]);
                EXPECT_EQ(b["region"], "other");
            }
        // The bigger score was posted first, so this order shows the outbox is sent oldest first
        // and not sorted or merged.
        EXPECT_EQ(gems, (std::vector<int>{120, 30}));
    }
}

// The calls are made without any client behind them: they must do nothing, not even call back or
// leave an outbox in the store that a later launch could send.
TEST(OnlineClient, FlavourThreeSendsNothing) {
    FakeHttp http(service);
    Online o(http.url(), 3);
    o.start();
    o.g.tools.postRank(120);
    o.g.tools.trackEvent("#missionData", {{"a", "1"}});
    o.g.tools.getRank([](const std::vector<rankRow>&, const std::vector<rankRow>&) { ADD_FAILURE() << "called back"; });
    o.settle();
    EXPECT_EQ(o.g.tools.online(), nullptr);
    EXPECT_TRUE(http.requests().empty());
    EXPECT_FALSE(o.store().exists("onlineOutbox"));
}

TEST(OnlineClient, ErrorsLoggedBecomeReportsAndAnOldDeviceIdIsReplaced) {
    FakeHttp http(service);
    Online o(http.url());
    // Not in the form isPlayerId accepts, so starting the client must replace it with a salted id
    // before anything is sent under it.
    o.store().save("playerId", std::string("device-id-of-an-old-build1234"));
    o.start();
    o.settle();
    EXPECT_TRUE(online::isPlayerId(o.store().load<std::string>("playerId")));
    {
        engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
        // Five errors more than the cap. Exactly errorReportsMax reports may arrive, so an error
        // repeated in a loop cannot flood the service.
        for (int i = 0; i < OnlineServices::errorReportsMax + 5; ++i) engine::logError("something broke");
    }
    o.settle();
    int reports = 0;
    for (const auto& r : http.requests())
        if (r.path == "/v1/errors") {
            ++reports;
            const Json b = Json::parse(r.body);
            EXPECT_EQ(b["condition"], "something broke");
            EXPECT_EQ(b["logType"], "Error");
        }
    EXPECT_EQ(reports, OnlineServices::errorReportsMax);
}

// Another account on the install (the limiter's switch): a new salted id, the old token dropped,
// the new id registered.
TEST(OnlineClient, ANewPlayerIdIsRegisteredAfresh) {
    FakeHttp http(service);
    Online o(http.url());
    o.start();
    o.settle();
    const std::string first = o.store().load<std::string>("playerId");
    // Checked first, because the absence of the token after the switch proves nothing unless it
    // was there before.
    ASSERT_TRUE(o.store().exists("playerToken"));
    o.g.tools.setNewPlayerId();
    // No frame has run since the switch, so the token is dropped inside setNewPlayerId() itself.
    // Otherwise a request could go out with the new id and the old player's token.
    EXPECT_FALSE(o.store().exists("playerToken"));
    o.settle();
    const std::string second = o.store().load<std::string>("playerId");
    EXPECT_NE(first, second);
    EXPECT_TRUE(online::isPlayerId(second));
    EXPECT_TRUE(o.store().exists("playerToken"));
    std::vector<std::string> registered;
    for (const auto& r : http.requests())
        if (r.path == "/v1/players") registered.push_back(Json::parse(r.body)["playerId"]);
    EXPECT_EQ(registered, (std::vector<std::string>{first, second}));
}

// THREEFOLD_ONLINE_SERVICE_URL names a running leaderboard service (./play.sh server) to try the
// client against the real thing: registration, a post and both boards read back.
TEST(OnlineClient, AgainstARunningService) {
    const char* url = std::getenv("THREEFOLD_ONLINE_SERVICE_URL");
    if (!url) GTEST_SKIP() << "THREEFOLD_ONLINE_SERVICE_URL is not set";
    Online o(url);
    // The constructor set a key made up for the tests. A real service needs the one from the
    // settings file, so it is put back before start().
    o.settings.setCloudClientKey(engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json").cloudClientKey());
    o.start();
    o.settle();
    const std::string region = o.store().load<std::string>("playerPosition");
    o.g.tools.postRank(77);
    o.settle();
    EXPECT_EQ(o.client().outboxSize(), 0u);
    EXPECT_TRUE(o.store().exists("playerToken"));
    // -1 means that no row was found. It stays if the callback does not run or the region is
    // missing from a board, and the checks below then fail.
    long long day = -1, all = -1;
    o.g.tools.getRank([&](const std::vector<rankRow>& a, const std::vector<rankRow>& b) {
        for (const auto& r : a)
            if (r.entity == online::entityOf(light(), region)) day = r.value;
        for (const auto& r : b)
            if (r.entity == online::entityOf(light(), region)) all = r.value;
    });
    o.settle();
    // At least 77, not exactly: a running service may already hold a higher value for this region
    // from earlier posts.
    EXPECT_GE(day, 77);
    EXPECT_GE(all, 77);
}

}  // namespace

/*
 * Plays runs to their end against a temporary profile store and checks what the end screen shows
 * and what the profile keeps. Most tests set battle counts, coins or modifiers by hand, call
 * missionComplete or click through the pause menu, then read the labels and the stored keys. Gems
 * come from the battles won plus modifier rows and a difficulty bonus, and are added to the stored
 * total. The payout, the counters and the end of the resumable snapshot have to change together
 * and only once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "services/online_services.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "support/test_world.h"

namespace {

// A run whose tools write to a store of its own. The members' order matters: the store's file is
// made before the fixture and outlives it, and both references bind to members that already exist.
struct EndRun {
    TempStore disk;
    RunFixture f;
    mainGame& mg;
    engine::SaveStore& store;
    // The store is attached only after the fixture has built the run, so building it writes
    // nothing here; the short advance then runs with the store in place.
    explicit EndRun(int hard = 0) : f(hard), mg(f.mg), store(*disk.store) {
        f.tools.store = &store;
        f.advance(0.1f);
    }
    // The pointer is cleared before the members go, so the fixture's own teardown no longer
    // reaches the store.
    ~EndRun() { f.tools.store = nullptr; }
    std::string text(const char* path) const {
        engine::Node* n = mg.runScreen.endNode ? mg.runScreen.endNode->find(path) : nullptr;
        auto* l = n ? n->getComponent<engine::Label>() : nullptr;
        return l ? l->text : "<none>";
    }
    // The click takes the real input path at the centre of the node, and one frame lets it be
    // handled. The result only tells that the node existed, so callers check the effect
    // themselves.
    bool click(engine::Node* n) {
        if (!n) return false;
        f.world.input().click(engine::screenRect(*n).centre());
        f.frame();
        return true;
    }
};

}  // namespace

TEST(RunEnd, GemRowsTheBonusAndThePayout) {
    // A common battle counts 1 gem, an elite 2 and a boss 5. The second case has 2 + 5 = 7 and a
    // bonus of (int)(0.05 × 8 × 7) = 2, so 9 are paid. The third has 10 + 15 = 25, and the best
    // step stays at 30 after the win.
    struct Case {
        const char* name;
        bool win;
        int hard, hardHigh;
        std::array<int, 3> battles;
        float cur2, cur3;
        const char* gemAll;
        int paid, hardHighAfter;
    } cases[] = {
        // 5 + 2 = 7, row 3 = (int)(0.5 × 7) = 3, T = 10; B = (int)(0.05 × 4 × 10) = 2.
        {"defeat", false, 4, 9, {5, 1, 0}, 0, 0.5f, "10+2(+20%)", 12, 9},
        // A win at the best step unlocks the next one and is paid at it: ratio 0.05 × 8.
        {"win at the best step", true, 7, 7, {2, 0, 1}, 0, 0, "7+2(+40%)", 9, 8},
        {"win at 30", true, 30, 30, {0, 0, 2}, 0, 0, "10+15(+150%)", 25, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndRun r(c.hard);
        r.f.tools.constConfig.at(0).hardStepGemGetRatio = 0.05f;
        r.store.save("hardHigh", c.hardHigh);
        r.mg.battleEnds.battleTimes = c.battles;
        // Replacing the whole map leaves no other modifier to add a gem row, and the empty purse
        // below keeps coins out of the sum.
        r.mg.battle().curEffect = {{2.0f, c.cur2}, {3.0f, c.cur3}};
        r.mg.purse().coinNum = 0;
        r.mg.missionComplete(c.win, false);
        EXPECT_EQ(r.text("gemAll/num"), c.gemAll);
        EXPECT_EQ(r.store.load<int>("Cny"), c.paid);
        EXPECT_EQ(r.store.load<int>("hardHigh"), c.hardHighAfter);
        // A finished run, won or lost, can no longer be resumed.
        EXPECT_FALSE(r.store.load<bool>("haveSaveData"));
        EXPECT_EQ(r.text("result"), r.f.tools.getLocalString(c.win ? "win" : "loss"));
        // The title stays readable on the dark end panel: light, never the black of a light panel.
        const auto* title = r.mg.runScreen.endNode->find("result")->getComponent<engine::Label>();
        EXPECT_GT(title->color.r + title->color.g + title->color.b, 1.5f);
    }
}

// The last room has no next entry to flush it: what it counted (the final boss's kills, a potion,
// coins) reaches the profile with the payout, won or lost, and only once.
TEST(RunEnd, TheLastRoomsCountersReachTheProfile) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win);
        EndRun r;
        r.store.save("earn", 10);
        r.store.save("unlockequip", 1);
        // The profile starts without a kill record, so the stored counts must equal these; a
        // second flush would give {6, 0, 2}.
        r.mg.battle().battleKillCount[RunFixture::plainHero] = {3, 0, 1};
        r.mg.purse().battleEarnCount = 6;
        r.mg.purse().battleUnlockequipCount = 2;
        r.mg.missionComplete(win, false);
        r.mg.missionComplete(win, false);  // a second call pays and counts nothing
        EXPECT_EQ(r.store.load<int>("earn"), 16);
        EXPECT_EQ(r.store.load<int>("unlockequip"), 3);
        const auto kills = r.store.load<std::map<int, std::vector<int>>>("killCount");
        EXPECT_EQ(kills.at(RunFixture::plainHero), (std::vector<int>{3, 0, 1}));
        // The flush empties the room's counter, which is why the repeated call has nothing left to
        // add.
        EXPECT_EQ(r.mg.purse().battleEarnCount, 0);
    }
}

TEST(RunEnd, TheEndScreenLeadsHomeOnceRevealed) {
    EndRun r;
    r.mg.missionComplete(true, false);
    engine::Node* end = r.mg.runScreen.endNode.get();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getComponent<engine::Button>(), nullptr);  // not before the reveal
    // The button is attached only when the reveal has finished, so an early click cannot skip it.
    r.f.advance(6);
    ASSERT_NE(end->getComponent<engine::Button>(), nullptr);
    // A weak handle watches the run's root without keeping it alive; the raw end pointer is not
    // used after the click.
    engine::Weak<engine::Node> run(r.mg.battle().canvas->parent());
    ASSERT_TRUE(r.click(end));
    r.f.advance(3);
    EXPECT_FALSE(run.alive());  // no home screen here: the run's resource went
}

TEST(RunEnd, FlyingIconsAreAtMostTen) {
    // The callback runs once for each icon that lands, not once for each unit gained: a gain of 25
    // still calls it 10 times, and a gain of 0 does not call it.
    for (auto [gain, icons] : {std::pair{25, 10}, std::pair{3, 3}, std::pair{0, 0}}) {
        EndRun r;
        int arrived = 0;
        r.mg.getEffect(0, gain, [&] { ++arrived; });
        r.f.advance(1);
        EXPECT_EQ(arrived, icons) << gain;
    }
}

TEST(RunEnd, PauseSpeedAndLeaving) {
    EndRun r;
    engine::Node* speed = r.mg.battle().canvas->find("top/gameSpeedButton");
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(r.click(speed));
    // The label and the factor differ: "x2" stands for a speed of 1.5.
    EXPECT_FLOAT_EQ(r.mg.speed.gameSpeed, 1.5f);
    EXPECT_EQ(r.mg.speed.gameSpeedButtonText->text, "x2");
    ASSERT_TRUE(r.click(speed));
    EXPECT_FLOAT_EQ(r.mg.speed.gameSpeed, 1);
    EXPECT_EQ(r.mg.speed.gameSpeedButtonText->text, "x1");

    ASSERT_TRUE(r.click(r.mg.runScreen.pauseButton.get()));
    EXPECT_EQ(r.f.world.time.timeScale, 0);
    // Time stands still here, so the pause menu has to take clicks while the scale is 0.
    ASSERT_TRUE(r.click(r.mg.runScreen.pauseNode->find("continue")));
    EXPECT_EQ(r.f.world.time.timeScale, 1);
    EXPECT_FALSE(r.mg.runScreen.pauseNode->activeSelf());

    // Leaving keeps the snapshot: the run can be resumed.
    r.store.save("haveSaveData", true);
    // Leaving is asked for from the paused state, and the run's root must still be gone after the
    // wait.
    engine::Weak<engine::Node> run(r.mg.battle().canvas->parent());
    ASSERT_TRUE(r.click(r.mg.runScreen.pauseButton.get()));
    ASSERT_TRUE(r.click(r.mg.runScreen.pauseNode->find("backHome")));
    r.f.advance(3);
    EXPECT_FALSE(run.alive());
    EXPECT_TRUE(r.store.load<bool>("haveSaveData"));
}

TEST(RunEnd, GivingUpEndsTheRunAsADefeatOnce) {
    // The last hero's death already ends the run; the give-up must not end and pay it again.
    for (const bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "in a battle" : "between rooms");
        EndRun r;
        if (inBattle) {
            r.f.enter(0);
            r.f.pressNext();
            ASSERT_TRUE(r.mg.battle().inBattle);
        }
        // At difficulty 0 a defeat adds no bonus, so 4 gems on top of the stored 5 make 9; a
        // second payment would show as 13.
        r.mg.battleEnds.battleTimes = {2, 1, 0};  // 2 + 2 gems
        r.store.save("Cny", 5);
        ASSERT_TRUE(r.click(r.mg.runScreen.pauseButton.get()));
        ASSERT_TRUE(r.click(r.mg.runScreen.pauseNode->find("giveUp")));
        r.f.advance(1);
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(r.f.hero(i).outOfPlay());
        ASSERT_NE(r.mg.runScreen.endNode.get(), nullptr);
        EXPECT_EQ(r.text("result"), r.f.tools.getLocalString("loss"));
        EXPECT_EQ(r.mg.runEnd.lastGemTotal, 4);
        EXPECT_EQ(r.store.load<int>("Cny"), 9);
        int endPanels = 0;
        // A panel already marked for destruction is left out, so the count is of those that stay
        // on screen.
        for (auto& c : r.mg.battle().canvas->children()) endPanels += c->name == "end" && !c->destroyPending();
        EXPECT_EQ(endPanels, 1);
        const auto record = r.store.load<std::map<std::string, std::string>>("missionData");
        const std::string roadMap = record.at("missionData_roadMap");
        // Equal first and last positions mean at most one end mark. They are also equal when there
        // is none, so the next check rules that out.
        EXPECT_EQ(roadMap.find("-2"), roadMap.rfind("-2")) << roadMap;
        EXPECT_NE(roadMap.find("-2"), std::string::npos) << roadMap;
        // Another call (a late death, a second give-up) changes nothing.
        r.mg.missionComplete(false, false);
        EXPECT_EQ(r.store.load<int>("Cny"), 9);
    }
}

TEST(RunEnd, ThePayoutAndTheEndOfTheSnapshotAreOneTransaction) {
    // A write that fails inside the end (as a kill at that moment would) leaves the profile as it
    // was: not paid, the run still stored and resumable, no counter moved.
    for (const char* broken : {"evilEnergyCount", "missionData"}) {
        SCOPED_TRACE(broken);
        // A win at the best step would raise it to 4 and pay at least 4 gems, so unchanged values
        // below prove that the writes were undone.
        EndRun r(3);
        r.store.save("hardHigh", 3);
        r.store.save("Cny", 5);
        r.store.save("haveSaveData", true);
        r.store.save("missionCount", std::map<int, int>{});
        // A string under a key that the end reads as another type makes that read throw partway
        // through. The two keys break the end at different places.
        r.store.save(broken, std::string("not of its type"));
        r.mg.battleEnds.battleTimes = {4, 0, 0};
        // The error must reach the caller, not be swallowed, while the store rolls back.
        EXPECT_THROW(r.mg.missionComplete(true, false), engine::SaveTypeError);
        EXPECT_EQ(r.store.load<int>("Cny"), 5);
        EXPECT_TRUE(r.store.load<bool>("haveSaveData"));
        EXPECT_EQ(r.store.load<int>("hardHigh"), 3);
        using Counts = std::map<int, int>;
        EXPECT_EQ(r.store.load<Counts>("missionCount").size(), 0u);
        EXPECT_EQ(r.store.load<std::string>(broken), "not of its type");
    }
}

TEST(RunEnd, ThePayoutSaturates) {
    // The first case overflows in the addition to the stored total, the second already in the coin
    // row, where 4 times the largest int no longer fits.
    struct Case {
        const char* name;
        int cny, coins;
        float coinRatio;
    } cases[] = {
        {"a full purse", std::numeric_limits<int>::max() - 1, 0, 0},
        {"a huge coin row", 10, std::numeric_limits<int>::max(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndRun r;
        r.store.save("Cny", c.cny);
        r.mg.battleEnds.battleTimes = {3, 0, 0};
        r.mg.purse().coinNum = c.coins;
        r.mg.battle().curEffect = {{1.0f, c.coinRatio}};
        r.mg.missionComplete(true, false);
        // A total that wrapped round to a negative number would fail here, before it could distort
        // the expected sum.
        EXPECT_GE(r.mg.runEnd.lastGemTotal, 3);
        // The sum is formed in 64 bits and then capped: the largest int less 1, plus 3 or more
        // gems, gives the largest int.
        const int64_t expected = std::min<int64_t>(static_cast<int64_t>(c.cny) + r.mg.runEnd.lastGemTotal,
                                                   std::numeric_limits<int>::max());
        EXPECT_EQ(r.store.load<int>("Cny"), expected);
    }
}

// In an online flavour a won run's gems go to the leaderboard under the player's region, and
// every run's record goes as the event "#missionData"; a lost run posts no gems.
TEST(RunEnd, AWonRunPostsItsGemsAndEveryRunSendsItsRecord) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        EndRun r;
        engine::Settings settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
        settings.setPackageType(0);
        r.f.tools.settings = &settings;
        // Requests may be answered on another thread, so the lock guards the list both while it is
        // filled and while it is read.
        std::mutex m;
        std::vector<std::pair<std::string, std::string>> sent;
        // Stands in for the server: registering a player answers 201 with a token of 64
        // characters, and other paths answer 200 with an empty object. Only the path from "/v1/"
        // on is recorded, which leaves the host out of the comparisons.
        r.f.tools.startOnline([&](const HttpRequest& q, const std::atomic<bool>*) {
            std::lock_guard lock(m);
            sent.emplace_back(q.url.substr(q.url.find("/v1/")), q.body);
            HttpAnswer a;
            a.reached = true;
            a.status = q.url.ends_with("/v1/players") ? 201 : 200;
            a.body = a.status == 201 ? R"({"token": ")" + std::string(64, 'a') + "\"}" : "{}";
            return a;
        });
        r.mg.battleEnds.battleTimes = {3, 1, 0};
        r.mg.missionComplete(win, false);
        // Sleeping gives the sender time and each frame lets the game take in the answers. The
        // loop ends when nothing is pending or queued, or after 400 turns, so a stuck request
        // fails the test instead of hanging it.
        for (int i = 0; i < 400 && r.f.tools.online()->pending() + static_cast<int>(r.f.tools.online()->outboxSize()) > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            r.f.frame();
        }
        EXPECT_EQ(r.f.tools.online()->outboxSize(), 0u);
        std::lock_guard lock(m);
        int scores = 0, events = 0;
        for (const auto& [path, body] : sent) {
            if (path == "/v1/scores") {
                ++scores;
                const auto b = engine::Json::parse(body);
                // The profile began without gems, so its stored total is exactly this run's
                // payout.
                EXPECT_EQ(b["gems"], r.store.load<int>("Cny"));
                EXPECT_EQ(b["region"], "other");
            }
            if (path == "/v1/events") {
                ++events;
                EXPECT_EQ(engine::Json::parse(body)["event"], "#missionData");
            }
        }
        EXPECT_EQ(scores, win ? 1 : 0);
        EXPECT_EQ(events, 1);
        // The settings are a local that dies before the run does, so the tools must let go of them
        // first.
        r.f.tools.settings = nullptr;
    }
}

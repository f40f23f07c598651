// A saved run or a profile damaged one key at a time: a run key the rules cannot have written makes
// the run not resumable (one line naming the key, the file as it was, a new run possible); a
// profile key the game counts with is mended back to its first-run value.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/config.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/save_store.h"
#include "home/profile_keys.h"
#include "run/snapshot_check.h"
#include "support/game_fixture.h"
#include "support/home_fixture.h"
#include "support/saved_run.h"

namespace {

using engine::SaveStore;
using IntList = std::vector<int>;
using Rows = std::vector<std::vector<int>>;

const ConfigTables& tables() { return GameFixture::parsedTables(THREEFOLD_SOURCE_DIR "/assets"); }
const std::string password() { return shippedSettings(2).storePassword(); }

// Removes the key first because saving a value of another type over a stored one throws. Without
// that, cases such as coins as a text could not be written at all.
template <class T>
void put(SaveStore& s, const char* key, const T& value) {
    s.remove(key);
    s.save(key, value);
}
// Edits a list of rows in place: `f` gets the loaded value by reference, and the whole list is
// written back, so everything `f` leaves alone stays as the saved run had it.
template <class F>
void change(SaveStore& s, const char* key, F&& f) {
    auto v = s.load<Rows>(key);
    f(v);
    put(s, key, v);
}
// Gives an id the table really has, so that a case using it is refused for its other number, such
// as the charge or the amount, and not for an unknown id. The table must not be empty.
int firstId(const auto& table) { return table.begin()->first; }

// What must become of the damaged file: the run is refused, the run is accepted as it stands, or
// repairProfile resets the key and the run can then go on.
enum class Outcome { refused, resumes, mended };

struct Case {
    const char* what;
    const char* key;  // the key the line names
    std::function<void(SaveStore&)> damage;
    Outcome outcome = Outcome::refused;
};

// Each entry damages a fresh copy of a sound saved run, and the outcome is refused unless the
// entry says otherwise. The key is the one the message must name, which need not be the one that
// was changed.
const Case cases[] = {
    {"negative places in the route", "route", [](SaveStore& s) { put(s, "route", Rows{{-1, -3}}); }},
    {"a place off the stored map", "route", [](SaveStore& s) { put(s, "route", Rows{{0, 7}}); }},
    {"a route through no room of the map", "route",
     [](SaveStore& s) {
         // mapSet is a flat list with four floats to a room, and this clears the fourth float of
         // the room the route starts with. For place 2 that is index 2 * 4 + 3 = 11. The route
         // itself is untouched, yet it is the key that no longer fits.
         const auto route = s.load<Rows>("route");
         auto map = s.load<std::vector<float>>("mapSet");
         map[static_cast<size_t>(route[0][1]) * 4 + 3] = 0;
         put(s, "mapSet", map);
     }},
    {"a link off the map", "connectSet",
     [](SaveStore& s) {
         auto links = s.load<IntList>("connectSet");
         links[0] = 5;
         links[1] = 9;
         put(s, "connectSet", links);
     }},
    {"the most rooms an int holds", "stepNum", [](SaveStore& s) { put(s, "stepNum", INT_MAX); }},
    {"rooms beyond the run", "stepNum", [](SaveStore& s) { put(s, "stepNum", 50); }},
    {"a chapter the room count denies", "missionNum", [](SaveStore& s) { put(s, "missionNum", 3); }},
    {"the most coins an int holds", "coinNum", [](SaveStore& s) { put(s, "coinNum", INT_MAX); }},
    {"the most talent points an int holds", "talentNum", [](SaveStore& s) { put(s, "talentNum", INT_MAX); }},
    {"the most attack an int holds", "soliderAttributeAddEternal",
     [](SaveStore& s) { change(s, "soliderAttributeAddEternal", [](Rows& v) { v[0][0] = INT_MAX; }); }},
    {"a potion charged to the top of an int", "magicBag",
     [](SaveStore& s) { change(s, "magicBag", [](Rows& v) { v[0] = {firstId(tables().potionConfig), INT_MAX}; }); }},
    {"an unknown potion", "magicBag", [](SaveStore& s) { change(s, "magicBag", [](Rows& v) { v[1] = {987654, 0}; }); }},
    {"a hundred thousand blessings", "blessBag",
     [](SaveStore& s) { put(s, "blessBag", IntList(100000, firstId(tables().blessConfig))); }},
    {"an unknown blessing in the pool", "blessPool", [](SaveStore& s) { put(s, "blessPool", IntList{987654}); }},
    {"an unknown curse", "evilEnergy", [](SaveStore& s) { put(s, "evilEnergy", IntList{987654}); }},
    {"an unknown stage", "commonList", [](SaveStore& s) { put(s, "commonList", IntList{987654}); }},
    {"an unknown event", "eventPool", [](SaveStore& s) { put(s, "eventPool", IntList{987654}); }},
    {"more battles won than rooms", "battleTimes", [](SaveStore& s) { put(s, "battleTimes", IntList{999999999, 0, 0}); }},
    {"a difficulty beyond the steps", "hardChoose", [](SaveStore& s) { put(s, "hardChoose", 999); }},
    {"one hero twice", "heroList",
     [](SaveStore& s) {
         // Both ids are valid on their own, so this is caught only by comparing the heroes with
         // each other.
         auto heroes = s.load<IntList>("heroList");
         heroes[1] = heroes[0];
         put(s, "heroList", heroes);
     }},
    {"a locked hero", "heroList",
     [](SaveStore& s) {
         auto heroes = s.load<IntList>("heroList");
         heroes[0] = 1003;  // locked in a new profile
         put(s, "heroList", heroes);
     }},
    {"unknown equipment in the bag", "equipBag", [](SaveStore& s) { change(s, "equipBag", [](Rows& v) { v[0] = {987654, 0}; }); }},
    {"three stars and one more in the bag", "equipBag",
     [](SaveStore& s) { change(s, "equipBag", [](Rows& v) { v[0] = {900, 3}; }); }},
    {"unknown equipment on a hero", "soliderEquip",
     [](SaveStore& s) { change(s, "soliderEquip", [](Rows& v) { v[0][0] = 987654; }); }},
    {"a hero's weapon at level 5", "soliderEquip", [](SaveStore& s) { change(s, "soliderEquip", [](Rows& v) { v[0][1] = 5; }); }},
    {"coins as a text", "coinNum", [](SaveStore& s) { put(s, "coinNum", std::string("many")); }},
    {"the route as a number", "route", [](SaveStore& s) { put(s, "route", 4); }},
    {"the heroes as a text", "heroList", [](SaveStore& s) { put(s, "heroList", std::string("1000")); }},
    {"no seeds", "seed", [](SaveStore& s) { s.remove("seed"); }},
    {"the run record as a number", "missionData", [](SaveStore& s) { put(s, "missionData", 4); }},
    {"a rules seed past the seeds' range", "ruleSeed", [](SaveStore& s) { put(s, "ruleSeed", -7); }},
    {"a shield of endless HP", "soliderShield",
     [](SaveStore& s) { put(s, "soliderShield", std::vector<float>{0, 0, 0, 3e9f, -1, -1, 0, 0, 0}); }},
    // A loan taken back leaves the purse in debt; the end screen counts it.
    {"a debt from the bank", "coinNum", [](SaveStore& s) { put(s, "coinNum", -50); }, Outcome::resumes},
    {"the most gems an int holds", "Cny", [](SaveStore& s) { put(s, "Cny", INT_MAX); }, Outcome::mended},
    {"negative hero keys", "key", [](SaveStore& s) { put(s, "key", -5); }, Outcome::mended},
    {"a step beyond the highest", "hardHigh", [](SaveStore& s) { put(s, "hardHigh", 99); }, Outcome::mended},
    {"the team as a number", "team", [](SaveStore& s) { put(s, "team", 1000); }, Outcome::mended},
    {"a lifetime count at the top of an int", "earn", [](SaveStore& s) { put(s, "earn", INT_MAX); }, Outcome::mended},
};

}  // namespace

// Every case goes through the same steps: copy a sound run, damage it, check or mend the store
// directly, then let the bot try to resume the same file. A refused case also starts a new run
// over the damaged one.
TEST(DamagedSave, EachDamageIsRefusedOrMendedAndANewRunStillStarts) {
    ProfileFolder folder;
    const auto file = folder.profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is shared by all cases, so this copy also wipes out the damage and the bot's
        // progress left by the case before.
        copySavedRun(file);
        {
            // The block closes the store before the file is opened again below. The run must pass
            // the check before the damage, or a later refusal would prove nothing about the
            // damaged key.
            auto opened = SaveStore::open(file, password());
            ASSERT_TRUE(opened.store.load<bool>("haveSaveData"));
            ASSERT_TRUE(validateRunSnapshot(opened.store, tables()).ok())
                << validateRunSnapshot(opened.store, tables()).problem;
            c.damage(opened.store);
        }
        // The quotes are part of the search, so a short name such as key matches only as a quoted
        // key and not inside another word.
        const std::string named = std::string("\"") + c.key + "\"";
        if (c.outcome == Outcome::mended) {
            auto opened = SaveStore::open(file, password());
            const auto lines = repairProfile(opened.store, tables(), 1.0f, engine::utcTime(2026, 3, 14));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(named), std::string::npos) << lines[0];
            // A second repair finds nothing to do, which shows that the mended value was stored
            // and is itself acceptable.
            EXPECT_TRUE(repairProfile(opened.store, tables(), 1.0f, engine::utcTime(2026, 3, 14)).empty());
            EXPECT_TRUE(validateRunSnapshot(opened.store, tables()).ok());
        } else {
            auto opened = SaveStore::open(file, password());
            // The count is taken before the check and compared after it, since checking a run must
            // only read the file, even when it refuses the run.
            const uint64_t writes = opened.store.writeCount();
            const RunSnapshotCheck check = validateRunSnapshot(opened.store, tables());
            EXPECT_EQ(opened.store.writeCount(), writes);
            if (c.outcome == Outcome::resumes) {
                EXPECT_TRUE(check.ok()) << check.problem;
            } else {
                ASSERT_FALSE(check.ok());
                EXPECT_NE(check.problem.find(named), std::string::npos) << check.problem;
                // The message must stay on one line because the bot prints it as a single error
                // line, which is tested below.
                EXPECT_EQ(check.problem.find('\n'), std::string::npos) << check.problem;
            }
        }

        // The bot asked to resume: a refused run is no run to resume (exit 2, one error line) and
        // the file keeps it; the others play on.
        std::ostringstream out;
        AutoplayOptions resume = botOn(file, out);
        resume.resume = true;
        // A resumed run stops after 2 rooms while botOn's own options stop after 1, so the text
        // printed at the end tells the two apart.
        resume.stopAfterRooms = 2;
        // Only one capture of stderr can be active at a time, so each one is ended right after its
        // bot run and before the next begins.
        testing::internal::CaptureStderr();
        const int resumed = runAutoplay(resume);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.outcome == Outcome::refused) {
            EXPECT_EQ(resumed, 2) << out.str();
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(said.rfind("error: ", 0), 0u) << said;
            EXPECT_NE(said.find(named), std::string::npos) << said;
            // The first line break is also the last character, so exactly one line was printed.
            // Empty text would pass this comparison by wrapping round, but the prefix test above
            // has already failed it.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
            {
                // Closed before the bot opens it: one copy of the game per profile.
                auto opened = SaveStore::open(file, password());
                EXPECT_TRUE(opened.store.load<bool>("haveSaveData"));
            }
            // A new run writes over the damaged one.
            std::ostringstream fresh;
            // What this run prints to stderr is captured only to keep it out of the test output;
            // the result is judged by the exit code and the text in `fresh`.
            testing::internal::CaptureStderr();
            const int started = runAutoplay(botOn(file, fresh));
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(started, 0) << fresh.str();
            EXPECT_NE(fresh.str().find("quit after entering 1 rooms"), std::string::npos) << fresh.str();
        } else {
            // Mended cases arrive here with the file already repaired above, so they resume just
            // like the debt case.
            EXPECT_EQ(resumed, 0) << out.str() << said;
            EXPECT_NE(out.str().find("quit after entering 2 rooms"), std::string::npos) << out.str();
        }
    }
}

// The home screen asks about a saved run only when it can be resumed; otherwise the start button
// starts a new run at once, and the log says why.
TEST(DamagedSave, TheHomeScreenOffersOnlyAResumableRun) {
    // The sound pass is the control: it shows that the question does appear, so its absence in the
    // damaged pass comes from the coins alone.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        ProfileFolder folder;
        copySavedRun(folder.profile());
        if (damaged) {
            // Closed at the end of the block, before HomeLaunch opens the same profile.
            auto opened = SaveStore::open(folder.profile(), password());
            put(opened.store, "coinNum", INT_MAX);
        }
        // Declared before the sink that writes to it, so it outlives the sink. The sink in turn
        // comes before HomeLaunch, so that lines logged while the game opens are caught too.
        std::vector<std::string> logged;
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { logged.emplace_back(t); });
        HomeLaunch l(folder.profile());
        l.play({HomeLaunch::click("home/Canvas/startButton")});
        EXPECT_EQ(l.shown("home/Canvas/askNode"), !damaged);
        // Counts the lines so that a refusal repeated in the log fails the test as much as a
        // missing one.
        size_t refusals = 0;
        for (const auto& line : logged)
            if (line.find("cannot be resumed") != std::string::npos) {
                ++refusals;
                EXPECT_NE(line.find("\"coinNum\""), std::string::npos) << line;
            }
        EXPECT_EQ(refusals, damaged ? 1u : 0u);
        if (damaged) {
            // The same click has already started the new run; the wait gives the change of scene
            // time to finish before the current scene is read.
            l.play({HomeLaunch::wait(1.5f)});
            EXPECT_EQ(l.scenes.currentName(), runSceneName);
            EXPECT_TRUE(l.sc().run());
        }
    }
}

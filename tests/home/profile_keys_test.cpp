/*
 * Damages single values in a real profile file, runs the repair on it and checks both the store
 * and the folder around it. Each damaged case goes through the same path: save a wrong type, close
 * the store, read the raw bytes, reopen, repair, then compare. The fixture gives every test its
 * own folder, where the profile and the copies kept by the repair lie side by side. A second test
 * runs the same repair on good values and expects no message, write or copy.
 */
#include "home/profile_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/clock.h"
#include "engine/save_store.h"
#include "support/game_fixture.h"

namespace {
namespace fs = std::filesystem;
using engine::SaveStore;

const ConfigTables& tables() { return GameFixture::parsedTables(THREEFOLD_SOURCE_DIR "/assets"); }
// A fixed time keeps the repair's input the same on every run.
const engine::SaveTime firstLaunch = engine::utcTime(2026, 3, 14, 12);

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives an empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProfileKeysTest : public ::testing::Test {
protected:
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    ProfileKeysTest() {
        dir_ = fs::temp_directory_path() / ("threefold-profile-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ProfileKeysTest() override {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file() const { return dir_ / "profile.db"; }
    std::vector<fs::path> copies() const {
        std::vector<fs::path> out;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and "profile.db" itself is left out.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("profile.db.before-repair-", 0) == 0) out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

}  // namespace

// A known key holding another type would stop every start: that one value goes back to its
// first-run value, the file as it was is kept, the player gets one line, and the rest stays.
TEST_F(ProfileKeysTest, AValueOfTheWrongTypeIsMendedAndTheFileKept) {
    struct Case {
        const char* key;
        std::function<void(SaveStore&)> damage;
        std::function<void(const SaveStore&)> check;  // after the repair
        const char* said;                            // in the player's line
    };
    const Case cases[] = {
        {"language", [](SaveStore& s) { s.save("language", 3); },
         [](const SaveStore& s) { EXPECT_FALSE(s.exists("language")); },  // no first-run value: read as a first run
         "was a whole number, not a text"},
        {"sfxVolume", [](SaveStore& s) { s.save("sfxVolume", std::string("loud")); },
         [](const SaveStore& s) { EXPECT_EQ(s.load<float>("sfxVolume"), 1.0f); }, "was a text, not a number"},
        {"team", [](SaveStore& s) { s.save("team", 1000); },
         [](const SaveStore& s) { EXPECT_EQ(s.load<std::vector<int>>("team"), (std::vector<int>{1002, 1001, 1000})); },
         "was a whole number, not a list of whole numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from an empty folder, or the copy kept for the case before would be
        // counted again below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto opened = SaveStore::open(file(), "pw");
            // An undamaged neighbour of the broken key, to show that the repair touches nothing
            // else.
            opened.store.save("Cny", 42);
            c.damage(opened.store);
        }
        // Read while no store is open and before the repair, so it is the damaged file that the
        // kept copy must equal.
        const std::string before = bytesOf(file());
        auto opened = SaveStore::open(file(), "pw");
        const auto lines = repairProfile(opened.store, tables(), 1.0f, firstLaunch);
        ASSERT_EQ(lines.size(), 1u);
        // For the team case the line must contain: "team" was a whole number, not a list of whole
        // numbers.
        EXPECT_NE(lines[0].find(std::string("\"") + c.key + "\" " + c.said), std::string::npos) << lines[0];
        c.check(opened.store);
        EXPECT_EQ(opened.store.load<int>("Cny"), 42);
        const auto kept = copies();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(bytesOf(kept[0]), before);
        EXPECT_NE(lines[0].find(kept[0].string()), std::string::npos) << lines[0];
        // Mended once: the next start has nothing to say and keeps no second copy.
        EXPECT_TRUE(repairProfile(opened.store, tables(), 1.0f, firstLaunch).empty());
        EXPECT_EQ(copies().size(), 1u);
    }
}

TEST_F(ProfileKeysTest, AHealthyProfileIsLeftAsItIs) {
    auto opened = SaveStore::open(file(), "pw");
    opened.store.save("language", std::string("en"));
    opened.store.save("sfxVolume", 0.5f);
    // Counted after the two saves, so an equal count later means the repair wrote nothing. Only
    // two keys exist here, which also shows that absent keys are neither reported nor filled in.
    const auto writes = opened.store.writeCount();
    EXPECT_TRUE(repairProfile(opened.store, tables(), 1.0f, firstLaunch).empty());
    EXPECT_EQ(opened.store.writeCount(), writes);
    EXPECT_TRUE(copies().empty());
}

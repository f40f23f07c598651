// The bot plays through the interface from the home screen; its output is the run, byte for byte.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/saved_run.h"
#include "support/temp_store.h"

namespace {

std::string play(AutoplayOptions o, int& status, AutoplayStats* stats = nullptr) {
    std::ostringstream out;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    o.out = &out;
    o.stats = stats;
    status = runAutoplay(o);
    return out.str();
}

}  // namespace

TEST(Autoplay, WalksIntoChapterTwoAndPrintsTheSameBytesTwice) {
    for (uint64_t seed : {8u, 2u}) {
        SCOPED_TRACE(seed);
        AutoplayOptions o;
        o.seed = seed;
        o.tutorial = true;  // a new player: seed 8 goes through the guide and into chapter 2
        int first = -1, second = -1;
        AutoplayStats stats;
        const std::string a = play(o, first, &stats);
        const std::string b = play(o, second);
        EXPECT_EQ(a, b);
        EXPECT_EQ(first, 0) << a.substr(a.size() > 800 ? a.size() - 800 : 0);
        EXPECT_NE(a.find("chapter 1 map:\n"), std::string::npos);
        EXPECT_NE(a.find("\nhome: "), std::string::npos);  // the run ended and was paid
        if (seed == 8) {
            EXPECT_GE(stats.chapter, 2);
            // The stage fought: once the guide has ended, the boss the pool picked, not the
            // tutorial's stage.
            EXPECT_NE(a.find("guide: step 605\n"), std::string::npos);
            EXPECT_NE(a.find("bossRoom     stage   303 won"), std::string::npos);
        }
    }
}

TEST(Autoplay, ADefeatWithASummonStillStandingGoesHome) {
    // Seed 9 lost with a summoned ally alive (at the time of writing); the ally's time ran out
    // under the end screen and a second revive offer stopped the game there.
    AutoplayOptions o;
    o.seed = 9;
    int status = -1;
    const std::string out = play(o, status);
    EXPECT_EQ(status, 0) << out.substr(out.size() > 800 ? out.size() - 800 : 0);
    EXPECT_NE(out.find("\nhome: "), std::string::npos);
}

TEST(Autoplay, ACurseOfferedAsTheTeamFallsIsTakenBeforeTheEndScreen) {
    // From step 29 a hero's death offers a curse. Where no revive question holds the battle (the
    // desktop flavour), the offer and the end screen open together; the offer covers the end
    // screen until taken. Seed 3 at step 30 lost that way in its third room (at the time of writing).
    AutoplayOptions o;
    o.seed = 3;
    o.hard = 30;
    int status = -1;
    const std::string out = play(o, status);
    EXPECT_EQ(status, 0) << out.substr(out.size() > 800 ? out.size() - 800 : 0);
    EXPECT_NE(out.find("\nend: defeat"), std::string::npos) << out;
    EXPECT_NE(out.find("\nhome: "), std::string::npos) << out;
}

TEST(Autoplay, AQuitRunResumesAtTheRoomItLeft) {
    TempStore disk;
    const std::string profile = (disk.dir / "bot.db").string();
    AutoplayOptions o;
    o.seed = 3;
    o.profile = profile;
    o.stopAfterRooms = 4;
    int status = -1;
    const std::string before = play(o, status);
    ASSERT_EQ(status, 0) << before;
    ASSERT_NE(before.find("quit after entering 4 rooms"), std::string::npos) << before;

    o.stopAfterRooms = 5;
    o.resume = true;
    const std::string after = play(o, status);
    ASSERT_EQ(status, 0) << after;
    // The fourth room again, as the run that never stopped played it: every line from there on,
    // the state digest included (the wider check over many seeds is scripts/resume_equality.py).
    AutoplayOptions straight;
    straight.seed = 3;
    straight.stopAfterRooms = 5;
    const std::string unbroken = play(straight, status);
    const size_t want = unbroken.find("room  4:"), again = after.find("room  4:");
    ASSERT_NE(want, std::string::npos) << unbroken;
    ASSERT_NE(again, std::string::npos) << after;
    EXPECT_EQ(after.substr(again), unbroken.substr(want));
    EXPECT_NE(after.find("room  5:"), std::string::npos);

    // No run is left to resume in a fresh profile.
    AutoplayOptions fresh;
    fresh.resume = true;
    fresh.profile = (disk.dir / "new.db").string();
    play(fresh, status);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(std::filesystem::exists(fresh.profile));  // not created by the refusal
}

TEST(Autoplay, AnEventRoomsLineNamesTheEventItOpened) {
    // Seed 1 enters a slot machine and event 20 in chapter 1 (at the time of writing); every event
    // room's line ends with its pool entry, and no other room's line has one.
    AutoplayOptions o;
    o.seed = 1;
    int status = -1;
    const std::string out = play(o, status);
    ASSERT_EQ(status, 0) << out;
    std::istringstream lines(out);
    int events = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("room ", 0) != 0) continue;
        const size_t at = line.find(" event ");
        if (line.find(" randomRoom ") == std::string::npos) {
            EXPECT_EQ(at, std::string::npos) << line;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << line;
        const int id = std::stoi(line.substr(at + 7));
        EXPECT_TRUE(id == -1 || id == -2 || (id >= 1 && id <= 1000)) << line;
        ++events;
    }
    EXPECT_GT(events, 0) << out;
}

// Esc in the window: the back action presses what is on top, and never quits.
#include "app/back_key.h"

#include <gtest/gtest.h>

#include "engine/ui.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "support/run_fixture.h"

namespace {

struct RunScreen {
    RunFixture f;
    // Bound to a member of f, so f has to stay declared above it: members are initialised in
    // declaration order.
    mainGame& mg = f.mg;
    RunScreen() { f.advance(4); }
    // Esc, then the frame that delivers its click.
    bool esc() {
        // The answer is taken before the frame runs, so it tells only whether something was
        // pressed; what the click did shows after f.frame().
        const bool took = backOnEsc(f.world);
        f.frame();
        return took;
    }
    bool open(const char* path) {
        // A node that was never created and one that is hidden both count as closed.
        engine::Node* n = mg.battle().canvas->find(path);
        return n && n->activeInHierarchy();
    }
};

TEST(BackKey, PausesARunAndTheNextEscContinuesIt) {
    RunScreen r;
    ASSERT_TRUE(r.mg.runScreen.pauseButton && r.mg.runScreen.pauseButton->activeInHierarchy());
    EXPECT_TRUE(r.esc());
    EXPECT_TRUE(r.open("pauseNode"));
    EXPECT_EQ(r.f.world.time.timeScale, 0);
    // The second Esc has to work while the time scale is 0, so the click that continues the run
    // may not depend on game time passing.
    EXPECT_TRUE(r.esc());
    EXPECT_FALSE(r.open("pauseNode"));
    EXPECT_EQ(r.f.world.time.timeScale, 1);
}

TEST(BackKey, ClosesTheRoadMapBeforePausing) {
    RunScreen r;
    r.mg.openRoadMap();
    r.f.frame();
    engine::Node* map = roadMapStateOf(r.mg).roadMapNode.get();
    ASSERT_TRUE(map && map->activeInHierarchy());
    engine::Node* close = map->find("closeRoadMap");
    ASSERT_TRUE(close);
    if (!close->activeInHierarchy()) GTEST_SKIP() << "this map cannot be closed now";
    EXPECT_TRUE(r.esc());
    EXPECT_FALSE(map->activeInHierarchy());
    // One Esc does one thing: the press that closed the map must not reach the pause button as
    // well.
    EXPECT_FALSE(r.open("pauseNode"));
}

TEST(BackKey, AQuestionWaitingForItsAnswerKeepsEscFromDoingAnything) {
    RunScreen r;
    Tools& t = r.f.tools;
    // Both answers raise the same counter, so 0 proves that neither was chosen.
    int answered = 0;
    t.setAAsk(*r.mg.battle().canvas, "?", {"yes", "no"},
              {[&](engine::Node&) { ++answered; }, [&](engine::Node&) { ++answered; }});
    r.f.frame();
    EXPECT_FALSE(r.esc());
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(r.open("askNode"));
    EXPECT_FALSE(r.open("pauseNode"));
}

TEST(BackKey, WithNothingToPressItAnswersFalse) {
    GameFixture g;
    EXPECT_FALSE(backOnEsc(g.world));
}

}  // namespace

#include <SDL.h>

#include "app/autoplay.h"
#include "client/client.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "run/snapshot_check.h"
#include "services/tools.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>
#include "support/saved_run.h"

namespace {

// Plays a run in a hidden window, sends Esc once a snapshot is saved and a window close ten frames
// later, then reads the profile back from disk.
TEST(BackKey, ClosingTheWindowMidRunKeepsTheRunToResume) {
    // The process id keeps test processes running side by side out of each other's profile.
    const auto dir = std::filesystem::temp_directory_path() / ("threefold-close-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    client::RunOptions run;
    run.paced = false;
    client::WindowOptions shown;
    shown.hidden = true;
    shown.vsync = false;
    client::FixedStepWindow window(run, shown);
    AutoplayOptions o;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    o.profile = (dir / "profile.db").string();
    std::ostringstream out;
    o.out = &out;
    bool asked = false;
    // Starts at -1 because the frame that sends Esc already counts: it becomes 0 there and 10
    // exactly ten frames later.
    int framesAfterEsc = -1;
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    };
    // Events are pushed before window.frame(w), so they are already queued when the window handles
    // this frame.
    o.frame = [&](engine::World& w) {
        // Once a room's snapshot is saved: Esc, which must not quit, and ten frames on the close.
        if (!asked && Tools::tools && Tools::tools->store && Tools::tools->store->loadOr<bool>("haveSaveData", false)) {
            asked = true;
            push(SDL_KEYDOWN);
        }
        if (asked && ++framesAfterEsc == 10) push(SDL_QUIT);
        return window.frame(w);
    };
    EXPECT_EQ(runAutoplay(o), 0) << out.str();
    ASSERT_TRUE(asked);
    EXPECT_GE(framesAfterEsc, 10) << "Esc closed the window";
    // Opening the file again makes the checks read what was written to disk, not the state the run
    // held in memory.
    auto opened = engine::SaveStore::open(dir / "profile.db", engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json").storePassword());
    EXPECT_TRUE(opened.store.load<bool>("haveSaveData"));
    EXPECT_TRUE(validateRunSnapshot(opened.store, ParsedAssets::tables(THREEFOLD_SOURCE_DIR "/assets")).ok());
    std::filesystem::remove_all(dir);
}

}  // namespace

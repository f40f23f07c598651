#pragma once
// One launch of the game on a profile file: the world with the service object and every folder's
// behaviour types (the home folder's included, as the application will register them), the build
// settings of the assets folder in a chosen flavour, a clock the test sets, and the home and run
// scenes stepped through the real switcher with scripted presses between frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "engine/clock.h"
#include "engine/save_store.h"
#include "engine/scenes.h"
#include "engine/settings.h"
#include "home/home_scenes.h"
#include "home/home_types.h"
#include "home/system_control.h"
#include "services/bootstrap.h"
#include "support/game_fixture.h"
#include "support/test_world.h"

// The application's types plus the home folder's.
inline void registerGameAndHomeTypes(engine::Templates& t) {
    registerGameTypes(t);
    registerHomeTypes(t);
}

// A folder for the test's profile files, removed afterwards.
struct ProfileFolder {
    std::filesystem::path root;
    ProfileFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() / ("threefold-home-" + std::string(info->test_suite_name()) +
                                                         "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ProfileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path profile() const { return root / "profile.db"; }
};

inline engine::Settings shippedSettings(int packageType, const std::string& appVersion = "") {
    engine::Settings s = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    s.setPackageType(packageType);
    // Never the service a developer may be running: a test that wants one hands in its own.
    s.setCloudServerUrl("");
    s.setLocationServiceUrl("");
    if (!appVersion.empty()) s.setAppVersion(appVersion);
    return s;
}

inline engine::SaveStore openProfile(const std::filesystem::path& file, const engine::Settings& settings) {
    return std::move(engine::SaveStore::open(file, settings.storePassword()).store);
}

struct HomeLaunch {
    struct Options {
        int packageType = 4;  // no consent dialog, no limiter: the plain flavour
        std::string appVersion;  // empty: the shipped one
        engine::SaveTime now = engine::utcTime(2026, 3, 14, 12);
    };

    HomeLaunch(const std::filesystem::path& profileFile, Options o)
        : settings(shippedSettings(o.packageType, o.appVersion)),
          store(openProfile(profileFile, settings)),
          t(THREEFOLD_SOURCE_DIR "/assets", 1),
          tools(createTools(t.world, registerGameAndHomeTypes)) {
        auto c = std::make_unique<engine::SetClock>(o.now);
        clock = c.get();
        t.world.setClock(std::move(c));
        tools.settings = &settings;
        tools.store = &store;
        HomeSceneOptions options;
        options.tables = &ParsedAssets::tables(THREEFOLD_SOURCE_DIR "/assets");
        options.art = &ParsedAssets::art(THREEFOLD_SOURCE_DIR "/assets");
        addHomeScenes(scenes, options);
    }
    explicit HomeLaunch(const std::filesystem::path& profileFile) : HomeLaunch(profileFile, Options{}) {}

    // One thing the player does, then frames covering `secondsAfter`.
    struct Act {
        std::function<void(HomeLaunch&)> fn;
        float secondsAfter = 0.1f;
    };

    // Runs the scenes, from "home" the first time and from where the last call stopped after:
    // one frame, then each act before its frames. Returns the loop's status (it stops after the
    // last act's frames, or at a quit).
    int play(std::vector<Act> acts = {}) {
        acts.insert(acts.begin(), Act{nullptr, 0});
        size_t next = 0;
        int framesLeft = 0;
        auto frame = [&](engine::World& w) {
            while (framesLeft == 0) {
                if (next == acts.size()) return false;
                Act& a = acts[next++];
                if (a.fn) a.fn(*this);
                framesLeft = std::max(1, static_cast<int>(std::lround(a.secondsAfter * 60)));
            }
            --framesLeft;
            w.step(TestWorld::frameSeconds);
            return true;
        };
        const std::string from = scenes.currentName().empty() ? homeSceneName : scenes.currentName();
        return scenes.run(t.world, from, frame);
    }

    // A press on the node's centre through the input queue (delivered on the next frame).
    static Act click(std::string path, float secondsAfter = 0.1f) {
        return {[path](HomeLaunch& l) {
                    engine::Node* n = l.t.node(path);
                    if (!n || !n->activeInHierarchy()) {
                        ADD_FAILURE() << "no active node " << path;
                        return;
                    }
                    l.t.world.input().click(TestWorld::centreOf(*n));
                },
                secondsAfter};
    }
    static Act wait(float seconds) { return {nullptr, seconds}; }

    systemControl& sc() {
        systemControl* c = homeControllerOf(t.world);
        if (!c) throw std::logic_error("the home screen was not built");
        return *c;
    }
    engine::Node* node(std::string_view path) const { return t.node(path); }
    bool shown(std::string_view path) const {
        engine::Node* n = t.node(path);
        return n && n->activeInHierarchy();
    }

    engine::Settings settings;
    engine::SaveStore store;  // outlives the world, as the application's does
    TestWorld t;
    Tools& tools;
    engine::SetClock* clock = nullptr;
    engine::SceneSwitcher scenes;
};

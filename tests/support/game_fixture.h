#pragma once
// A world with the service object and the shipped tables loaded, for tests of the game folders.
#include <cmath>
#include <map>
#include <string>

#include "data/config_loader.h"
#include "engine/resources.h"

#include "engine/node.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "app/game_types.h"
#include "services/bootstrap.h"
#include "services/tools.h"

struct GameFixture {
    explicit GameFixture(std::string assets = THREEFOLD_SOURCE_DIR "/assets", uint64_t seed = 1)
        : world(assets, seed), tools(createTools(world, registerGameTypes)) {
        tools.initData(&parsedTables(assets));
    }

    // The shipped tables, parsed once per test process and per assets folder: parsing them under
    // the sanitizers costs far more than copying.
    static const ConfigTables& parsedTables(const std::string& assets) {
        static std::map<std::string, ConfigTables> cache;
        auto it = cache.find(assets);
        if (it == cache.end()) {
            ConfigTables t;
            loadAllTablesOrThrow(engine::Resources(assets), t);
            it = cache.emplace(assets, std::move(t)).first;
        }
        return it->second;
    }

    // Whole 1/60 s frames covering the given real seconds.
    void advance(float seconds) {
        int n = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
    }

    // A run controller from the "mainGame" template, as the home screen makes it.
    mainGame& runController() { return placeRunController(world); }

    engine::World world;
    Tools& tools;
};

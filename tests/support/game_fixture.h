#pragma once
// A world with the service object and the shipped tables loaded, for tests of the game folders.
#include <cmath>
#include <map>
#include <string>

#include "data/config_loader.h"
#include "engine/resources.h"
#include "engine/ui.h"

#include "engine/node.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "run/main_game.h"
#include "app/game_types.h"
#include "services/bootstrap.h"
#include "services/tools.h"
#include "support/parsed_assets.h"

struct GameFixture {
    explicit GameFixture(std::string assets = THREEFOLD_SOURCE_DIR "/assets", uint64_t seed = 1)
        : world(assets, seed), tools(createTools(ParsedAssets::shareTemplates(world, assets), registerGameTypes)) {
        tools.initData(&parsedTables(assets), &ParsedAssets::art(assets));
    }

    // The shipped tables, parsed once per test process and per assets folder.
    static const ConfigTables& parsedTables(const std::string& assets) { return ParsedAssets::tables(assets); }

    // Whole 1/60 s frames covering the given real seconds.
    void advance(float seconds) {
        int n = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
    }

    // The text of the newest floating tip (a refusal's), "" when none is up.
    std::string newestTip() {
        engine::Node* tips = tools.tipsContainer.get();
        if (!tips || tips->childCount() == 0) return "";
        engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
        auto* label = text ? engine::getComponentInChildren<engine::Label>(*text) : nullptr;
        return label ? label->text : "";
    }

    // A run controller from the "mainGame" template, as the home screen makes it.
    mainGame& runController() { return placeRunController(world); }

    engine::World world;
    Tools& tools;
};

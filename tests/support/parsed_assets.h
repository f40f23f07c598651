#pragma once
// What the test worlds read from an assets folder, parsed once per test process and per folder:
// parsing the tables, the sprite atlases and the templates under the sanitizers costs far more
// than copying or sharing them, and most tests make worlds of the same shipped assets.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/config.h"
#include "data/config_loader.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "services/tools.h"

struct ParsedAssets {
    // The folders whose files no test changes: only their templates are shared between worlds.
    static bool shipped(const std::filesystem::path& assets) {
        std::error_code ec;
        return std::filesystem::equivalent(assets, THREEFOLD_SOURCE_DIR "/assets", ec);
    }

    static const ConfigTables& tables(const std::string& assets) {
        static std::map<std::string, ConfigTables> cache;
        auto it = cache.find(assets);
        if (it == cache.end()) {
            ConfigTables t;
            loadAllTablesOrThrow(engine::Resources(assets), t);
            it = cache.emplace(assets, std::move(t)).first;
        }
        return it->second;
    }

    static const SpriteArt& art(const std::string& assets) {
        static std::map<std::string, SpriteArt> cache;
        auto it = cache.find(assets);
        if (it == cache.end()) it = cache.emplace(assets, Tools::parseSpriteArt(engine::Resources(assets))).first;
        return it->second;
    }

    // Gives the world the process's parsed templates of its folder, when that is a shipped one.
    static engine::World& shareTemplates(engine::World& world, const std::filesystem::path& assets) {
        static std::map<std::string, std::shared_ptr<engine::Templates::Parsed>> cache;
        if (!shipped(assets)) return world;
        auto& parsed = cache[std::filesystem::weakly_canonical(assets).string()];
        if (!parsed) parsed = std::make_shared<engine::Templates::Parsed>();
        world.templates().shareParsed(parsed);
        return world;
    }
};

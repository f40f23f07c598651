#include "services/bootstrap.h"

#include <exception>

#include "data/config_loader.h"
#include "data/validate.h"
#include "engine/atlas.h"
#include "engine/audio.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "services/game_types.h"
#include "services/tools.h"

Tools& createTools(engine::World& world) {
    registerGameTypes(world.templates());
    engine::Node& n = world.templates().instantiate(*world.templates().get("prefab/tools"), world.root());
    auto* t = n.getComponent<Tools>();
    if (!t) throw DataFault("prefab/tools has no Tools component");
    return *t;
}

std::vector<std::string> validateAssets(const std::string& assetsDir) {
    std::vector<std::string> out;
    engine::Resources res(assetsDir);
    ConfigTables tables;
    std::vector<DataProblem> problems;
    loadAllTables(res, tables, problems);
    checkStructure(tables, problems);
    checkContent(tables, problems);
    for (auto& p : problems) out.push_back(p.text());

    for (const char* atlas : {"icon/icon", "KORU/KORU_Sprites/equip"}) {
        auto text = res.text(atlas);
        if (!text) {
            out.push_back(std::string(atlas) + ".json: the sprite atlas is missing");
            continue;
        }
        try {
            engine::SpriteAtlas::parse(atlas, *text);
        } catch (const std::exception& e) {
            out.push_back(std::string(atlas) + ".json: " + e.what());
        }
    }
    if (const constMeta* c = tables.constConfig.find(0)) {
        for (const std::string& n : c->voicePool) {
            std::string name = "voice/" + n;
            auto text = res.text(name);
            if (!text) {
                out.push_back("config/const.json: record \"0\", field \"voicePool\": no sound " + name + ".json");
                continue;
            }
            try {
                engine::describeClip(n, *text);
            } catch (const std::exception& e) {
                out.push_back(name + ".json: " + e.what());
            }
        }
    }
    return out;
}

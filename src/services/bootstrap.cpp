#include "services/bootstrap.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <optional>

#include "data/config_loader.h"
#include "data/validate.h"
#include "engine/atlas.h"
#include "engine/audio.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "services/service_types.h"
#include "engine/sprite_names.h"
#include "services/tools.h"

Tools& createTools(engine::World& world, const std::function<void(engine::Templates&)>& registerTypes) {
    registerServiceTypes(world.templates());
    if (registerTypes) registerTypes(world.templates());
    engine::Node& n = world.templates().instantiate(*world.templates().get("prefab/tools"), world.root());
    auto* t = n.getComponent<Tools>();
    if (!t) throw DataFault("prefab/tools has no Tools component");
    return *t;
}

namespace {

// The art side of the assets: the atlases the service object loads and every atlas of the
// sprite folder parse, and every sprite a template names (sprite renderers, images, the parts of
// unit rigs) has art where the naming rule puts it.
void checkSprites(const engine::Resources& res, std::vector<std::string>& out) {
    namespace fs = std::filesystem;
    std::map<std::string, std::optional<engine::SpriteAtlas>> atlases;  // by path; none: missing or broken
    auto atlasOf = [&](const std::string& path) -> const engine::SpriteAtlas* {
        auto it = atlases.find(path);
        if (it == atlases.end()) {
            std::optional<engine::SpriteAtlas> a;
            if (auto text = res.text(path)) {
                try {
                    a = engine::SpriteAtlas::parse(path, *text);
                } catch (const std::exception& e) {
                    out.push_back(path + ".json: " + e.what());
                }
            }
            it = atlases.emplace(path, std::move(a)).first;
        }
        return it->second ? &*it->second : nullptr;
    };
    for (const char* required : {iconAtlasPath, equipAtlasPath})
        if (!res.exists(required)) out.push_back(std::string(required) + ".json: the sprite atlas is missing");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(res.root() / spriteFolder, ec))
        if (e.path().extension() == ".json") atlasOf(spriteFolder + e.path().stem().string());
    atlasOf(iconAtlasPath);

    auto check = [&](const std::string& file, const engine::Json& node, const std::string& type, const std::string& name) {
        if (name.empty()) return;
        const SpriteLocation at = locateSprite(name);
        const engine::SpriteAtlas* a = atlasOf(at.atlas);
        if (a && a->find(at.sprite)) return;
        const std::string who = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
        out.push_back(fmt::format("{}: node \"{}\", {}: sprite \"{}\" has no art in {}.json{}", file, who, type, name,
                                  at.atlas, a ? "" : " (the atlas is missing)"));
    };
    std::function<void(const std::string&, const engine::Json&)> walk = [&](const std::string& file, const engine::Json& node) {
        if (!node.is_object()) return;
        if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
            for (const engine::Json& c : *cs) {
                if (!c.is_object()) continue;
                const std::string type = c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
                if (auto sp = c.find("sprite"); sp != c.end() && sp->is_string()) check(file, node, type, sp->get<std::string>());
                if (auto parts = c.find("parts"); parts != c.end() && parts->is_object())
                    for (const auto& [slot, list] : parts->items())
                        if (list.is_array())
                            for (const engine::Json& part : list)
                                if (part.is_string()) check(file, node, type + " part " + slot, part.get<std::string>());
            }
        if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
            for (const engine::Json& child : *ch) walk(file, child);
    };
    for (const char* folder : {"prefab", "map", "KORU/KORU_Units"}) {
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(res.root() / folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string name = fs::relative(f, res.root()).replace_extension().generic_string();
            auto text = res.text(name);
            if (!text) continue;
            engine::Json j = engine::Json::parse(*text, nullptr, false);
            if (j.is_discarded()) {
                out.push_back(name + ".json: the template is not valid JSON");
                continue;
            }
            walk(name + ".json", j);
        }
    }
}

}  // namespace

std::vector<std::string> validateAssets(const std::string& assetsDir) {
    std::vector<std::string> out;
    engine::Resources res(assetsDir);
    ConfigTables tables;
    std::vector<DataProblem> problems;
    loadAllTables(res, tables, problems);
    checkStructure(tables, problems);
    checkContent(tables, problems);
    for (auto& p : problems) out.push_back(p.text());

    checkSprites(res, out);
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

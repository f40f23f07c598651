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
#include "engine/settings.h"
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

// How a problem names a resource: its file, relative to the assets folder.
std::string fileOf(const std::string& name) {
    return std::filesystem::path(name).has_extension() ? name : name + ".json";
}

// The text of a resource for a check: nothing when it is missing, and a file that is there but
// will not read (a FIFO, a device, too large) is a problem line (and sets *unreadable).
std::optional<std::string> readForCheck(const engine::Resources& res, const std::string& name, std::vector<std::string>& out,
                                        bool* unreadable = nullptr) {
    try {
        return res.text(name);
    } catch (const engine::FileReadError& e) {
        out.push_back(fileOf(name) + ": " + e.reason());
        if (unreadable) *unreadable = true;
        return std::nullopt;
    }
}

// The templates of the assets folder (prefabs, chapter backgrounds, unit rigs), in name order.
std::vector<std::string> templateNames(const engine::Resources& res) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (const char* folder : {"prefab", "map", "KORU/KORU_Units"})
        for (auto it = fs::recursive_directory_iterator(res.root() / folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".json")
                names.push_back(fs::relative(it->path(), res.root()).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every template parses and builds through the code the game instantiates it with (the engine's
// and the game's component types), so a member of the wrong type shows here, not mid-battle.
// Nothing wakes: no behaviour runs.
void checkTemplates(const engine::Resources& res, const std::function<void(engine::Templates&)>& registerTypes,
                    std::vector<std::string>& out) {
    engine::World world(res.root(), 1);
    registerServiceTypes(world.templates());
    if (registerTypes) registerTypes(world.templates());
    // The ones start-up itself instantiates.
    for (const char* required : {"prefab/tools", "prefab/mainGame"}) {
        std::error_code ec;
        // One that is there but no plain file is reported by the loop below.
        if (!std::filesystem::exists(std::filesystem::symlink_status(*res.pathOf(required), ec)))
            out.push_back(fileOf(required) + ": the template is missing");
    }
    for (const std::string& name : templateNames(res)) {
        try {
            auto t = world.templates().get(name);
            world.templates().check(*t, world.root());
        } catch (const engine::FileReadError& e) {
            out.push_back(fileOf(name) + ": " + e.reason());
        } catch (const std::exception& e) {
            out.push_back(fileOf(name) + ": " + e.what());
        }
    }
}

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
            if (auto text = readForCheck(res, path, out)) {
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
    // A template that will not read or parse is reported once, by checkTemplates.
    for (const std::string& name : templateNames(res)) {
        std::vector<std::string> ignored;
        auto text = readForCheck(res, name, ignored);
        if (!text) continue;
        engine::Json j = engine::Json::parse(*text, nullptr, false);
        if (!j.is_discarded()) walk(name + ".json", j);
    }
}

}  // namespace

std::vector<std::string> validateAssets(const std::string& assetsDir,
                                        const std::function<void(engine::Templates&)>& registerTypes) {
    std::vector<std::string> out;
    engine::Resources res(assetsDir);
    // The build settings, read as start-up reads them.
    bool unreadable = false;
    if (auto text = readForCheck(res, "settings.json", out, &unreadable)) {
        try {
            engine::Settings::parse(*text, "settings.json");
        } catch (const std::exception& e) {
            out.push_back(e.what());
        }
    } else if (!unreadable) {
        out.push_back("settings.json: the build settings are missing");
    }
    ConfigTables tables;
    std::vector<DataProblem> problems;
    loadAllTables(res, tables, problems);
    checkStructure(tables, problems);
    checkContent(tables, problems);
    for (auto& p : problems) out.push_back(p.text());

    checkTemplates(res, registerTypes, out);
    checkSprites(res, out);
    if (const constMeta* c = tables.constConfig.find(0)) {
        for (const std::string& n : c->voicePool) {
            std::string name = "voice/" + n;
            bool broken = false;
            auto text = readForCheck(res, name, out, &broken);
            if (!text) {
                if (!broken) out.push_back("config/const.json: record \"0\", field \"voicePool\": no sound " + name + ".json");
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

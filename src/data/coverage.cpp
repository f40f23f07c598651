/*
 * Compares the codes defined by the catalogues and fixed ranges with the codes found in the loaded
 * records, and separately lists resources and sprites that records or rules name but the assets
 * lack. contentCoverage first registers its code tables with a Collector, then walks the records
 * and marks codes as used; report() turns the difference into lines in registration order. A label
 * string is the sole link between a registration and its uses, so both must spell it alike.
 * coverageReport formats that result as text, while missingAssets works alone and shares no state
 * with it. Short or empty rows are skipped, so neither depends on validation having passed.
 */
#include "data/coverage.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/catalogue.h"
#include "data/codes.h"
#include "engine/atlas.h"
#include "engine/resources.h"

namespace {

// The codes from..to, both included.
std::vector<int> range(int from, int to) {
    // Stays empty when to is below from, since the loop body never runs.
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

// Joins defined and used codes by label. A code that is used but not defined is stored and never
// reported, because report() walks the defined lists; naming bad codes is the job of the
// validation.
class Collector {
public:
    // Call this once per label: a second call would replace the codes and list the label twice.
    void add(const std::string& what, std::vector<int> defined) {
        order_.push_back(what);
        defined_[what] = std::move(defined);
    }
    // The set is created on first use, so a misspelt label raises no error here; its codes just
    // never reach a line of the report.
    void use(const std::string& what, int code) { used_[what].insert(code); }

    CoverageReport report() const {
        CoverageReport r;
        for (const std::string& what : order_) {
            // at() cannot throw here, because add() fills order_ and defined_ together.
            CoverageLine line{what, defined_.at(what), {}};
            // A label without a single use has no set at all; then all its defined codes count as
            // missing.
            const auto it = used_.find(what);
            for (int c : line.defined)
                if (it == used_.end() || !it->second.count(c)) line.missing.push_back(c);
            r.lines.push_back(std::move(line));
        }
        return r;
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<int>> defined_;
    std::map<std::string, std::set<int>> used_;
};

}  // namespace

// A report without lines also counts as complete, since all_of is true for an empty range.
bool CoverageReport::complete() const {
    return std::all_of(lines.begin(), lines.end(), [](const CoverageLine& l) { return l.missing.empty(); });
}

// The codes of a catalogue, one per row.
template <class Row, size_t N>
std::vector<int> codesOf(const std::array<Row, N>& rows, int Row::*code) {
    // The member pointer picks the code column, so one function reads kind, type and mode from
    // catalogues with different row types.
    std::vector<int> out;
    for (const Row& r : rows) out.push_back(r.*code);
    return out;
}

CoverageReport contentCoverage(const ConfigTables& t) {
    Collector c;
    c.add("effect kinds", codesOf(effectCatalogue, &effectInfo::kind));
    // These effectModes names are labels like the others, but the use side reaches them through
    // info->e4Codes. That string must equal a label added here, or the mode is not counted.
    c.add(effectModes::damage, range(0, 5));
    c.add(effectModes::heal, range(0, 3));
    c.add(effectModes::chanceCast, range(0, 2));
    c.add(effectModes::status, codesOf(statusCatalogue, &statusInfo::type));
    c.add("target modes", codesOf(targetCatalogue, &targetInfo::mode));
    c.add("trigger codes", range(0, triggerCode::count - 1));
    c.add("projectile types", range(0, bulletType::count - 1));
    c.add("projectile targets", range(0, 3));
    c.add("event cost kinds", range(0, 10));
    c.add("event reward kinds", range(0, 19));
    // Blessing types form two separate runs. The codes between them and noEffect inside the second
    // are left out, so no record is expected to use them.
    std::vector<int> bless = range(blessType::partySkill, blessType::fetterTeamPassive);
    for (int b : range(blessType::nextRunCoins, blessType::machineFetterSkill))
        if (b != blessType::noEffect) bless.push_back(b);
    c.add("blessing effect types", bless);
    c.add("curse effect types", range(0, curseType::count - 1));
    c.add("potion effect kinds", range(0, potionKind::count - 1));
    c.add("potion use types", range(0, potionUse::count - 1));
    c.add("talent skill types", range(0, talentType::count - 1));
    c.add("run modifier keys", range(0, 22));
    c.add("enemy types", range(0, 5));
    c.add("warning grades", range(0, 3));
    // Starts at 1 because 0 is the weapon type of pieces that are not weapons; the use side counts
    // position 0 alone for the same reason.
    c.add("weapon types", range(1, 4));
    c.add("equipment positions", range(0, 2));
    c.add("equipment qualities", range(0, 4));
    c.add("achievement kinds", {-1, 0, 100});  // hero group, fetter wins, curses held

    for (const auto& [id, s] : t.skillConfig) {
        c.use("trigger codes", s.triggerType);
        c.use("projectile types", s.bulletType);
        // Without a projectile the target field has no effect, so counting it would make a code
        // look used that the game never shows.
        if (s.bulletType != bulletType::none) c.use("projectile targets", s.bulletTarget);
        for (const auto& row : s.effectData) {
            // The effect kind sits at index 3, so a shorter row cannot be classified.
            // checkStructure reports such rows.
            if (row.size() < 4) continue;
            const int kind = static_cast<int>(row[3]);
            c.use("target modes", static_cast<int>(row[1]));
            c.use("effect kinds", kind);
            if (row.size() > 4)
                if (const effectInfo* info = effectInfoOf(kind); info && info->e4Codes)
                    c.use(info->e4Codes, static_cast<int>(row[4]));
        }
    }
    for (const auto& [id, e] : t.eventConfig) {
        for (const auto& row : e.cost)
            if (!row.empty()) c.use("event cost kinds", row[0]);
        for (const auto& row : e.reward)
            if (!row.empty()) c.use("event reward kinds", row[0]);
    }
    for (const auto& [id, b] : t.blessConfig) c.use("blessing effect types", b.effectType);
    for (const auto& [id, e] : t.evilEnergyConfig) c.use("curse effect types", e.effectType);
    for (const auto& [id, p] : t.potionConfig) {
        c.use("potion use types", p.useType);
        for (const auto& row : p.effect)
            if (!row.empty()) c.use("potion effect kinds", static_cast<int>(row[0]));
    }
    for (const auto& [id, h] : t.heroConfig)
        for (const auto& row : h.effect)
            if (!row.empty()) c.use("talent skill types", static_cast<int>(row[0]));
    // The first entry is the modifier key and the second its value, so the key alone is counted.
    for (const auto& [id, n] : t.treeConfig)
        if (!n.effect.empty()) c.use("run modifier keys", static_cast<int>(n.effect[0]));
    for (const auto& [id, e] : t.enemyConfig) {
        c.use("enemy types", e.type);
        c.use("warning grades", e.warningQuality);
    }
    for (const auto& [id, e] : t.equipConfig) {
        if (e.position == 0) c.use("weapon types", e.weaponType);
        c.use("equipment positions", e.position);
        c.use("equipment qualities", e.quality);
    }
    // Folds the type into the three bands registered above: -3 counts as -1, 42 as 0 and 250 as
    // 100.
    for (const auto& [id, a] : t.achieveConfig) c.use("achievement kinds", a.type < 0 ? -1 : a.type < 100 ? 0 : 100);
    return c.report();
}

std::vector<std::string> coverageReport(const ConfigTables& tables) {
    std::vector<std::string> out;
    for (const CoverageLine& l : contentCoverage(tables).lines) {
        std::string s = l.what + ": " + std::to_string(l.used()) + " of " + std::to_string(l.defined.size()) + " used";
        // A fully used table ends after "used", so the missing part appears solely on lines with a
        // gap.
        if (!l.missing.empty()) {
            s += "; missing";
            for (size_t i = 0; i < l.missing.size(); ++i) s += (i ? ", " : " ") + std::to_string(l.missing[i]);
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::string> missingAssets(const ConfigTables& t, const engine::Resources& res) {
    // A set sorts the lines and folds repeats: one resource named twice by the same owner gives
    // one line, by two owners two lines.
    std::set<std::string> lines;
    auto resource = [&](const std::string& name, const std::string& who) {
        if (!name.empty() && !res.exists(name)) lines.insert(name + " (" + who + ")");
    };
    // An absent text and a parse error both give nullopt, so a broken atlas shows up as missing
    // sprites instead of stopping the list.
    auto atlas = [&](const char* name) -> std::optional<engine::SpriteAtlas> {
        try {
            auto text = res.text(name);
            if (!text) return std::nullopt;
            return engine::SpriteAtlas::parse(name, *text);
        } catch (...) {
            return std::nullopt;
        }
    };
    const auto icons = atlas("icon/icon");
    const auto equip = atlas("KORU/KORU_Sprites/equip");
    auto icon = [&](const std::string& sprite, const std::string& who) {
        // Without the atlas no sprite can be found, so each non-empty name is listed.
        if (!sprite.empty() && (!icons || !icons->find(sprite))) lines.insert("icon/icon sprite " + sprite + " (" + who + ")");
    };

    for (const auto& [id, h] : t.heroConfig) {
        resource("KORU/KORU_Units/" + h.model, "hero " + std::to_string(id));
        icon(h.icon, "hero " + std::to_string(id));
        icon(h.icon + "_unlock", "hero " + std::to_string(id) + " before it is revealed");
    }
    for (const auto& [id, e] : t.enemyConfig) resource("KORU/KORU_Units/" + e.prefab, "enemy " + std::to_string(id));
    for (const auto& [id, s] : t.skillConfig) {
        // The empty check comes before the prefix is added; otherwise "prefab/" alone would count
        // as a name and be reported.
        resource(s.bulletGfx.empty() ? "" : "prefab/" + s.bulletGfx, "skill " + std::to_string(id));
        resource(s.effectGfx.empty() ? "" : "prefab/" + s.effectGfx, "skill " + std::to_string(id));
        icon(s.icon, "skill " + std::to_string(id));
        for (const std::string* snd : {&s.bulletSfx, &s.effectSfx})
            if (!snd->empty()) resource("voice/" + *snd, "skill " + std::to_string(id));
        for (const auto& row : s.effectData) {
            // Short rows get -1, which matches neither summon kind.
            const int kind = row.size() > 3 ? static_cast<int>(row[3]) : -1;
            if (kind == effectKind::summonVoidGod)
                resource("KORU/KORU_Units/nihilityGod", "void god summons");
            if (kind == effectKind::summonMachine)
                resource("KORU/KORU_Units/machinePrefab", "machine summons");
        }
    }
    for (const auto& [id, b] : t.blessConfig) icon(b.icon, "blessing " + std::to_string(id));
    for (const auto& [id, e] : t.evilEnergyConfig) {
        icon(e.icon, "curse " + std::to_string(id));
        icon("evilEnergy" + std::to_string(id), "curse " + std::to_string(id) + " in the curse list");
    }
    for (const auto& [id, p] : t.potionConfig) icon(p.icon, "potion " + std::to_string(id));
    for (const auto& [id, n] : t.treeConfig) icon(n.icon, "talent " + std::to_string(id));
    for (const auto& [id, e] : t.equipConfig) {
        // Keeps the part after the last slash: "a/b/sword" gives "sword". Without a slash, npos +
        // 1 wraps to 0 and the whole name stays.
        const std::string sprite = e.image.substr(e.image.rfind('/') + 1);
        // Names the family by its level-0 id, so 101 and 102 are both listed as 100 and a picture
        // they share takes one line.
        if (!equip || !equip->find(sprite))
            lines.insert("KORU/KORU_Sprites/equip sprite " + sprite + " (equipment " + std::to_string(e.id - e.id % 10) + ")");
    }
    // Sprites and visuals the rules name directly.
    for (int i = 0; i <= 5; ++i) {
        icon("type" + std::to_string(i), "warning marks");
        icon("boss" + std::to_string(i), "boss rooms");
    }
    for (int i = 0; i < roomType::count; ++i) icon("roomIcon" + std::to_string(i), "road map");
    for (const char* s : {"chest10", "chest11", "chest20", "chest21", "chest30", "chest31", "bloodBig", "slotIcon0",
                          "slotIcon1", "slotIcon2", "slotIcon3", "slotIcon4", "bankBusinessIcon0", "bankBusinessIcon1"})
        icon(s, "rooms");
    for (int p = professionId::every; p < professionId::count; ++p) icon("professionIcon" + std::to_string(p), "professions");
    for (const char* m : {"map/forestGreen", "map/forestYellow", "map/forestBlue"}) resource(m, "chapter backgrounds");
    // Uses find() because at() would throw without a constants record; here the sounds are simply
    // skipped.
    if (const constMeta* c = t.constConfig.find(0))
        for (const std::string& v : c->voicePool) resource("voice/" + v, "voicePool");
    return {lines.begin(), lines.end()};
}

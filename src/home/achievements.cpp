/*
 * Judges the player's achievements against saved counters, hands out their awards, and runs the
 * panel that shows both. The saved "achieveState" map links the parts: evaluation moves entries
 * between open, reached and claimed, claiming accepts only reached ones, and the panel reads the
 * map back from the store on each redraw. In the panel, set-up creates one entry node per saved
 * achievement, then a refresh ranks the kills, rechecks the states and redraws. A click on a
 * reached entry claims it, shows the award and runs the same refresh again.
 */
#include "home/achievements.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "home/system_control.h"
#include "services/tools.h"

namespace {

using StateMap = std::map<int, std::vector<int>>;
using CountMap = std::map<int, int>;

// Returns a pointer so that callers can tell a counter missing from the profile (nullptr, which
// they report) from one that stands at 0.
const int* countOf(const CountMap& m, int key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

// Brings each saved state up to date and returns how many stand at reached afterwards, including
// those that were reached before the call. The sign and size of the table's type choose the
// counter: below 0 the hero group -type, 0 to 99 the fetter of that number, 100 and up the curse
// count. Rows that are skipped go back to the store unchanged.
int evaluateAchievements(engine::SaveStore& store, const ConfigTables& tables, std::vector<std::string>* skipped) {
    StateMap states = store.load<StateMap>("achieveState");
    const CountMap three = store.loadOr<CountMap>("threeCount", {});
    const CountMap fetters = store.loadOr<CountMap>("fetterPassCount", {});
    const int curses = store.loadOr<int>("evilEnergyCount", 0);
    // Only reports: it logs the line and, when the caller passed a list, adds it there. Leaving
    // the entry alone is up to the branch that calls it.
    auto skip = [&](int id, const std::string& why) {
        const std::string line = fmt::format("achievement {}: {}; left as it is", id, why);
        engine::logWarning(line);
        if (skipped) skipped->push_back(line);
    };
    int reached = 0;
    for (auto& [id, row] : states) {
        const achieveMeta* meta = tables.achieveConfig.find(id);
        if (!meta) {
            skip(id, "the achievement table has no such id");
            continue;
        }
        if (row.size() < 2) {
            skip(id, "its saved state is not [state, stage]");
            continue;
        }
        // A reference into the loaded map, so assigning to it changes what the save after the loop
        // writes.
        int& state = row[0];
        const int stage = row[1];
        const auto targets = static_cast<int>(meta->target.size());
        if (meta->type < 0) {
            const int* count = countOf(three, -meta->type);
            if (!count) skip(id, fmt::format("the profile counts no hero group {}", -meta->type));
            else if (targets < 1) skip(id, "it has no target");
            else if (state == achieveStateCode::open && *count >= meta->target[0]) state = achieveStateCode::reached;
        } else if (meta->type < 100) {
            const int* count = countOf(fetters, meta->type);
            // Only fetter achievements have stages that reopen. With targets {5, 10} and a count
            // of 7, stage 0 is reached; claiming it leaves [claimed, 1]. The next pass compares 7
            // with 10 and sets it open again. Once the last stage is claimed the stage is 2, equal
            // to the number of targets, so it stays claimed for good. A reached entry is not
            // compared again and waits for its claim.
            const bool compare = state == achieveStateCode::open || (state == achieveStateCode::claimed && stage < targets);
            // A finished achievement, claimed with its stage at or past the end, is not compared
            // and so passes without a report. An open one with such a stage, or either with a
            // negative one, is reported instead of indexing outside the targets.
            if (!count) skip(id, fmt::format("the profile counts no fetter {}", meta->type));
            else if (compare && (stage < 0 || stage >= targets)) skip(id, fmt::format("stage {} is past its {} targets", stage, targets));
            else if (compare) state = *count < meta->target[static_cast<size_t>(stage)] ? achieveStateCode::open : achieveStateCode::reached;
        } else {
            if (targets < 1) skip(id, "it has no target");
            else if (state == achieveStateCode::open && curses >= meta->target[0]) state = achieveStateCode::reached;
        }
        // Counted after the branches, so an entry whose counter is missing still counts if it was
        // saved as reached. Entries dropped by the two checks at the top of the loop do not.
        if (state == achieveStateCode::reached) ++reached;
    }
    store.save("achieveState", states);
    return reached;
}

// Pays out the current stage of a reached achievement and returns what was given, or nullopt with
// nothing saved. It trusts the saved state and compares no counters, so evaluateAchievements must
// have marked the entry as reached first. A second claim of the same stage is refused because the
// first one leaves the state at claimed.
std::optional<achieveAward> claimAchievement(engine::SaveStore& store, const ConfigTables& tables, int id) {
    const achieveMeta* meta = tables.achieveConfig.find(id);
    if (!meta) return std::nullopt;
    StateMap states = store.load<StateMap>("achieveState");
    auto it = states.find(id);
    if (it == states.end() || it->second.size() < 2 || it->second[0] != achieveStateCode::reached) return std::nullopt;
    const int s = it->second[1];
    // Everything below, and showAward later, reads the award row's first value without checking,
    // so an empty row has to be turned away here. The state stays at reached.
    if (s < 0 || s >= static_cast<int>(meta->award.size()) || meta->award[static_cast<size_t>(s)].empty()) {
        engine::logWarning(fmt::format("achievement {}: no award for stage {}; not claimed", id, s));
        return std::nullopt;
    }
    achieveAward award;
    award.row = meta->award[static_cast<size_t>(s)];
    award.stage = s;
    const auto targets = static_cast<int>(meta->target.size());
    // The award and the claim in one commit.
    store.batch([&] {
        // The order of these tests matters: a negative type is a hero whatever the length of its
        // row, and a row of two or more values is an exchange even when the type is above 99.
        if (meta->type < 0) {
            award.kind = achieveAward::hero;
            auto locks = store.load<std::map<int, bool>>("heroLock");
            // Whatever the key suggests, true is the value that a claim writes for the hero just
            // won.
            locks[award.row[0]] = true;
            store.save("heroLock", locks);
        } else if (award.row.size() >= 2) {
            award.kind = achieveAward::exchange;
            auto unlocks = store.loadOr<std::vector<std::vector<int>>>("unlockBless", {});
            // Exchanges and single blesses share the "unlockBless" list, and the length of the row
            // tells them apart: two ids for an exchange, one for a bless.
            unlocks.push_back({award.row[0], award.row[1]});
            store.save("unlockBless", unlocks);
        } else if (meta->type > 99) {
            award.kind = achieveAward::curse;
            // Only a flag is saved for a curse; the id in the award row serves the reward view.
            store.save("unlockEvilEnergy", true);
        } else {
            award.kind = achieveAward::bless;
            auto unlocks = store.loadOr<std::vector<std::vector<int>>>("unlockBless", {});
            unlocks.push_back({award.row[0]});
            store.save("unlockBless", unlocks);
        }
        // Moving the stage on lets the next evaluation open a fetter achievement for its next
        // target. Hero and curse awards keep their stage. The stage was checked against the awards
        // above, not the targets, hence the separate bound here.
        if ((award.kind == achieveAward::exchange || award.kind == achieveAward::bless) && s < targets)
            it->second[1] = s + 1;
        it->second[0] = achieveStateCode::claimed;
        store.save("achieveState", states);
    });
    return award;
}

// Picks the up to three largest counts, biggest first, as [key, count] pairs. Equal counts go to
// the smaller key, because the map is walked in ascending order and max_element returns the first
// maximum: {1: 4, 2: 9, 3: 9, 5: 1} gives [2, 9], [3, 9], [1, 4]. Counts of 0 are ranked too; the
// panel filters them out.
std::vector<std::array<int, 2>> killrank(const std::map<int, int>& dic) {
    std::vector<int> keys, values;
    for (const auto& [k, v] : dic) {
        keys.push_back(k);
        values.push_back(v);
    }
    std::vector<std::array<int, 2>> top;
    for (int n = 0; n < 3 && !values.empty(); ++n) {
        const auto best = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        top.push_back({keys[best], values[best]});
        // Both vectors lose the same position, so that keys[i] still belongs to values[i] in the
        // next round.
        keys.erase(keys.begin() + static_cast<long>(best));
        values.erase(values.begin() + static_cast<long>(best));
    }
    return top;
}

// ---------------------------------------------------------------- the panel

namespace {

// For children the panel cannot work without: a missing one throws. The setters below instead do
// nothing when the node or its component is absent.
engine::Node& childAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault("template \"" + root.name + "\" has no child \"" + path + "\"");
    return *n;
}

engine::Label* labelAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    return n ? n->getComponent<engine::Label>() : nullptr;
}

void setText(engine::Node& root, const std::string& path, const std::string& text) {
    if (engine::Label* l = labelAt(root, path)) l->text = text;
}

void setSprite(engine::Node& root, const std::string& path, const std::string& sprite) {
    engine::Node* n = root.find(path);
    if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) img->sprite = sprite;
}

void show(engine::Node& root, const std::string& path, bool on) {
    if (engine::Node* n = root.find(path)) n->setActive(on);
}

engine::Button& buttonAt(engine::Node& root, const std::string& path) {
    engine::Node& n = childAt(root, path);
    engine::Button* b = n.getComponent<engine::Button>();
    if (!b) throw DataFault("template \"" + root.name + "\" has no button \"" + path + "\"");
    return *b;
}

std::string blessIcon(const Tools& t, int id) {
    const blessMeta* m = t.blessConfig.find(id);
    return m ? "icon/" + m->icon : "";
}

std::string curseIcon(const Tools& t, int id) {
    const evilEnergyMeta* m = t.evilEnergyConfig.find(id);
    return m ? "icon/" + m->icon : "";
}

std::string heroIcon(const Tools& t, int id, const std::string& suffix = "") {
    const heroMeta* m = t.heroConfig.find(id);
    return m ? "icon/" + m->icon + suffix : "";
}

}  // namespace

// Looks up the node that shows an achievement now. Entries are dealt out afresh on each redraw, so
// the answer holds only until the next renewShow. Returns nullptr when the id is not shown or its
// node is gone.
engine::Node* achievement::entryOf(int id) const {
    for (const auto& [index, shown] : entryIds_)
        if (shown == id && static_cast<size_t>(index) < achieveNodes.size()) return achieveNodes[static_cast<size_t>(index)].get();
    return nullptr;
}

// Meant to run once per panel: a second call would add the button listeners again and instantiate
// another set of entries beside the first.
void achievement::initAchieve(systemControl* sC) {
    sysCtrl = sC;
    Tools& t = Tools::current();
    engine::Node& self = node();
    setText(self, "title", t.getLocalString("achievementTitle"));
    setText(self, "minionKillRank/title", t.getLocalString("minionKillTitle"));
    setText(self, "eliteKillRank/title", t.getLocalString("eliteKillTitle"));
    setText(self, "bossKillRank/title", t.getLocalString("bossKillTitle"));
    // The listeners hold a weak reference, so a click that arrives after the panel has gone does
    // nothing.
    engine::Weak<achievement> weak(this);
    buttonAt(self, "exitButton").onClick.addListener([weak] {
        if (achievement* a = weak.get()) {
            Tools::current().playAudio("click");
            // World::destroy only marks the node here and frees it at the end of the frame, so the
            // panel is still there while this listener finishes.
            a->world().destroy(&a->node());
        }
    });
    buttonAt(self, "reward/close").onClick.addListener([weak] {
        if (achievement* a = weak.get()) {
            Tools::current().playAudio("click");
            a->closeReward();
        }
    });
    show(self, "reward", false);
    engine::Node& layout = childAt(self, "heros/viewport/content/layout");
    const auto entry = t.loadTemplate("achieveItem");
    const auto states = t.store->load<std::map<int, std::vector<int>>>("achieveState");
    achieveNodes.clear();
    // The number of entries is fixed here, and renewShow only fills them, so they must exist
    // before renewData runs below.
    for (size_t i = 0; i < states.size(); ++i) achieveNodes.emplace_back(&world().templates().instantiate(*entry, layout));
    // The scroll area holds every entry.
    const float height = static_cast<float>(states.size()) * 80.0f + 16.0f;
    // Both nodes need the same height: 80 units per entry plus 16, so 10 entries give 816.
    for (const char* p : {"heros/viewport/content", "heros/viewport/content/layout"})
        childAt(self, p).rect().sizeDelta.y = height;
    renewData();
}

// Recomputes everything the panel shows. The states must be rechecked before renewShow, which
// reads them back from the store; without a system control the panel evaluates them itself.
void achievement::renewData() {
    Tools& t = Tools::current();
    const auto kills = t.store->loadOr<std::map<int, std::vector<int>>>("killCount", {});
    std::array<std::map<int, int>, 3> grades;
    // Turns one row per hero into one map per enemy grade, as killrank expects. A short row counts
    // as 0 for the rest: [12, 3] gives 12 minions, 3 elites and 0 bosses.
    for (const auto& [hero, row] : kills)
        for (size_t g = 0; g < 3; ++g) grades[g][hero] = g < row.size() ? row[g] : 0;
    minionMax = killrank(grades[0]);
    eliteMax = killrank(grades[1]);
    bossMax = killrank(grades[2]);
    if (sysCtrl) sysCtrl->recheckAchieveState();
    else evaluateAchievements(*t.store, t);
    renewShow();
}

// Redraws from the store and the three rankings. Entry nodes are reused by position and not tied
// to an id, so whatever an earlier achievement left on a node has to be reset before the new one
// is drawn.
void achievement::renewShow() {
    Tools& t = Tools::current();
    engine::SaveStore& s = *t.store;
    engine::Node& self = node();
    const std::pair<const char*, const std::vector<std::array<int, 2>>*> boards[] = {
        {"minionKillRank", &minionMax}, {"eliteKillRank", &eliteMax}, {"bossKillRank", &bossMax}};
    for (const auto& [board, top] : boards)
        for (size_t i = 0; i < 3; ++i) {
            // A place stays unranked when fewer heroes are listed or when the hero in it has no
            // kills.
            const bool some = i < top->size() && (*top)[i][1] != 0;
            setText(self, fmt::format("{}/rank{}", board, i),
                    some ? t.getLocalString(fmt::format("heroName{}", (*top)[i][0])) + " " + std::to_string((*top)[i][1])
                         : t.getLocalString("noRank"));
        }
    std::string common;
    // The first element is spelled out as std::pair because the list's element type is deduced
    // from it; the bare braces after it could not supply one.
    for (const auto& [label, key] : {std::pair{"purchaseCount", "purchase"}, {"earnCount", "earn"},
                                     {"talentSkillUpCount", "talentskillup"}, {"unlockEquipCount", "unlockequip"},
                                     {"getEquipCount", "getequip"}, {"getBlessCount", "getbless"},
                                     {"getMagicCount", "getmagic"}})
        common += t.getLocalString(label) + " " + std::to_string(s.loadOr<int>(key, 0)) + "\r\n";
    setText(self, "commonText", common);

    const auto states = s.load<std::map<int, std::vector<int>>>("achieveState");
    const auto three = s.loadOr<std::map<int, int>>("threeCount", {});
    const auto fetters = s.loadOr<std::map<int, int>>("fetterPassCount", {});
    const int curses = s.loadOr<int>("evilEnergyCount", 0);
    for (auto& l : achieveList) l.clear();
    for (const auto& [id, row] : states) {
        const int state = row.empty() ? 0 : row[0];
        // Display order: reached first, then the unfinished (a row without a state lands here as
        // well), then claimed. Within a group the ids ascend, as the map yields them.
        achieveList[state == achieveStateCode::reached ? 0 : state == achieveStateCode::claimed ? 2 : 1].push_back(id);
    }
    entryIds_.clear();
    size_t index = 0;
    engine::Weak<achievement> weak(this);
    for (const auto& group : achieveList)
        for (int id : group) {
            if (index >= achieveNodes.size()) break;
            engine::Node* e = achieveNodes[index].get();
            // The position is recorded and used up before the null check, so a node that has gone
            // leaves a gap and does not shift the ids after it.
            entryIds_[static_cast<int>(index)] = id;
            ++index;
            if (!e) continue;
            const auto& row = states.at(id);
            const int state = row.size() > 0 ? row[0] : 0, stage = row.size() > 1 ? row[1] : 0;
            show(*e, "red", false);
            show(*e, "got", false);
            show(*e, "back/change", false);
            show(*e, "back/lock", true);
            auto* press = e->getComponent<engine::Button>();
            // Without this, a reused entry would still claim the achievement it showed before, and
            // each redraw would add one more listener.
            if (press) press->onClick.removeAllListeners();
            engine::Color colour{248 / 255.0f, 236 / 255.0f, 175 / 255.0f, 1};
            if (state == achieveStateCode::claimed) {
                show(*e, "got", true);
                setText(*e, "got", t.getLocalString("achieveGot"));
                colour = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
            } else if (state == achieveStateCode::reached) {
                show(*e, "red", true);
                colour = {1, 1, 0, 1};
            }
            if (auto* img = e->getComponent<engine::Image>()) img->color = colour;
            const achieveMeta* meta = t.achieveConfig.find(id);
            // With no targets or no awards there is no progress to show: the entry gets its plain
            // description and, as the claim listener is added further down, no way to claim it.
            if (!meta || meta->target.empty() || meta->award.empty()) {
                setText(*e, "des", t.getLocalString(fmt::format("achieveDes{}", id)));
                continue;
            }
            int count = 0, target = 0;
            std::string unit = t.getLocalString("times"), icon;
            const auto targets = static_cast<int>(meta->target.size());
            if (meta->type < 0) {
                auto c = three.find(-meta->type);
                count = c == three.end() ? 0 : c->second;
                // The clamp keeps the index inside the targets when the saved stage is negative or
                // past the end.
                target = meta->target[static_cast<size_t>(std::clamp(stage, 0, targets - 1))];
                icon = meta->award[0].empty() ? "" : heroIcon(t, meta->award[0][0], "_unlock");
            } else if (meta->type < 100) {
                auto c = fetters.find(meta->type);
                count = c == fetters.end() ? 0 : c->second;
                // A finished achievement's stage equals the number of targets, one past the last
                // index, so it goes on showing its last stage: with 2 targets, stage 2 shows row
                // 1.
                const int rowIndex = std::clamp(stage == targets ? stage - 1 : stage, 0, targets - 1);
                target = meta->target[static_cast<size_t>(rowIndex)];
                // The table may hold fewer award rows than targets, so the row is checked before
                // it is read.
                if (static_cast<size_t>(rowIndex) < meta->award.size() && !meta->award[static_cast<size_t>(rowIndex)].empty()) {
                    const auto& a = meta->award[static_cast<size_t>(rowIndex)];
                    icon = blessIcon(t, a[0]);
                    // Two ids in the row mean an exchange, which is marked with the change sign in
                    // place of the lock.
                    if (a.size() >= 2) {
                        show(*e, "back/change", true);
                        show(*e, "back/lock", false);
                    }
                }
            } else {
                count = curses;
                target = meta->target[static_cast<size_t>(std::clamp(stage, 0, targets - 1))];
                unit = t.getLocalString("ge");
                icon = meta->award[0].empty() ? "" : curseIcon(t, meta->award[0][0]);
            }
            setText(*e, "des", fmt::format("{}({}/{}){}", t.getLocalString(fmt::format("achieveDes{}", id)), count, target, unit));
            setSprite(*e, "icon/icon", icon);
            // Only reached entries can be clicked. The id is captured by value because the
            // listener outlives this loop.
            if (state == achieveStateCode::reached && press)
                press->onClick.addListener([weak, id] {
                    if (achievement* a = weak.get()) {
                        Tools::current().playAudio("click");
                        a->claim(id);
                    }
                });
        }
}

// A refused claim changes nothing on screen. After a successful one the refresh evaluates again,
// so a staged achievement moves straight on to its next target and the entries are sorted anew;
// the reward view stays open, as the redraw does not touch it.
void achievement::claim(int id) {
    Tools& t = Tools::current();
    const std::optional<achieveAward> award = claimAchievement(*t.store, t, id);
    if (!award) return;
    showAward(id, *award);
    renewData();
}

// Fills the reward view from the award alone. It needs a row with at least one id, and two for an
// exchange, which claimAchievement ensures by its checks and its choice of kind.
void achievement::showAward(int /*id*/, const achieveAward& a) {
    Tools& t = Tools::current();
    engine::Node& self = node();
    show(self, "reward", true);
    // Both halves are hidden first, since an earlier award may have left the other one showing.
    show(self, "reward/get", false);
    show(self, "reward/exchange", false);
    const int first = a.row[0];
    switch (a.kind) {
        case achieveAward::hero:
            show(self, "reward/get", true);
            setText(self, "reward/title", t.getLocalString("unlockNewHero"));
            setText(self, "reward/get/name", t.getLocalString(fmt::format("heroName{}", first)));
            setText(self, "reward/get/des", t.getLocalString(fmt::format("heroSkillDes{}", first)));
            setSprite(self, "reward/get/icon", heroIcon(t, first));
            break;
        case achieveAward::exchange:
            show(self, "reward/exchange", true);
            setText(self, "reward/title", t.getLocalString("exchangeBless"));
            for (size_t k = 0; k < 2; ++k) {
                const int b = a.row[k];
                setSprite(self, fmt::format("reward/exchange/iconExchange{}/icon", k), blessIcon(t, b));
                setText(self, fmt::format("reward/exchange/name{}", k), t.getLocalString(fmt::format("blessName{}", b)));
                setText(self, fmt::format("reward/exchange/des{}", k), t.getLocalString(fmt::format("blessDes{}", b)));
            }
            break;
        case achieveAward::curse:
            show(self, "reward/get", true);
            setText(self, "reward/title", t.getLocalString("unlockNewEvilEnergy"));
            setText(self, "reward/get/name", t.getLocalString(fmt::format("evilEnergyName{}", first)));
            setText(self, "reward/get/des", t.getLocalString(fmt::format("evilEnergyDes{}", first)));
            setSprite(self, "reward/get/icon", curseIcon(t, first));
            break;
        case achieveAward::bless:
            show(self, "reward/get", true);
            setText(self, "reward/title", t.getLocalString("unlockNewBless"));
            setText(self, "reward/get/name", t.getLocalString(fmt::format("blessName{}", first)));
            setText(self, "reward/get/des", t.getLocalString(fmt::format("blessDes{}", first)));
            setSprite(self, "reward/get/icon", blessIcon(t, first));
            break;
    }
}

// Only hides the view; its texts and icons stay until showAward fills it again.
void achievement::closeReward() { show(node(), "reward", false); }

// Blessings: the bag, the two look-ups, the event blessings and the skills blessings hand out at
// battle start (the icon row is the view's). Rule blessings are read where their rule is applied.
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

namespace {

// A blessing's first factor as a whole number, cut towards zero, so 2.9 gives 2. An empty factor
// list throws with the blessing's id rather than reading past the end of the vector.
int f0Of(const std::vector<float>& factor, int id) {
    if (factor.empty()) throw DataFault("blessing " + std::to_string(id) + " has no effectFactor");
    return static_cast<int>(factor[0]);
}

// The skill entry, its running cooldown and its full cooldown sit in three parallel vectors, so
// the three pushes belong together. Leaving one out would pair later skills with the wrong
// cooldown.
void addActive(PlayerObj& unit, int skill) {
    const skillMeta& meta = Tools::current().skillConfig[skill];
    unit.skill.skills.push_back({skill, 0});
    unit.skill.skillCDNow.push_back(meta.skillCDStart);
    unit.skill.skillCD.push_back(meta.skillCD);
}

// Matches on the fetter id in e[0] and ignores the level in e[1]. The per-hero branch of
// blessBattleStart compares the level itself.
bool hasFetter(const solider& s, int fetter) {
    for (const auto& e : s.fetter)
        if (e[0] == fetter) return true;
    return false;
}

// How many times a hero gets the passive of a skill blessing without a fetter (types 0 to 11).
int heroCount(const solider& s, int effectType) {
    const Tools& t = Tools::current();
    switch (effectType) {
        case blessType::fetterPassive: return 1;
        case blessType::openSlotPassive:
        case blessType::fullSlotsPassive: {
            bool open = false;
            // −1 is an empty slot and −2 a locked one; either makes the hero count as having an
            // open slot.
            for (const auto& slot : s.equips) open = open || slot[0] == -1 || slot[0] == -2;
            // One flag answers both types: with an open slot openSlotPassive gives 1 and
            // fullSlotsPassive 0, and without one it is the other way round.
            return (effectType == blessType::openSlotPassive) == open ? 1 : 0;
        }
        case blessType::manyFettersPassive: return s.fetter.size() >= 2 ? 1 : 0;
        case blessType::fewFettersPassive: return s.fetter.size() < 2 ? 1 : 0;
        case blessType::lowQualityPassive: {
            int n = 0;
            // Counts items rather than answering yes or no, so a hero wearing three items below
            // quality 2 gets the passive three times.
            for (const auto& slot : s.equips)
                if (slot[0] > 0 && t.equipConfig[slot[0]].quality < 2) ++n;
            return n;
        }
        case blessType::topQualityPassive:
            for (const auto& slot : s.equips)
                if (slot[0] > 0 && t.equipConfig[slot[0]].quality == 4) return 1;
            return 0;
        // The two range types leave a gap: a hero with an attack distance of exactly 3 gets
        // neither passive.
        case blessType::longRangePassive: return s.stats.attackDistance > 3 ? 1 : 0;
        case blessType::shortRangePassive: return s.stats.attackDistance < 3 ? 1 : 0;
        case blessType::lowHealthPassive:
            // The casts keep the fraction, since whole-number division would turn 50 of 100 into 0
            // and pass the test. 29 of 100 qualifies and 30 of 100 does not. The bloodMax test
            // comes first to rule out a division by zero.
            return s.bloodMax > 0 && static_cast<float>(s.bloodNow) / static_cast<float>(s.bloodMax) < 0.3f ? 1 : 0;
        default: return 0;
    }
}

}  // namespace

int blessState::getABless(int id, bool showVoice) {
    Tools& t = Tools::current();
    t.blessConfig[id];  // an id the table lacks stops here, before the bag changes
    if (showVoice) t.playAudio("bless");
    blessBag.push_back(id);
    ++run_.purse().battleGetBlessCount;
    run_.itemView().blessingAdded(id);
    return 0;
}

// Takes a place, not an id, because the bag may hold the same blessing twice and the view must
// drop the matching icon. The place must lie inside the bag; erase does not check it.
void blessState::removeAt(size_t at) {
    blessBag.erase(blessBag.begin() + static_cast<long>(at));
    run_.itemView().blessingRemoved(at);
}

bool blessState::loseBless(int id) {
    for (size_t i = 0; i < blessBag.size(); ++i)
        if (blessBag[i] == id) {
            // Returning straight after the removal leaves a second copy of the id in the bag and
            // avoids walking on over shifted places.
            removeAt(i);
            return true;
        }
    return false;
}

// Rule blessings of one type never stack: the one gained last decides.
const std::vector<float>* blessState::getBlessData(int type) const {
    // The loop has no early exit: with matching blessings at places 0 and 3, the one at 3
    // overwrites the one at 0.
    const std::vector<float>* found = nullptr;
    for (int id : blessBag)
        if (const blessMeta& b = Tools::current().blessConfig[id]; b.effectType == type) found = &b.effectFactor;
    return found;
}

// The first blessing of the type fires, with its own factor; 101 and 102 are used up.
void blessState::doBless(int type) {
    Tools& t = Tools::current();
    // The bag's size stands for "not found", as no valid place can equal it.
    size_t at = blessBag.size();
    for (size_t i = 0; i < blessBag.size(); ++i)
        if (t.blessConfig[blessBag[i]].effectType == type) {
            at = i;
            break;
        }
    if (at == blessBag.size()) return;
    // The id is copied because using the blessing up erases its entry, while the factor is still
    // read afterwards.
    const int id = blessBag[at];
    const blessMeta& meta = t.blessConfig[id];
    auto useUp = [this, at] { removeAt(at); };
    switch (type) {
        case blessType::nextRunCoins:
            // The amount comes from the chapter reached, not from the factor: a value of 3 saves
            // 30.
            if (t.store) t.store->save("startCoin", run_.chapterReached() * 10);
            break;
        case blessType::coinsOnHeroDeath:
            useUp();
            run_.purse().changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            break;
        case blessType::coinsWhenBroke:
            // Removal comes before the payout because the stored place is right only while the bag
            // is unchanged. It also means that whatever the payout sets off finds the blessing
            // gone.
            useUp();
            run_.purse().changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            run_.cancelALoan();
            break;
        case blessType::coinsWhenWounded:
        case blessType::coinsPerWin:
            run_.purse().changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            break;
        case blessType::eliteEquipment:
            // The equipment of its factor, at level 0, into the bag (lost when the bag is full).
            run_.inventory().getAEquip(f0Of(meta.effectFactor, id), 0);
            break;
        default:
            break;
    }
}

void blessState::blessBattleStart() {
    const Tools& t = Tools::current();
    PlayerObj* nonameUnit = run_.battle().noname.get();
    const auto& soliderGroup = run_.battle().soliderGroup;
    auto heroAt = [this](size_t i) { return run_.heroAt(i); };
    for (int id : blessBag) {
        const blessMeta& m = t.blessConfig[id];
        const int type = m.effectType;
        // Types 100 and above and −2, −3, −5 act elsewhere.
        if (type >= blessType::nextRunCoins || type == blessType::enemyPassive ||
            type == blessType::summonPassive || type == blessType::machinePassive)
            continue;
        // Read after the skip above, so a blessing of a skipped type may have an empty factor
        // without stopping the battle start.
        const int f0 = f0Of(m.effectFactor, id);
        if (type >= 0) {
            // triggerLevel picks the rule: 0 or more is tested hero by hero, −100 asks for the
            // fetter on three heroes, and another negative number is a count of living heroes, −2
            // meaning two.
            if (m.triggerLevel >= 0) {
                for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i) {
                    solider* s = heroAt(i);
                    if (!s) continue;
                    if (m.fetter != -1) {
                        for (const auto& e : s->fetter)
                            if (e[0] == m.fetter && e[1] >= m.triggerLevel &&
                                type == blessType::fetterPassive)
                                s->skill.passiveSkills.push_back(f0);
                    } else {
                        // Repeated pushes of the same skill are how a count above 1 stacks.
                        for (int n = heroCount(*s, type); n > 0; --n) s->skill.passiveSkills.push_back(f0);
                    }
                }
            } else if (m.triggerLevel == -100) {
                // Dead heroes count here.
                bool all = true;
                // Runs to 3 even when the group is smaller, so a missing hero fails the condition.
                for (size_t i = 0; i < 3; ++i) {
                    const solider* s = i < soliderGroup.size() ? heroAt(i) : nullptr;
                    all = all && s && hasFetter(*s, m.fetter);
                }
                if (all && nonameUnit) nonameUnit->skill.passiveSkills.push_back(f0);
            } else {
                int living = 0;
                for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
                    if (const solider* s = heroAt(i); s && !s->isDead() && hasFetter(*s, m.fetter)) ++living;
                if (living < -m.triggerLevel) continue;
                // The living heroes who met the count and those without the fetter are rewarded
                // alike.
                if (type == blessType::fetterTeamPassive) {
                    for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
                        if (solider* s = heroAt(i); s && !s->isDead()) s->skill.passiveSkills.push_back(f0);
                } else if (nonameUnit) {
                    nonameUnit->skill.passiveSkills.push_back(f0);
                }
            }
        } else if (type == blessType::partyPassive) {
            if (nonameUnit) nonameUnit->skill.passiveSkills.push_back(f0);
        } else if (type == blessType::partySkill) {
            if (nonameUnit) addActive(*nonameUnit, f0);
        } else if (type == blessType::heroAndSummonPassive) {
            for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
                if (solider* s = heroAt(i); s && !s->isDead()) s->skill.passiveSkills.push_back(f0);
        }
    }
}

/*
 * Scores what the party owns and turns the scores into clicks and drags. Wearing, buying and
 * selling rest on one number, the worth of a hero's four slots, compared before and after a trial
 * change. Drags and drinks are noted in the caller's `tried` set, so a move that changed nothing
 * is not repeated until the caller clears the set. Healing gifts, potions and map rooms follow
 * separate rules driven mainly by the heroes' health.
 */
#include "app/autoplay_items.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/pointer_bot.h"
#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/equipment_inventory.h"
#include "items/potions.h"
#include "items/solider.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace autoplayItems {
namespace {

using Slots = std::array<ItemPair, 4>;

const engine::Node* pressable(engine::World& world, const engine::Node* n) { return PointerBot::pressable(world, n); }

std::string labelText(const engine::Node* n) { return PointerBot::labelText(n); }

// Ids below zero stand for no piece, so they give null without a table lookup.
const equipMeta* equipOf(int id) { return id >= 0 ? Tools::current().equipConfig.find(id) : nullptr; }

// A hero whose main weapon is a staff fights with skill power; the others with attack.
bool caster(const Slots& s) {
    // With no known piece in slot 0 the hero counts as an attack fighter.
    const equipMeta* w = equipOf(s[0][0]);
    return w && w->weaponType == 3;
}

// What one point of each attribute is worth to a hero: its own damage attribute most, defence
// more at the front, which takes the hits.
std::array<float, 8> weights(bool isCaster, int index) {
    const float defence = index == 0 ? 4.0f : 1.5f;
    // The position in the array is the attribute code that heroWorth reads from row[0], so the
    // order of these numbers must follow those codes.
    if (isCaster) return {0.3f, defence, 3.0f, 0.8f, 1.2f, 0.2f, 1.0f, 0.05f};
    return {3.0f, defence, 0.8f, 1.2f, 0.5f, 0.8f, 1.0f, 0.15f};
}

// A hero's worth with the slots `s`: its pieces' attributes, and every fetter level they wake
// (the fetter's skill is worth several pieces' attributes).
float heroWorth(const Slots& s, int index) {
    const Tools& t = Tools::current();
    const std::array<float, 8> w = weights(caster(s), index);
    float worth = 0;
    // Indexed by fetter id; a piece whose fetter id falls outside the vector adds its attributes
    // but wakes nothing.
    std::vector<int> count(t.fetterConfig.size() + 1, 0);
    std::vector<int> families;
    for (const ItemPair& p : s) {
        const equipMeta* e = equipOf(p[0]);
        if (!e) continue;
        for (const auto& row : e->attrAdd)
            if (row.size() >= 2 && row[0] >= 0 && row[0] < 8) worth += w[static_cast<size_t>(row[0])] * static_cast<float>(row[1]);
        // Copies of one family count once towards a fetter.
        if (e->fetter < 0 || std::find(families.begin(), families.end(), p[0] / 10) != families.end()) continue;
        // The family is the id without its last digit: 120 and 121 are both family 12, so wearing
        // both adds to the fetter once, though the attributes of both were already added above.
        families.push_back(p[0] / 10);
        if (static_cast<size_t>(e->fetter) < count.size()) count[static_cast<size_t>(e->fetter)] += e->isDouble ? 2 : 1;
    }
    for (size_t f = 0; f < count.size(); ++f) {
        if (count[f] == 0) continue;
        const fetterMeta* m = t.fetterConfig.find(static_cast<int>(f));
        if (!m) continue;
        // Counts the thresholds reached. With needs of 2 and 4, a count of 3 gives one level and
        // 40 points, and a count of 4 gives two levels and 40 + 20 = 60.
        int levels = 0;
        for (int need : m->fetterNum)
            if (count[f] >= need) ++levels;
        if (levels > 0) worth += 40.0f + 20.0f * static_cast<float>(levels - 1);
    }
    return worth;
}

// Returns a copy, so a piece can be tried in a slot without touching the hero.
Slots slotsOf(const solider& h) {
    Slots s{};
    for (size_t j = 0; j < 4; ++j) s[j] = h.equips[j];
    return s;
}

// A main weapon keeps the hero's way of fighting (a staff for a staff, anything else for the rest).
// The front hero stays a melee fighter; the others may turn to the staff.
bool keepsRole(const Slots& s, int slot, const equipMeta& e, int index) {
    if (slot != 0) return true;
    if (index > 0 && e.weaponType == 3) return true;
    // Compared with the weapon worn now. Heroes 1 and 2 may go over to a staff by the line above,
    // but not back: once one holds a staff, only another staff passes here.
    return (e.weaponType == 3) == caster(s);
}

// A hero of -1 means that no place gains anything; callers test for it before they use the slot.
struct Best {
    float gain = 0;
    int hero = -1, slot = -1;
};

// The best place on a hero for `item`, and what it adds there.
Best bestWear(const mainGame& mg, ItemPair item) {
    Best best;
    const equipMeta* e = equipOf(item[0]);
    if (!e) return best;
    for (int h = 0; h < 3; ++h) {
        const solider* hero = mg.heroAt(static_cast<size_t>(h));
        if (!hero) continue;
        const Slots now = slotsOf(*hero);
        const float before = heroWorth(now, h);
        for (int j = 0; j < 4; ++j) {
            // A slot marked -2 is never a target, whatever the piece.
            if (now[static_cast<size_t>(j)][0] == -2 || !slotAcceptsPosition(j, e->position) || !keepsRole(now, j, *e, h)) continue;
            Slots after = now;
            after[static_cast<size_t>(j)] = item;
            // The whole hero is scored again, so the gain also counts fetter levels won or lost. A
            // piece that adds 12 points of attributes but breaks a single-level fetter worth 40
            // comes out at -28 and is refused.
            const float gain = heroWorth(after, h) - before;
            // The margin keeps float rounding from passing as a gain, and leaves near ties with
            // the earlier hero and slot.
            if (gain > best.gain + 0.01f) best = {gain, h, j};
        }
    }
    return best;
}

// One-way on purpose of the levels: the dragged piece must be level 0, while the target may be
// level 0 or 1. {120, 0} merges into {121, 1}, but {121, 1} cannot be dragged onto {120, 0}.
bool mergeable(ItemPair dragged, ItemPair there) {
    return dragged[0] >= 0 && there[0] >= 0 && dragged[0] / 10 == there[0] / 10 && dragged[1] == 0 && there[1] <= 1;
}

// A drag takes hold of this icon, while a drop in the bag aims at the node from bagPlace.
engine::Node* bagIcon(engine::Node& canvas, int place) {
    return canvas.find("bottomBack/equipBag/equip" + std::to_string(place) + "/equipIcon");
}
engine::Node* bagPlace(engine::Node& canvas, int place) {
    return canvas.find("bottomBack/equipBag/equip" + std::to_string(place));
}
engine::Node* heroSlot(engine::Node& canvas, int hero, int slot) {
    return canvas.find("bottomBack/solider" + std::to_string(hero) + "/equip" + std::to_string(slot));
}

}  // namespace

std::optional<BotAction> equipmentAction(engine::World& world, mainGame& mg, engine::Node& canvas,
                                         std::set<AutoplayPolicy::MoveKey>& tried) {
    const std::vector<ItemPair>& bag = mg.inventory().equipBag;
    auto attempt = [&](int place, ItemPair item, int hero, int slot, ItemPair there, engine::Node* to,
                       const char* why) -> std::optional<BotAction> {
        // Both items are part of the key, so the same drag is allowed again once either end holds
        // something else. In place of a hero, -1 marks a merge in the bag and -3 a sale, which
        // keeps them apart from heroes 0 to 2.
        const AutoplayPolicy::MoveKey key{place, item[0], item[1], hero, slot, there[0], there[1]};
        engine::Node* from = place >= 0 ? bagIcon(canvas, place) : nullptr;
        // A drag that cannot start now is not recorded, so it can still be made on a later frame
        // when the icon is reachable.
        if (!from || !to || tried.count(key) || !PointerBot::reachable(world, *from)) return std::nullopt;
        tried.insert(key);
        return BotAction{BotAction::drag, from, to, why};
    };
    // Merges first: a level-0 piece into a worn copy, else into a copy in the bag.
    for (int b = 0; b < static_cast<int>(bag.size()); ++b) {
        const ItemPair item = bag[static_cast<size_t>(b)];
        if (item[0] < 0 || item[1] != 0) continue;
        for (int h = 0; h < 3; ++h)
            if (const solider* hero = mg.heroAt(static_cast<size_t>(h)))
                for (int j = 0; j < 4; ++j)
                    if (mergeable(item, hero->equips[static_cast<size_t>(j)]))
                        if (auto a = attempt(b, item, h, j, hero->equips[static_cast<size_t>(j)], heroSlot(canvas, h, j), "equip: merge"))
                            return a;
        // Here the key's slot is the target's bag place. With level-0 copies at places 2 and 5, 2
        // is dragged onto 5 first; if nothing changes, 5 onto 2 is a different key and can follow.
        for (int c = 0; c < static_cast<int>(bag.size()); ++c)
            if (c != b && mergeable(item, bag[static_cast<size_t>(c)]))
                if (auto a = attempt(b, item, -1, c, bag[static_cast<size_t>(c)], bagPlace(canvas, c), "equip: merge in the bag"))
                    return a;
    }
    // Then the drag that adds most: a bag piece onto the hero slot where it is worth more than what
    // that slot holds (what it held goes to the bag).
    Best best;
    int bestPlace = -1;
    for (int b = 0; b < static_cast<int>(bag.size()); ++b) {
        const ItemPair item = bag[static_cast<size_t>(b)];
        if (item[0] < 0) continue;
        const Best here = bestWear(mg, item);
        // Strictly greater, so of two equal gains the piece in the lower bag place is kept.
        if (here.hero >= 0 && here.gain > best.gain) {
            best = here;
            bestPlace = b;
        }
    }
    // Only the top piece is attempted. If that drag was already tried, control goes on to the
    // sales and not to the second-best piece.
    if (bestPlace >= 0) {
        const ItemPair item = bag[static_cast<size_t>(bestPlace)];
        // The hero exists, because bestWear reports only heroes it found.
        const ItemPair there = mg.heroAt(static_cast<size_t>(best.hero))->equips[static_cast<size_t>(best.slot)];
        if (auto a = attempt(bestPlace, item, best.hero, best.slot, there, heroSlot(canvas, best.hero, best.slot), "equip: wear"))
            return a;
    }
    // A piece nobody would wear and nothing merges with is sold for coins.
    engine::Node* sell = canvas.find("sellNode");
    for (int b = 0; b < static_cast<int>(bag.size()) && sell; ++b) {
        const ItemPair item = bag[static_cast<size_t>(b)];
        if (item[0] < 0 || bestWear(mg, item).hero >= 0) continue;
        // Checked in both directions because merging is one-way: a level-1 piece cannot be dragged
        // into a copy, but it is kept while a level-0 copy could be dragged into it. Two level-1
        // copies are not partners.
        bool partner = false;
        for (int h = 0; h < 3; ++h)
            if (const solider* hero = mg.heroAt(static_cast<size_t>(h)))
                for (const ItemPair& worn : hero->equips)
                    partner = partner || mergeable(worn, item) || mergeable(item, worn);
        for (int c = 0; c < static_cast<int>(bag.size()); ++c)
            partner = partner || (c != b && (mergeable(bag[static_cast<size_t>(c)], item) || mergeable(item, bag[static_cast<size_t>(c)])));
        if (partner) continue;
        // The pair {-1, 0} fills the key's target fields, since the sell node holds no item.
        if (auto a = attempt(b, item, -3, 0, {-1, 0}, sell, "equip: sell")) return a;
    }
    return std::nullopt;
}

float purchaseValue(const mainGame& mg, int id) {
    const equipMeta* e = equipOf(id);
    if (!e) return 0;
    // The values below are alternatives and not a sum: the piece is either worn or merged once, so
    // the highest one is the answer.
    float value = std::max(0.0f, bestWear(mg, {id, 0}).gain);
    // A copy of something owned merges into it: worth about what the next star adds.
    auto copyValue = [&](ItemPair owned, int hero) {
        if (!mergeable({id, 0}, owned)) return 0.0f;
        // The next star is taken to be the next id, so a bought 120 on an owned {120, 0} is judged
        // as {121, 1}. Without a table entry for that id the copy is worth nothing.
        const equipMeta* up = equipOf(owned[0] + 1);
        if (!up) return 0.0f;
        // A bag copy has no wearer to measure on, so it gets a flat value: enough to be bought,
        // but below one woken fetter level at 40.
        if (hero < 0) return 10.0f;
        const solider* h = mg.heroAt(static_cast<size_t>(hero));
        Slots now = slotsOf(*h), after = now;
        for (auto& p : after)
            if (p == owned) {
                // Only the first matching slot is raised, since one purchase merges into one copy;
                // without the break, twin pieces would both count.
                p = {owned[0] + 1, owned[1] + 1};
                break;
            }
        return heroWorth(after, hero) - heroWorth(now, hero);
    };
    for (int h = 0; h < 3; ++h)
        if (const solider* hero = mg.heroAt(static_cast<size_t>(h)))
            for (const ItemPair& worn : hero->equips) value = std::max(value, copyValue(worn, h));
    for (const ItemPair& p : mg.inventory().equipBag) value = std::max(value, copyValue(p, -1));
    return value;
}

const engine::Node* healGift(engine::World& world, mainGame& mg, engine::Node& canvas) {
    engine::Node* room = canvas.find("roomNode/healRoom");
    if (!room || !room->activeInHierarchy()) return nullptr;
    // Each gift is null when it cannot be pressed now, so every choice below tests the pointer
    // before returning it.
    const engine::Node* single = pressable(world, room->find("singleHealButton"));
    const engine::Node* group = pressable(world, room->find("groupHealButton"));
    const engine::Node* talent = pressable(world, room->find("talentButton"));
    // The amounts the gifts show ("...+75").
    auto amount = [](const engine::Node* b) {
        const std::string s = labelText(b ? b->find("amount") : nullptr);
        // The last plus sign is used, so earlier text does not matter; a label without one counts
        // as 0.
        const size_t plus = s.rfind('+');
        return plus == std::string::npos ? 0 : std::atoi(s.c_str() + plus + 1);
    };
    const int one = amount(single), all = amount(group);
    int weakest = -1, singleHeals = 0, groupHeals = 0;
    bool fallen = false;
    for (int i = 0; i < 3; ++i) {
        const solider* h = mg.heroAt(static_cast<size_t>(i));
        if (!h) continue;
        // A fallen hero adds nothing to the group total; the others add only the blood they are
        // missing, so overhealing is not counted.
        if (h->isDead() || h->bloodNow <= 0) fallen = true;
        else groupHeals += std::min(all, h->bloodMax - h->bloodNow);
        // Compares blood points, not shares of the maximum; on a tie the earlier hero stays.
        if (weakest < 0 || h->bloodNow < mg.heroAt(static_cast<size_t>(weakest))->bloodNow) weakest = i;
    }
    if (weakest >= 0) {
        const solider* w = mg.heroAt(static_cast<size_t>(weakest));
        // With a gift of 75, a hero at 160 of 200 gains 40, while a fallen one is credited with
        // the full 75.
        singleHeals = w->bloodNow <= 0 ? one : std::min(one, w->bloodMax - w->bloodNow);
    }
    // A fallen hero stands up only through the single heal.
    if (fallen && single) return single;
    // Below 15 points either heal is nearly wasted: three heroes missing 4 each give 12 for the
    // group and 4 for the single heal, so the talent point is taken.
    if (singleHeals < 15 && groupHeals < 15 && talent) return talent;
    if (groupHeals > singleHeals && group) return group;
    if (single) return single;
    return group ? group : talent;
}

const engine::Node* chooseRoom(engine::World& world, const mainGame& mg, const engine::Node& map) {
    const engine::Node* content = map.find("Viewport/Content");
    if (!content) return nullptr;
    int hp = 0, max = 0, fallen = 0;
    for (size_t i = 0; i < 3; ++i)
        if (const solider* h = mg.heroAt(i)) {
            // Blood below zero is raised to 0 so that a fallen hero does not cancel out the
            // others' health.
            hp += std::max(0, h->bloodNow);
            max += h->bloodMax;
            if (h->bloodNow <= 0) ++fallen;
        }
    const float health = max > 0 ? static_cast<float>(hp) / static_cast<float>(max) : 0.0f;
    const int coins = mg.purse().coinNum;
    auto worth = [&](int type) -> float {
        const bool hurt = health < 0.8f || fallen > 0;
        switch (type) {
            case roomType::heal: return hurt ? 100.0f : 12.0f;
            case roomType::treasure: return 60.0f;
            // At exactly 0.8 with nobody fallen the party is not hurt, yet an elite still scores
            // -40, because this test needs more than 0.8.
            case roomType::elite: return health > 0.8f && fallen == 0 ? 45.0f : -40.0f;
            case roomType::equipmentShop: return (health < 0.35f ? 5.0f : 40.0f) + (coins >= 5 ? 10.0f : 0.0f);
            case roomType::potionShop: return health < 0.35f ? 0.0f : 25.0f;
            case roomType::event: return 30.0f;
            case roomType::bank: return 20.0f;
            default: return 0.0f;
        }
    };
    // A std::function, because the lambda calls itself by name. Each step down is scaled by 0.4
    // and starts from 0, so a bad room ahead costs nothing. At half health, a potion shop leading
    // to a heal room scores 25 + 0.4 * 100 = 65 and beats a treasure with nothing behind it at 60.
    std::function<float(const roomNode&, int)> pathWorth = [&](const roomNode& r, int depth) {
        float next = 0;
        if (depth > 0)
            for (const roomNode* n : {r.left.get(), r.right.get()})
                if (n) next = std::max(next, pathWorth(*n, depth - 1));
        return worth(r.roomTypeIndex) + 0.4f * next;
    };
    // Levels are searched upwards and the first with a pressable room decides, so rooms are
    // compared only within one level.
    for (int level = 0; level < 13; ++level) {
        const engine::Node* best = nullptr;
        // Low enough that an elite at -40 is still chosen when it is the only way on.
        float bestWorth = -1e9f;
        for (int slot = 0; slot < 8; ++slot) {
            const engine::Node* room = pressable(world, content->find("level" + std::to_string(level) + "/room" + std::to_string(slot)));
            if (!room) continue;
            const roomNode* r = room->getComponent<roomNode>();
            // A room is worth its own type, and less and less of the best rooms it leads to.
            const float w = r ? pathWorth(*r, 3) : 0.0f;
            if (w > bestWorth) {
                bestWorth = w;
                best = room;
            }
        }
        if (best) return best;
    }
    // Reached only when no numbered level has a pressable room.
    return pressable(world, content->find("bossRoom"));
}

std::optional<BotAction> potionAction(engine::World& world, mainGame& mg, engine::Node& canvas,
                                      std::set<AutoplayPolicy::MoveKey>& tried) {
    const Tools& t = Tools::current();
    const bool inBattle = mg.battle().inBattle;
    // The start value is above every percentage limit below, so with no hero standing only the
    // fallen count can call for healing.
    int lowest = 1000, hurt = 0, fallen = 0;
    for (size_t i = 0; i < 3; ++i)
        if (const solider* h = mg.heroAt(i)) {
            if (h->isDead() || h->bloodNow <= 0) {
                ++fallen;
                // Fallen heroes are left out of both the lowest share and the lost total.
                continue;
            }
            const int pct = h->bloodMax > 0 ? h->bloodNow * 100 / h->bloodMax : 100;
            lowest = std::min(lowest, pct);
            hurt += h->bloodMax - h->bloodNow;
        }
    const std::vector<ItemPair>& bar = mg.potions().magicBag;
    const bool bagRoom = std::any_of(mg.inventory().equipBag.begin(), mg.inventory().equipBag.end(),
                                     [](const ItemPair& p) { return p[0] == -1; });
    const bool bigFight = mg.battle().battleRoomTypeNow > 0;
    for (int slot = 0; slot < 3; ++slot) {
        const ItemPair& p = bar[static_cast<size_t>(slot)];
        // Only a potion filled to 100 is considered; empty slots have a negative id.
        if (p[0] < 0 || p[1] < 100) continue;
        const potionMeta* meta = t.potionConfig.find(p[0]);
        if (!meta || meta->effect.empty() || meta->effect[0].empty()) continue;
        engine::Node* button = canvas.find("potionBar/magic" + std::to_string(slot));
        engine::Node* veil = button ? button->find("potionIcon/cantUse") : nullptr;
        if (!button || (veil && veil->activeInHierarchy())) continue;
        // The first number of the first effect row selects the rule; a kind without a case is
        // never drunk.
        const int kind = static_cast<int>(meta->effect[0][0]);
        bool drink = false;
        switch (kind) {
            case 4:  // a skill of the whole party: in a hard fight, or when a hero is low
                drink = inBattle && (bigFight || lowest < 50);
                break;
            case 5:  // heal one hero
                // A lowest hero at 45 percent is healed between rooms but not in battle, where the
                // limit is 40.
                drink = fallen > 0 || lowest < (inBattle ? 40 : 50);
                break;
            case 6:  // heal the party by a share of what it lost
                // The 150 is lost points summed over the standing heroes, not a percentage.
                drink = hurt >= 150 || (inBattle && lowest < 35);
                break;
            case 1:   // coins
            case 8:   // talent points
            case 13:  // a blessing
                drink = !inBattle;
                break;
            case 12:  // a random piece of equipment
                drink = !inBattle && bagRoom;
                break;
            case 11:  // a copy of the bag's first piece
                drink = !inBattle && bagRoom && mg.inventory().equipBag[0][0] >= 0;
                break;
            case 9:  // the other potions refilled
                // Needs another slot with a different potion that is not yet full, or the refill
                // would have nothing to act on.
                for (int other = 0; other < 3; ++other)
                    if (other != slot && bar[static_cast<size_t>(other)][0] >= 0 && bar[static_cast<size_t>(other)][0] != p[0] &&
                        bar[static_cast<size_t>(other)][1] < 100)
                        drink = true;
                break;
            case 0:  // free shopping, in the equipment shop
                drink = !inBattle && mg.potions().openShopRoom == roomType::equipmentShop;
                break;
            default:
                break;
        }
        // The battle flag is in the key, so a drink tried between rooms may be tried again in
        // battle at the same step. The leading -9 keeps drinks apart from equipment drags, which
        // start with a bag place.
        const AutoplayPolicy::MoveKey key{-9, slot, p[0], inBattle ? 1 : 0, 0, 0, 0};
        if (drink && !tried.count(key))
            if (const engine::Node* b = pressable(world, button)) {
                // Noted only once the button can be pressed, so a covered potion stays available
                // for a later frame.
                tried.insert(key);
                return BotAction{BotAction::click, b, nullptr, "drink a potion"};
            }
    }
    return std::nullopt;
}

}  // namespace autoplayItems

/*
 * Picks the bot's next press on the home screen, one per call, from what is displayed at that
 * moment. An open panel decides first; with none open, the achievement, talent and team steps are
 * tried in that order, and then a stop is returned. Each step's flag is set as the step is tried,
 * not when its panel has finished, so a closed panel is not opened again in the same break. The
 * flags and the press counter outlive a break, so newBreak must run before the next one.
 */
#include "app/home_policy.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/pointer_bot.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "home/achievements.h"
#include "home/system_control.h"
#include "home/talent_tree.h"
#include "home/team_select.h"
#include "services/tools.h"

namespace {

BotAction press(const engine::Node* n, std::string why) {
    BotAction a;
    a.kind = BotAction::click;
    a.node = n;
    a.why = std::move(why);
    return a;
}

// The empty why tells this normal end apart from the stop that reports going round in circles.
BotAction done() {
    BotAction a;
    a.kind = BotAction::stop;
    return a;
}

bool shown(const engine::Node* n) { return n && n->activeInHierarchy(); }

// The whole number a label shows (0 when it shows none).
int shownNumber(const engine::Node* n) {
    const auto* l = n ? n->getComponent<engine::Label>() : nullptr;
    if (!l) return 0;
    int v = 0;
    // Parsing ends at the first character that is not part of the number: "120 gems" gives 120 and
    // "x120" gives 0. A number too large for an int also gives 0.
    const auto [end, ec] = std::from_chars(l->text.data(), l->text.data() + l->text.size(), v);
    return ec == std::errc() ? v : 0;
}

// So many presses on the home screen between two runs mean the bot goes round in circles.
constexpr int pressesPerBreak = 400;

}  // namespace

// The public totals and lastGems_ are kept, so the totals add up over all breaks.
void HomePolicy::newBreak() {
    claimsDone_ = talentsDone_ = teamDone_ = false;
    teamTarget_ = 0;
    stuck_ = 0;
}

BotAction HomePolicy::decide(engine::World& world, systemControl& home) {
    engine::Node& root = home.node();
    if (!root.activeInHierarchy()) return {};
    // Counts calls made while the home screen is shown; the hidden case has already returned.
    // Calls 1 to 400 go on and the 401st stops. Only newBreak and a talent purchase after a change
    // in gems set it back to 0.
    if (++stuck_ > pressesPerBreak) {
        BotAction a;
        a.kind = BotAction::stop;
        a.why = "the home screen between runs: the bot pressed round in circles";
        return a;
    }
    // The achievement and team panels count as open once their node is found, while the talent
    // tree is also tested for being shown.
    if (engine::Node* panel = root.find("Canvas/achievement")) return inAchievements(world, *panel);
    if (engine::Node* panel = root.find("Canvas/chooseHero")) return inTeam(*panel);
    if (engine::Node* tree = home.treeNode.get(); shown(tree)) return inTalentTree(world, *tree);

    engine::Node* buttons = home.homeButtons.get();
    if (!buttons) return done();
    if (!claimsDone_) {
        // Set before the red dot is looked at, so a break that starts without the dot skips
        // achievements altogether.
        claimsDone_ = true;
        if (shown(home.achieveRed.get())) return press(buttons->find("achieveButton"), "achievements");
    }
    if (!talentsDone_) {
        talentsDone_ = true;
        return press(buttons->find("talentButton"), "talent tree");
    }
    if (!teamDone_) {
        teamDone_ = true;
        // Worked out once and kept, because the team panel takes several calls. Asking again after
        // the unlock would name another hero or 0, and the new hero would never be picked.
        teamTarget_ = keyTarget();
        if (teamTarget_ != 0) return press(buttons->find("teamButton"), fmt::format("team: unlock hero {}", teamTarget_));
    }
    return done();
}

BotAction HomePolicy::inAchievements(engine::World& world, engine::Node& panel) {
    // The award is closed before another entry is pressed, and the claim is counted at this close
    // rather than at the press on the entry.
    if (engine::Node* reward = panel.find("reward"); shown(reward)) {
        ++achievementsClaimed;
        return press(reward->find("close"), "award seen");
    }
    auto* a = panel.getComponent<achievement>();
    if (a && !a->achieveList[0].empty()) {
        // The reached ones come first in the list, so they are in view.
        engine::Node* entry = a->entryOf(a->achieveList[0].front());
        // An entry that a press would not reach is not tried; the panel is left instead.
        if (entry && PointerBot::reachable(world, *entry))
            return press(entry, fmt::format("claim achievement {}", a->achieveList[0].front()));
    }
    return press(panel.find("exitButton"), "achievements done");
}

BotAction HomePolicy::inTalentTree(engine::World& world, engine::Node& panel) {
    auto* tree = panel.getComponent<talentTree>();
    if (!tree) return press(panel.find("exitImage"), "talent tree");
    const Tools& t = Tools::current();
    // The cheapest open node not owned yet (the first in row order on a tie).
    int bestR = -1, bestJ = -1, bestPrice = std::numeric_limits<int>::max();
    const talentTreeLayout& l = tree->layout;
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j <= l.maxColumn; ++j) {
            const auto c = static_cast<size_t>(j);
            // Only nodes that exist, are open (act) and are not yet owned (yellow) compete on
            // price.
            if (!l.hasNode(r, j) || !l.act[r][c] || l.shade[r][c] == talentShade::yellow) continue;
            const int price = talentPrice(t.treeConfig[l.ijID[r][c]], tree->accEffect);
            if (price < bestPrice) {
                bestPrice = price;
                bestR = r;
                bestJ = j;
            }
        }
    // The gems as the panel shows them.
    const int gems = shownNumber(panel.find("coin/text"));
    // bestR stays -1 when no node qualifies. A price equal to the gems is still bought: 30 gems
    // cover a price of 30.
    if (bestR < 0 || bestPrice > gems) return press(panel.find("exitImage"), "talents done");
    // A purchase takes two calls: the first presses the slot, and a later one finds curI and curJ
    // on that node and goes on to the buy button.
    if (tree->curI != bestR || tree->curJ != bestJ) {
        engine::Node* slot = tree->slotNode(bestR, bestJ);
        if (slot && PointerBot::reachable(world, *slot)) return press(slot, fmt::format("talent {}/{}", bestR, bestJ));
        return press(panel.find("exitImage"), "talents done");
    }
    engine::Node* buy = panel.find("buy");
    if (!shown(buy)) return press(panel.find("exitImage"), "talents done");
    // Gems that differ from those at the last buy press show progress, so the circle counter
    // restarts. Presses that leave the gems unchanged keep counting towards the limit. The initial
    // -1 makes the first purchase count as a change.
    if (lastGems_ != gems) stuck_ = 0;
    lastGems_ = gems;
    ++talentsBought;
    return press(buy, fmt::format("buy talent {}/{} for {}", bestR, bestJ, bestPrice));
}

int HomePolicy::keyTarget() const {
    const Tools& t = Tools::current();
    if (!t.store || t.store->loadOr<int>("key", 0) <= 0) return 0;
    const auto locks = t.store->load<std::map<int, bool>>("heroLock");
    const auto& heroList = t.constConfig[0].heroList;
    for (size_t j = 0; j < heroList.size(); ++j) {
        auto it = locks.find(heroList[j]);
        // In heroLock true means unlocked, and a hero without an entry counts as locked. Hidden
        // slots are passed over because the target must be pressed in the grid.
        if ((it == locks.end() || !it->second) && !hiddenHeroSlot(static_cast<int>(j))) return heroList[j];
    }
    return 0;
}

// Works as a chain of single presses, each chosen from the panel's present state: show the target,
// unlock it, make room if three are chosen, show and pick it, then confirm. The choose button both
// removes and picks, acting on the hero shown, so shownId is checked before each use.
BotAction HomePolicy::inTeam(engine::Node& panel) {
    auto* p = panel.getComponent<chooseHero>();
    const int h = teamTarget_;
    if (!p || h == 0) return press(panel.find("close"), "team");
    const auto& heroList = Tools::current().constConfig[0].heroList;
    const auto at = std::find(heroList.begin(), heroList.end(), h);
    // The grid entry is named after the hero's index in heroList: the fifth hero is head4.
    const std::string entry = fmt::format("heros/Viewport/Content/layout/head{}", at - heroList.begin());
    const bool open = p->heroLock.count(h) && p->heroLock.at(h);
    const bool picked = std::find(p->chosen.begin(), p->chosen.end(), h) != p->chosen.end();
    if (!open) {
        if (p->shownId != h) return press(panel.find(entry), fmt::format("show hero {}", h));
        if (shown(panel.find("unlock"))) {
            ++heroesUnlocked;
            return press(panel.find("unlock"), fmt::format("unlock hero {}", h));
        }
        return press(panel.find("close"), "team: no key");
    }
    if (picked && p->chosen.size() == 3) return press(panel.find("start"), "team confirmed");
    // With 1000, 1001 and 1002 chosen and 1003 as target, 1000 is shown and then removed; the two
    // left let the next calls show and pick 1003, after which the team is confirmed.
    if (!picked && p->chosen.size() == 3) {
        // The hero in the first place makes room.
        const int out = p->chosen.front();
        if (p->shownId != out) return press(panel.find("chooseHead0"), fmt::format("show hero {}", out));
        return press(panel.find("choose"), fmt::format("remove hero {}", out));
    }
    if (!picked) {
        if (p->shownId != h) return press(panel.find(entry), fmt::format("show hero {}", h));
        return press(panel.find("choose"), fmt::format("pick hero {}", h));
    }
    // Reached when the target is picked but the team does not number three, so the panel is closed
    // without pressing start.
    return press(panel.find("close"), "team");
}

/*
 * Runs a three-reel slot machine paid in coins, talent points or the heroes' health. initSlotsRoom
 * settles the price and the number of spins, and relies on awake having found the buttons.
 * startSlot charges and starts reel 0; update then moves the reels by one shared clock and draws
 * new symbols, and when reel 2 stops giveReward works out the prize. The prize waits in
 * prizeSymbol and prizeCount until takeReward hands it over and afterPrize clears it. A new spin
 * needs rollStateAll to be false and prizeSymbol to be negative.
 */
#include "rooms/slots_room.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "data/codes.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "rooms/room_rates.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

// A reel's pictures rest at these heights; one that passes below −120 comes round at the top.
constexpr float rest[3] = {0, -80, 80};
// Three pictures 80 apart make a strip of 240, so lifting one by a whole period keeps the spacing
// even.
constexpr float wrapBelow = -120, period = 240;

// The search goes on behind the inserted text, so a replacement containing `from` isn't replaced
// again. `from` must not be empty, or the loop wouldn't end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The seconds a reel takes to turn `d` units (the inverse of slotsRoom::turned).
float timeToTurn(float d) {
    // The first half second covers 75 units; beyond that the speed is constant, so 120 units take
    // 0.5 + 45 / 300 = 0.65 s.
    if (d <= 75) return std::sqrt(d / 300.0f);
    return 0.5f + (d - 75) / 300.0f;
}

}  // namespace

// The speed grows to 300 units a second at 0.5 s and then stays there. Both branches give 75 at
// that point, so the reel doesn't jump. A change here needs the same change in timeToTurn.
float slotsRoom::turned(float t) {
    if (t <= 0) return 0;
    if (t <= 0.5f) return 300.0f * t * t;
    return 75.0f + 300.0f * (t - 0.5f);
}

// Rounded up to whole periods so that each picture ends at its own resting height: 500 units, for
// example, become 720.
float slotsRoom::stopDistance() { return period * std::ceil(turned(rollTime) / period); }

// The reels turn equally far but start one after another, so they also stop in the order 0, 1, 2.
float slotsRoom::reelStart(int r) { return r == 0 ? 0.0f : r == 1 ? 0.5f : 1.5f; }

// A missing picture or button stops the room here instead of during a spin. speakText may be
// missing, as speak checks for it.
void slotsRoom::awake() {
    engine::Node& n = node();
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j) {
            const std::string path = "reel" + std::to_string(r) + "/Viewport/Content/slot" + std::to_string(j);
            slotObject[static_cast<size_t>(3 * r + j)] = n.find(path);
            if (!slotObject[static_cast<size_t>(3 * r + j)]) throw DataFault("prefab/slots has no " + path);
        }
    rollButton = n.find("rollButton");
    rewardButton = n.find("rewardButton");
    lightLayout = n.find("lightLayout");
    if (!rollButton || !rewardButton || !lightLayout) throw DataFault("prefab/slots needs rollButton, rewardButton and lightLayout");
    speakText = roomUi::label(&n, "speakText");
}

void slotsRoom::initSlotsRoom(RunContext& _mg) {
    openPanel(_mg, "slotsTitle");
    Tools& t = Tools::current();
    engine::Random& random = world().random();
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j) {
            slotNow[static_cast<size_t>(r)][static_cast<size_t>(j)] = slotRandomPool[static_cast<size_t>(random.range(0, 5))];
            showPicture(r, j);
        }

    // The price: health always, coins or talent points when the run holds some.
    int candidates[3] = {2, 0, 0};
    // Counts the filled entries of `candidates`: with coins but no talent points they are {2, 0},
    // and the pick is made among those two.
    int count = 1;
    if (_mg.purse().coinNum > 0) candidates[count++] = 0;
    if (_mg.purse().talentNum > 0) candidates[count++] = 1;
    const int pick = random.range(0, count);
    costType = candidates[pick];
    const char* icon = "slotIcon0";
    if (costType == 2) {
        costNum = 7;
        icon = "bloodBig";
    } else if (costType == 1) {
        costNum = 1;
        icon = "slotIcon1";
    } else {
        costNum = _mg.missionNum >= 3 ? 5 : _mg.missionNum == 2 ? 3 : 1;
    }
    // costType stays as drawn, so a free spin keeps its icon and spoken line and still takes that
    // type's payment branch, with 0.
    if (slotsSpinsFree(_mg)) costNum = 0;
    if (engine::Node* art = rollButton->find("icon"))
        if (auto* img = art->getComponent<engine::Image>()) img->sprite = std::string("icon/") + icon;
    roomUi::setText(rollButton.get(), "cost", std::to_string(costNum));
    speak(t.getLocalString("slotsTry" + std::to_string(costType)));

    timesCount = slotsSpinCount(_mg);
    totalTimes = timesCount;
    if (engine::Node* layout = lightLayout.get()) {
        for (auto& c : layout->children()) world().destroy(c.get());
        timesLight.clear();
        for (int i = 0; i < totalTimes; ++i) timesLight.emplace_back(&t.setAObject(*t.loadTemplate("slotsLight"), *layout, 0, 0));
    }
    showLights();

    // The handlers hold the room weakly, so a click after it is gone does nothing.
    engine::Weak<slotsRoom> self(this);
    roomUi::bind(rollButton.get(), [self] {
        if (slotsRoom* s = self.get()) {
            Tools::current().playAudio("click");
            s->startSlot();
        }
    });
    roomUi::bind(rewardButton.get(), [self] {
        if (slotsRoom* s = self.get()) {
            Tools::current().playAudio("click");
            s->takeReward();
        }
    });
    roomUi::show(rollButton.get(), timesCount > 0);
    roomUi::show(rewardButton.get(), false);
}

void slotsRoom::speak(const std::string& text) {
    if (engine::Label* l = speakText.get()) l->text = text;
}

// The height is worked out from the total distance and the wraps: picture 0 after 130 units and
// one wrap stands at 0 - 130 + 240 = 110.
void slotsRoom::showPicture(int reel, int picture) {
    engine::Node* pic = slotObject[static_cast<size_t>(3 * reel + picture)].get();
    if (!pic) return;
    const float y = rest[picture] - travelled_[static_cast<size_t>(reel)] +
                    period * static_cast<float>(wraps_[static_cast<size_t>(reel)][static_cast<size_t>(picture)]);
    pic->rect().anchoredPosition = {0, y};
    if (auto* img = pic->getComponent<engine::Image>())
        img->sprite = "icon/slotIcon" + std::to_string(slotNow[static_cast<size_t>(reel)][static_cast<size_t>(picture)]);
}

// Lights turn red from the end: with 3 of 5 spins left, lights 0 to 2 are green.
void slotsRoom::showLights() {
    // Green for the spins left, red for those used.
    for (size_t i = 0; i < timesLight.size(); ++i)
        if (engine::Node* light = timesLight[i].get())
            if (auto* img = light->getComponent<engine::Image>())
                img->color = static_cast<int>(i) < timesCount ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

void slotsRoom::startSlot() {
    RunContext* m = mg.get();
    // A prize not yet taken blocks the spin, since giveReward would overwrite it.
    if (!m || rollStateAll || timesCount <= 0 || prizeSymbol >= 0) return;
    // Payment comes before any change of the spin's state, so a refused one uses up no spin.
    if (costType == 0) {
        if (m->purse().changeCoin(coinChange::spend, costNum) != 1) return;
    } else if (costType == 1) {
        if (m->purse().changeTalent(talentChange::spend, costNum) != 1) return;
    } else {
        // A direct loss: a spin can fell a hero with little health left.
        for (size_t i = 0; i < 3; ++i)
            if (solider* h = m->heroAt(i)) h->changeBlood(hpChange::loss, costNum, nullptr, damageType::other, {});
    }
    // Distances and wraps are reset together. A finished reel has gone k periods with k wraps per
    // picture, which gives the same heights as zero and zero, so nothing jumps.
    spinClock_ = 0;
    for (size_t r = 0; r < 3; ++r) {
        rollTimeNow[r] = 0;
        travelled_[r] = 0;
        moveSpeed[r] = 0;
        wraps_[r] = {0, 0, 0};
        rollState[r] = false;
    }
    // Reel 0 has to be started here: update starts a reel when the clock crosses its start time
    // within a frame, and for reel 0 the clock already stands on it.
    rollState[0] = true;
    rollStateAll = true;
    Tools& t = Tools::current();
    t.playAudio("roll");
    speak(t.getLocalString("slotsRolling"));
    roomUi::show(rollButton.get(), false);
    roomUi::show(m->nextButtonNode.get(), false);
    --timesCount;
    showLights();
}

void slotsRoom::update() {
    if (!rollStateAll) return;
    const float dt = world().time.deltaTime;
    // This also keeps the moveSpeed division below from dividing by 0.
    if (dt <= 0) return;
    const float before = spinClock_;
    spinClock_ += dt;
    const float stop = stopDistance();

    // Every picture that comes round in this frame gets a new symbol, in the order the pictures
    // reach the edge (then reel and picture order): the same draws at any frame rate.
    struct Wrap {
        float at;
        int reel, picture;
    };
    std::array<Wrap, 27> wraps{};
    size_t count = 0;
    std::array<float, 3> reach{};
    for (int r = 0; r < 3; ++r) {
        const size_t ri = static_cast<size_t>(r);
        const float start = reelStart(r);
        reach[ri] = travelled_[ri];
        // Skips a reel whose start is still ahead, and one that has stopped: it isn't rolling
        // although its start lay before this frame.
        if (spinClock_ < start || (!rollState[ri] && before >= start)) continue;
        if (!rollState[ri]) {
            rollState[ri] = true;
            Tools::current().playAudio("roll");
        }
        rollTimeNow[ri] = spinClock_ - start;
        // The distance comes from the reel's total time, capped at `stop`, so frame rounding
        // doesn't add up and a long frame can't overshoot.
        reach[ri] = std::min(turned(rollTimeNow[ri]), stop);
        moveSpeed[ri] = (reach[ri] - travelled_[ri]) / dt;
        for (int j = 0; j < 3; ++j) {
            int w = wraps_[ri][static_cast<size_t>(j)];
            // `edge` is the distance at which the picture next passes below -120: 120, then 360
            // for picture 0; 40, then 280 for picture 1. A long frame can pass several.
            for (float edge = rest[j] - wrapBelow + period * static_cast<float>(w); edge < reach[ri] && count < wraps.size();
                 edge += period, ++w)
                wraps[count++] = {start + timeToTurn(edge), r, j};
        }
    }
    // In reel 0 the edges 40, 120 and 200 are reached at about 0.37, 0.65 and 0.92 s, so picture 1
    // draws first, then 0, then 2. Reel 1's picture 1 follows at 0.87 s, between the last two.
    std::sort(wraps.begin(), wraps.begin() + static_cast<long>(count), [](const Wrap& a, const Wrap& b) {
        return std::tie(a.at, a.reel, a.picture) < std::tie(b.at, b.reel, b.picture);
    });
    engine::Random& random = world().random();
    for (size_t i = 0; i < count; ++i) {
        const size_t ri = static_cast<size_t>(wraps[i].reel), ji = static_cast<size_t>(wraps[i].picture);
        ++wraps_[ri][ji];
        slotNow[ri][ji] = slotRandomPool[static_cast<size_t>(random.range(0, 5))];
    }
    for (int r = 0; r < 3; ++r) {
        const size_t ri = static_cast<size_t>(r);
        if (!rollState[ri]) continue;
        // Updated only now, because the speed above needs the old distance, and before
        // showPicture, which needs it in step with wraps_.
        travelled_[ri] = reach[ri];
        for (int j = 0; j < 3; ++j) showPicture(r, j);
        if (reach[ri] < stop) continue;
        // The reel stops: its pictures settle on their rows.
        rollState[ri] = false;
        moveSpeed[ri] = 0;
        for (int j = 0; j < 3; ++j)
            if (engine::Node* pic = slotObject[3 * ri + static_cast<size_t>(j)].get())
                world().tweens().moveAnchored(*pic, {0, rest[j]}, 0.1f);
        // Reel 2 is the last to stop, and this frame's symbols are already drawn, so giveReward
        // reads final ones.
        if (r == 2) {
            rollStateAll = false;
            giveReward();
        }
    }
}

// Judges picture 0 of each reel, the one resting in the middle row. Three alike count 3 and a pair
// counts 1: symbols 4, 1, 4 give symbol 4 with count 1. Nothing is handed out yet.
void slotsRoom::giveReward() {
    RunContext* m = mg.get();
    if (!m) return;
    Tools& t = Tools::current();
    roomUi::show(rollButton.get(), false);
    roomUi::show(rewardButton.get(), true);
    roomUi::show(m->nextButtonNode.get(), true);
    const int s0 = slotNow[0][0], s1 = slotNow[1][0], s2 = slotNow[2][0];
    if (s0 == s1 && s1 == s2) {
        prizeSymbol = s0;
        prizeCount = 3;
    } else if (s0 == s1 || s0 == s2) {
        prizeSymbol = s0;
        prizeCount = 1;
    } else if (s1 == s2) {
        prizeSymbol = s1;
        prizeCount = 1;
    } else {
        prizeSymbol = -1;
        prizeCount = 0;
        roomUi::show(rewardButton.get(), false);
        roomUi::show(rollButton.get(), timesCount > 0);
        speak(t.getLocalString(timesCount > 0 ? "slotsNoReward" : "slotsNoTimes"));
        return;
    }
    std::string text = t.getLocalString(prizeCount == 3 ? "slotsBigReward" : "slotsSmallReward");
    const std::string symbol = std::to_string(prizeSymbol);
    // Must match what takeReward pays: three of symbol 0 in mission 2 show 3 * 5 * 2 = 30.
    const int num = prizeSymbol == 0 ? prizeCount * 5 * m->missionNum : prizeCount;
    replaceAll(text, "{reward}", t.getLocalString("slotsReward" + symbol));
    replaceAll(text, "{reward1}", t.getLocalString("slotsReward1" + symbol));
    replaceAll(text, "{num}", std::to_string(num));
    speak(text);
}

void slotsRoom::takeReward() {
    RunContext* m = mg.get();
    if (!m || prizeSymbol < 0 || rollStateAll) return;
    const int n = prizeCount;
    switch (prizeSymbol) {
        case 0: m->purse().changeCoin(coinChange::gain, n * 5 * m->missionNum, rewardButton.get()); break;
        case 1: m->purse().changeTalent(talentChange::gain, n); break;
        case 2:
            // Leaves without afterPrize, so the prize stays open while the player decides.
            if (m->inventory().checkEquipBagPosition() < n) {
                giveEquipment(n);
                return;
            }
            for (int i = 0; i < n; ++i) m->inventory().getALevelRandomEquip();
            break;
        case 3: {
            // The pool's head, as many as it still holds.
            std::vector<int>& pool = m->blessings().blessPool;
            // A pool that runs short gives fewer blessings, and the prize still counts as taken.
            for (int i = 0; i < n && !pool.empty(); ++i) {
                const int id = pool.front();
                pool.erase(pool.begin());
                m->blessings().getABless(id, true);
            }
            break;
        }
        case 4:
            if (n == 1) {
                const int id = m->potions().getRandomPotionId();
                if (id >= 0) m->potions().getAMagic(id, 100);
            } else {
                // At least 3 tries: a bag check of 1 gives 3, one of 5 gives 5.
                const int tries = std::max(m->potions().checkPotionBagPosition(), 3);
                for (int i = 0; i < tries; ++i) {
                    const int id = m->potions().getRandomPotionId();
                    if (id >= 0) m->potions().getAMagic(id, 100);
                }
                for (int i = 0; i < 3; ++i) m->potions().changeMagicEnergy(2, i, 100);
            }
            break;
        default: break;
    }
    afterPrize();
}

// "Yes" hands out what fits and gives up the rest: 3 pieces with 1 free place become 1. "No" only
// closes the dialog, so the reward button can be pressed again.
void slotsRoom::giveEquipment(int n) {
    RunContext* m = mg.get();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!parent) return;
    Tools& t = Tools::current();
    engine::Weak<slotsRoom> self(this);
    t.setAAsk(*parent, t.getLocalString("equipBagNoPosition"), {t.getLocalString("yes"), t.getLocalString("no")},
              {[self, n](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   slotsRoom* s = self.get();
                   RunContext* run = s ? s->mg.get() : nullptr;
                   // By the time of the answer the room may be gone or the prize settled; then
                   // nothing is given.
                   if (!run || s->prizeSymbol != 2) return;
                   // What fits: one piece for each free place, in turn.
                   for (int i = 0; i < n && run->inventory().checkEquipBagPosition() > 0; ++i)
                       run->inventory().getALevelRandomEquip();
                   s->afterPrize();
               },
               [](engine::Node& dialog) { dialog.world().destroy(&dialog); }});
}

// Setting prizeSymbol to -1 lets startSlot run again and makes a second click on the reward do
// nothing.
void slotsRoom::afterPrize() {
    prizeSymbol = -1;
    prizeCount = 0;
    roomUi::show(rewardButton.get(), false);
    roomUi::show(rollButton.get(), timesCount > 0);
    speak(Tools::current().getLocalString(timesCount > 0 ? "slotsReTry" : "slotsNoTimes"));
}

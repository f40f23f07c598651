/*
 * Plays a wheel for a staked item: the player gives a blessing, a piece of equipment or a potion
 * and may win more of the same kind, coins, or everything at once. initWheelRoom picks the kind
 * and fills the sectors, then waits; the stake comes in through the wheelTakes methods and
 * getCost, which brings up the roll button. startWheel and update turn the wheel, showAfterStop
 * offers the button that fits the result, and giveReward pays it. rewardIdList ties the steps
 * together: one entry per sector, either an item id from 0 up or a wheelSector code.
 */
#include "rooms/wheel_room.h"
#include "rooms/room_rates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "rooms/start_wheel.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

// Positions in rewardIdList, numbered as startWheelSector returns them. The two left out, 1 and 3,
// are filled in initWheelRoom with the jackpot and the coins.
constexpr int stakeSector = 0, firstPrize = 2, secondPrize = 5, fourthSector = 4;

// Cost 0 is a blessing and 2 a potion; any other value counts as equipment. showElement also
// compares child names with this result to find an old icon.
const char* iconTemplate(int costType) {
    return costType == 0 ? "blessIcon" : costType == 2 ? "potionIcon" : "equipIcon";
}

const char* tipsType(int costType) { return costType == 0 ? "bless" : costType == 2 ? "potion" : "equip"; }

// Three potion prizes from the run's generator: no two alike while the pool has ids enough that
// the bag does not hold, repeats only once it has none left.
std::array<int, 3> drawPotionPrizes(potionState& potions) {
    // Entries that stay at nothing mark prizes that could not be filled.
    std::array<int, 3> prize{wheelSector::nothing, wheelSector::nothing, wheelSector::nothing};
    auto held = [&](int id) {
        return std::any_of(potions.magicBag.begin(), potions.magicBag.end(), [id](const ItemPair& p) { return p[0] == id; });
    };
    // The ids that can still give a new prize: in the pool, not in the bag, each listed once.
    std::vector<int> eligible;
    for (int id : potions.potionPool)
        if (!held(id) && std::find(eligible.begin(), eligible.end(), id) == eligible.end()) eligible.push_back(id);
    for (size_t k = 0; k < prize.size(); ++k) {
        // Looks only at the prizes before position k, so the entries not yet filled do not count
        // as drawn.
        auto drawn = [&](int id) { return std::find(prize.begin(), prize.begin() + static_cast<long>(k), id) != prize.begin() + static_cast<long>(k); };
        // Redrawing is allowed only while some eligible id is unused; otherwise the loop below
        // could run forever. With 4 and 7 eligible, the second prize is redrawn until it differs
        // from the first, and the third is accepted even though it repeats one. The loop relies on
        // getRandomPotionId being able to return the unused id.
        const bool fresh = std::any_of(eligible.begin(), eligible.end(), [&](int id) { return !drawn(id); });
        int id = potions.getRandomPotionId();
        while (fresh && drawn(id)) id = potions.getRandomPotionId();
        prize[k] = id >= 0 ? id : wheelSector::nothing;
    }
    return prize;
}

}  // namespace

// Builds the list of possible costs and picks from it. Equipment, 1, is in the list whatever the
// player holds. With no blessings but some potions the list is 1, 2, so pick 1 gives cost 2. A
// pick outside the list is clamped to its ends.
int wheelCostCandidate(bool blessingsHeld, bool potionsHeld, int pick) {
    int candidates[3] = {1, 0, 0};
    int count = 1;
    if (blessingsHeld) candidates[count++] = 0;
    if (potionsHeld) candidates[count++] = 2;
    return candidates[std::clamp(pick, 0, count - 1)];
}

void wheelRoom::awake() {
    engine::Node& n = node();
    wheelTrans = n.find("wheel");
    rollButton = n.find("rollButton");
    rewardButton = n.find("rewardButton");
    if (!wheelTrans || !rollButton || !rewardButton)
        throw DataFault("prefab/wheel needs wheel, rollButton and rewardButton");
    // Each sector needs its item node and each look of sector 4 its own node, so an incomplete
    // prefab fails here and not in the middle of a game.
    for (size_t i = 0; i < itemParent.size(); ++i) {
        itemParent[i] = n.find("wheel/sector" + std::to_string(i) + "/item");
        if (!itemParent[i]) throw DataFault("prefab/wheel has no wheel/sector" + std::to_string(i) + "/item");
    }
    for (size_t j = 0; j < noneObjects.size(); ++j) {
        noneObjects[j] = n.find("wheel/sector4/none" + std::to_string(j));
        if (!noneObjects[j]) throw DataFault("prefab/wheel has no wheel/sector4/none" + std::to_string(j));
    }
}

void wheelRoom::initWheelRoom(RunContext& _mg) {
    openPanel(_mg, "wheelTitle");
    Tools& t = Tools::current();
    engine::World& w = world();

    const bool blessings = !_mg.blessings().blessBag.empty();
    // Fewer than 3 free places is taken to mean that the player holds a potion to stake.
    const bool potions = _mg.potions().checkPotionBagPosition() < 3;
    // Must agree with the length of the list in wheelCostCandidate. If it were larger, the clamp
    // there would favour the last candidate; if smaller, that candidate could not come up.
    const int count = 1 + (blessings ? 1 : 0) + (potions ? 1 : 0);
    const int pick = w.random().range(0, count);
    costType = wheelCostCandidate(blessings, potions, pick);

    // Sector 4 and its look follow the run modifier of the talent tree.
    variant_ = wheelSector4Of(_mg).look;
    // The starting contents. The loop below and drawPrizes overwrite entries, so this has to come
    // first.
    rewardIdList = {wheelSector::emptyStake, wheelSector::jackpot, wheelSector::nothing,
                    wheelSector::coins,      wheelSector::nothing, wheelSector::nothing};
    // Shows the one look that matches variant_ and sets what sector 4 pays: look 1 another spin, 2
    // coins, 4 a second jackpot. Look 0 leaves it at nothing, and look 3 gets a third prize from
    // drawPrizes.
    for (int j = 0; j < 5; ++j) {
        roomUi::show(noneObjects[static_cast<size_t>(j)].get(), j == variant_);
        if (j != variant_) continue;
        if (j == 4) rewardIdList[fourthSector] = wheelSector::jackpot;
        if (j == 2) rewardIdList[fourthSector] = wheelSector::coins;
        if (j == 1) rewardIdList[fourthSector] = wheelSector::spinAgain;
    }
    drawPrizes(_mg);

    const char* kind = costType == 0 ? "aBless" : costType == 2 ? "aPotion" : "anEquip";
    std::string tips = t.getLocalString("wheelTips");
    if (const size_t at = tips.find("{0}"); at != std::string::npos) tips.replace(at, 3, t.getLocalString(kind));
    roomUi::setText(&node(), "text", tips);

    // The coin sectors show what they pay; the stake fixes the amount by the chapter.
    const std::string coins = std::to_string(_mg.missionNum * 5);
    roomUi::setText(&node(), "wheel/sector3/text", coins);
    roomUi::setText(&node(), "wheel/sector4/none2/text", coins);

    // Needs the ids from drawPrizes. A sector whose prize could not be filled gets no icon, as
    // showElement leaves on a negative id.
    showElement(firstPrize);
    showElement(secondPrize);
    if (variant_ == 3) showElement(fourthSector);

    engine::Weak<wheelRoom> self(this);
    roomUi::bind(rollButton.get(), [self] {
        if (wheelRoom* r = self.get()) {
            Tools::current().playAudio("click");
            r->startWheel();
        }
    });
    roomUi::bind(rewardButton.get(), [self] {
        if (wheelRoom* r = self.get()) {
            Tools::current().playAudio("click");
            r->giveReward();
        }
    });
    // Neither button has a use before a stake: getCost shows the first, and showAfterStop the
    // second.
    roomUi::show(rollButton.get(), false);
    roomUi::show(rewardButton.get(), false);
    // Offered to the run last, when the sectors and buttons are ready to receive a stake.
    _mg.prizeWheel.provide(*this, *this);
}

// Fills two prize sectors, or three when sector 4 shows a prize. Blessings are removed from their
// pool as they are drawn, while equipment stays in its pool, so two equipment prizes can be the
// same piece.
void wheelRoom::drawPrizes(RunContext& m) {
    std::array<int, 3> prize{wheelSector::nothing, wheelSector::nothing, wheelSector::nothing};
    const int prizes = variant_ == 3 ? 3 : 2;
    if (costType == 0) {
        // Taken in turn from the pool's head; a pool run dry offers what it still holds.
        std::vector<int>& pool = m.blessings().blessPool;
        for (int k = 0; k < prizes && !pool.empty(); ++k) {
            prize[static_cast<size_t>(k)] = pool.front();
            pool.erase(pool.begin());
        }
    } else if (costType == 2) {
        // Three are drawn in any case; the third is ignored unless variant_ is 3.
        prize = drawPotionPrizes(m.potions());
    } else {
        // Three qualities by the shop's odds, then a piece of each quality's pool.
        const auto& rows = Tools::current().constConfig[0].autoChessRatio;
        // Shop levels count from 1 and rows from 0, hence the check on both ends and the level − 1
        // below.
        const int level = m.inventory().equipShopLevel;
        if (level < 1 || level > static_cast<int>(rows.size()))
            throw DataFault("autoChessRatio has no row for shop level " + std::to_string(level));
        const std::vector<float>& odds = rows[static_cast<size_t>(level - 1)];
        engine::Random& random = world().random();
        std::array<int, 3> quality{};
        // Adds up the odds until the sum reaches the random value. With odds 0.5, 0.3, 0.2 and r =
        // 0.7, the sums are 0.5 and then 0.8, so the quality is 1. If the sum never reaches r, the
        // quality stays 0.
        for (int& q : quality) {
            const float r = random.value();
            float sum = 0;
            q = 0;
            for (size_t i = 0; i < odds.size(); ++i) {
                sum += odds[i];
                if (r <= sum) {
                    q = static_cast<int>(i);
                    break;
                }
            }
        }
        for (int k = 0; k < prizes; ++k) {
            const std::vector<int>& pool = m.inventory().equipPool.at(static_cast<size_t>(quality[static_cast<size_t>(k)]));
            // An empty pool leaves this prize at nothing: that sector then pays nothing and the
            // jackpot passes over it.
            if (pool.empty()) continue;
            const int at = random.range(0, static_cast<int>(pool.size()));
            prize[static_cast<size_t>(k)] = pool[static_cast<size_t>(at)];
        }
    }
    rewardIdList[firstPrize] = prize[0];
    rewardIdList[secondPrize] = prize[1];
    if (variant_ == 3) rewardIdList[fourthSector] = prize[2];
}

// Puts the icon and tooltip for a sector's item in place. Sectors holding a code instead of an id
// are left alone.
void wheelRoom::showElement(int index) {
    RunContext* m = mg.get();
    // The third prize sits on the look of sector 4 that shows it.
    engine::Node* parent = index == fourthSector && variant_ == 3 ? noneObjects[3].get() : itemParent[static_cast<size_t>(index)].get();
    const int id = rewardIdList[static_cast<size_t>(index)];
    if (!m || !parent || id < 0) return;
    Tools& t = Tools::current();
    for (auto& c : parent->children())
        if (c->name == iconTemplate(costType)) world().destroy(c.get());
    engine::Node& icon = t.setAObject(*t.loadTemplate(iconTemplate(costType)), *parent, 0, 0);
    icon.rect().anchoredPosition = {0, 0};
    // Only the stake keeps the level it was handed in with; prizes are shown, and later paid, at
    // level 0.
    const int level = index == stakeSector ? setEquipLevel : 0;
    if (costType == 0) {
        if (engine::Node* art = icon.find("icon"))
            if (auto* img = art->getComponent<engine::Image>()) img->sprite = "icon/" + t.blessConfig[id].icon;
    } else if (costType == 2) {
        m->itemView().showMagicIcon(icon, {id, 100});
    } else {
        m->itemView().renewEquipIconShow(icon, id, level);
    }
    m->itemView().bindTipsIcon(icon, id, tipsType(costType), level);
}

// True only while the stake is still open and the item is of the kind asked for. The test is a
// rectangle around the wheel's centre, and only the target's position counts, not its size.
bool wheelRoom::inWheelArea(const engine::Node& target, int type) const {
    const engine::Node* wheel = wheelTrans.get();
    if (!wheel || rewardIdList[stakeSector] != wheelSector::emptyStake || costType != type) return false;
    const engine::World& w = world();
    // Positions are compared in screen units, so the wheel's size is scaled first: a width of 400
    // with a factor of 1.5 accepts distances under 300 to either side.
    const float screenConst = screenConstOf(w.screenWidth, w.screenHeight);
    const engine::Vec3 centre = wheel->position(), at = target.position();
    const engine::Vec2 size = wheel->rectSize();
    return std::fabs(at.x - centre.x) < size.x * screenConst / 2 && std::fabs(at.y - centre.y) < size.y * screenConst / 2;
}

// Accepts one stake and ignores any later call. The stake's id goes into sector 0, so a wheel that
// stops there pays the stake back. Nothing here takes the item out of the player's bag.
void wheelRoom::getCost(int id, int level) {
    RunContext* m = mg.get();
    if (!m || rewardIdList[stakeSector] != wheelSector::emptyStake) return;
    rewardIdList[stakeSector] = id;
    setEquipLevel = level;
    roomUi::show(node().find("wheel/sector0/text"), false);  // the stake's icon takes its place
    showElement(stakeSector);
    roomUi::show(rollButton.get(), true);
    // Once staked, the wheel must be played.
    roomUi::show(m->nextButtonNode.get(), false);
    // The same formula as the text initWheelRoom writes on the coin sectors, so change both
    // together. A missionNum of 3 pays 15.
    coinNum = m->missionNum * 5;
}

bool wheelRoom::wheelAsksBlessing() const {
    return rewardIdList[stakeSector] == wheelSector::emptyStake && costType == 0;
}

// Tests the place and takes the stake in one call; the result tells the caller whether it was
// accepted. Equipment and potions use two calls instead: an area test, then wheelTakesCost.
bool wheelRoom::wheelTakesBlessing(engine::Node& icon, int id) {
    if (!inWheelArea(icon, 0)) return false;
    getCost(id, 0);
    return true;
}

bool wheelRoom::wheelDropArea(engine::Node& icon) const { return inWheelArea(icon, 1); }

bool wheelRoom::wheelPotionArea(engine::Node& button) const { return inWheelArea(button, 2); }

// Does not look at position or kind, so the caller has to ask the matching area method first.
void wheelRoom::wheelTakesCost(int id, int level) { getCost(id, level); }

void wheelRoom::startWheel() {
    if (rolling || rewardIdList[stakeSector] < 0) return;
    roomUi::show(rollButton.get(), false);
    Tools::current().playAudio("roll");
    // The sector the wheel rests on before this turn. After a stop the roll button comes back only
    // for spinAgain, so finding that code here means the extra spin is now being used.
    const int under = getIndex();
    if (rewardIdList[static_cast<size_t>(under)] == wheelSector::spinAgain) {
        // The second spin is spent: that sector gives nothing from now on.
        rewardIdList[static_cast<size_t>(under)] = wheelSector::nothing;
        // Look 0 is the one that pays nothing, so the picture matches the changed entry.
        for (size_t j = 0; j < noneObjects.size(); ++j) roomUi::show(noneObjects[j].get(), j == 0);
        totalCircle = 0;
    }
    moveCircle = 0;
    moveSpeed = 1000;
    if (engine::Node* wheel = wheelTrans.get()) startAngle_ = wheel->localRotation();
    rolling = true;
    // Six full turns and a remainder below a seventh. From angle 0, a turn of 2200 rests at 40,
    // sector 2 and the first prize; 2400 rests at 240, sector 0 and the stake.
    totalCircle = static_cast<float>(world().random().range(2160, 2520));
}

void wheelRoom::update() {
    if (!rolling) return;
    const float dt = world().time.deltaTime;
    if (dt <= 0) return;
    advanceWheelTurn(moveCircle, moveSpeed, totalCircle, dt);
    if (engine::Node* wheel = wheelTrans.get()) wheel->setLocalRotation(std::fmod(startAngle_ + moveCircle, 360.0f));
    if (moveCircle < totalCircle) return;
    // Cleared before the buttons appear, because giveReward refuses to pay while rolling is set.
    rolling = false;
    showAfterStop();
}

// Pays nothing itself. On nothing the player may leave, on spinAgain the next button stays hidden,
// and any other content waits for the reward button.
void wheelRoom::showAfterStop() {
    RunContext* m = mg.get();
    if (!m) return;
    switch (rewardIdList[static_cast<size_t>(getIndex())]) {
        case wheelSector::nothing: roomUi::show(m->nextButtonNode.get(), true); break;
        case wheelSector::spinAgain: roomUi::show(rollButton.get(), true); break;
        default: roomUi::show(rewardButton.get(), true); break;
    }
}

int wheelRoom::getIndex() const {
    const engine::Node* wheel = wheelTrans.get();
    return startWheelSector(wheel ? wheel->localRotation() : 0);
}

// Covers potions and equipment. Blessings need no place, so callers test for cost 0 before they
// rely on this.
bool wheelRoom::placeFree() const {
    const RunContext* m = mg.get();
    if (!m) return false;
    return costType == 2 ? m->potions().checkPotionBagPosition() > 0 : m->inventory().checkEquipBagPosition() > 0;
}

void wheelRoom::giveItem(int id, int level) {
    RunContext* m = mg.get();
    if (!m || id < 0) return;
    if (costType == 0)
        m->blessings().getABless(id, true);
    else if (costType == 2)
        m->potions().getAMagic(id, 100);
    else
        m->inventory().getAEquip(id, level);
}

void wheelRoom::giveReward() {
    RunContext* m = mg.get();
    if (!m || rolling) return;
    // Shown before paying; the "no" answer in the dialogs hides it again.
    roomUi::show(m->nextButtonNode.get(), true);
    const int index = getIndex();
    const int content = rewardIdList[static_cast<size_t>(index)];
    if (content == wheelSector::coins) {
        m->purse().changeCoin(coinChange::gain, coinNum, wheelTrans.get());
        roomUi::show(rewardButton.get(), false);
    } else if (content == wheelSector::jackpot) {
        payJackpot();
    } else if (content >= 0) {
        payItem(index, content);
    }
}

// The free places are asked for again before each item, since each one granted can use up a place.
// With three ids and one free place only the first, the stake, is given, and it keeps its level.
void wheelRoom::payWhilePlaceFree(const std::array<int, 4>& ids, int count) {
    for (int k = 0; k < count && placeFree(); ++k)
        giveItem(ids[static_cast<size_t>(k)], k == 0 ? setEquipLevel : 0);
}

void wheelRoom::payJackpot() {
    RunContext* m = mg.get();
    if (!m) return;
    // The stake first, then the prizes; a prize the pools could not fill is left out.
    std::array<int, 4> ids{};
    int count = 0;
    ids[static_cast<size_t>(count++)] = rewardIdList[stakeSector];
    for (int sector : {firstPrize, secondPrize, fourthSector}) {
        // In the other looks sector 4 holds a code or nothing, not a prize of its own.
        if (sector == fourthSector && variant_ != 3) continue;
        if (rewardIdList[static_cast<size_t>(sector)] >= 0) ids[static_cast<size_t>(count++)] = rewardIdList[static_cast<size_t>(sector)];
    }
    auto paid = [this](RunContext& run) {
        run.purse().changeCoin(coinChange::gain, coinNum, wheelTrans.get());
        roomUi::show(rewardButton.get(), false);
    };
    // Blessings are not limited by places, so their count stands in for the free places.
    const int free = costType == 0 ? count : costType == 2 ? m->potions().checkPotionBagPosition() : m->inventory().checkEquipBagPosition();
    if (costType == 0 || free >= count) {
        for (int k = 0; k < count; ++k) giveItem(ids[static_cast<size_t>(k)], k == 0 ? setEquipLevel : 0);
        paid(*m);
        return;
    }
    // Too few places: the player may take what fits, in order, or make room first.
    Tools& t = Tools::current();
    engine::Node* parent = m->battle().canvas.get();
    if (!parent) return;
    engine::Weak<wheelRoom> self(this);
    // The ids are copied into the callback, because this method has returned by the time the
    // player answers.
    t.setAAsk(*parent, t.getLocalString(costType == 2 ? "potionBagNoPosition" : "equipBagNoPosition"),
              {t.getLocalString("yes"), t.getLocalString("no")},
              {[self, ids, count](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   wheelRoom* r = self.get();
                   RunContext* run = r ? r->mg.get() : nullptr;
                   // The reward button stays visible while the question is open, so a second press
                   // can open a second dialog. Once the prize is paid the button is hidden, and a
                   // later "yes" stops here instead of paying again.
                   if (!run || !r->rewardButton || !r->rewardButton->activeSelf()) return;
                   // Items that do not fit are given up, but the coins are paid in full.
                   r->payWhilePlaceFree(ids, count);
                   run->purse().changeCoin(coinChange::gain, r->coinNum, r->wheelTrans.get());
                   roomUi::show(r->rewardButton.get(), false);
               },
               [self](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   wheelRoom* r = self.get();
                   // The prize stays unclaimed with its button still shown. The player can make
                   // room and press again, which counts the free places anew.
                   if (RunContext* run = r ? r->mg.get() : nullptr) roomUi::show(run->nextButtonNode.get(), false);
               }});
}

// Pays one sector's item, which is the stake itself when index is 0.
void wheelRoom::payItem(int index, int id) {
    RunContext* m = mg.get();
    if (!m) return;
    const int level = index == stakeSector ? setEquipLevel : 0;
    if (costType == 0 || placeFree()) {
        giveItem(id, level);
        roomUi::show(rewardButton.get(), false);
        return;
    }
    // No place: the prize can be given up, or wait until the player makes room.
    Tools& t = Tools::current();
    engine::Node* parent = m->battle().canvas.get();
    if (!parent) return;
    engine::Weak<wheelRoom> self(this);
    t.setAAsk(*parent, t.getLocalString(costType == 2 ? "potionBagNoPosition" : "equipBagNoPosition"),
              {t.getLocalString("yes"), t.getLocalString("no")},
              {[self](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   // Here "yes" gives up the item: nothing is paid, and the next button that
                   // giveReward showed remains.
                   if (wheelRoom* r = self.get()) roomUi::show(r->rewardButton.get(), false);
               },
               [self](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   wheelRoom* r = self.get();
                   // Leaving is blocked again until the prize is taken or given up.
                   if (RunContext* run = r ? r->mg.get() : nullptr) roomUi::show(run->nextButtonNode.get(), false);
               }});
}

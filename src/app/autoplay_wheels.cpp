/*
 * Turns the state of an open prize wheel or slot machine into at most one bot action per call. The
 * order of the tests is the order of play: a turning machine is waited for, a prize is taken
 * before another spin, and at the wheel a stake is dragged only when neither button can be
 * pressed. No result of a press is kept; the next call reads the room's components afresh. Only
 * the caller's WheelsMemory lasts between calls, and it limits the stake drags.
 */
#include "app/autoplay_wheels.h"

#include <string>

#include "app/pointer_bot.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "rooms/slots_room.h"
#include "rooms/wheel_room.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {

// Also refused: a node that is going or not shown.
const engine::Node* pressable(engine::World& world, const engine::Node* n) {
    if (n && (n->destroyPending() || !n->activeInHierarchy())) return nullptr;
    return PointerBot::pressable(world, n);
}

bool open(const engine::Node* n) { return n && n->activeInHierarchy() && !n->destroyPending(); }

// The icon to stake for the wheel's kind, or nullptr when there is none.
const engine::Node* stakeIcon(const mainGame& mg, engine::Node& canvas, int kind) {
    if (kind == 1) {
        const Tools& t = Tools::current();
        int best = -1, price = 0;
        for (int j = 0; j < static_cast<int>(mg.inventory().equipBag.size()); ++j) {
            const ItemPair& p = mg.inventory().equipBag[static_cast<size_t>(j)];
            const equipMeta* e = p[0] >= 0 ? t.equipConfig.find(p[0]) : nullptr;
            // Empty places (id below 0) and ids without a record leave e null and are skipped. The
            // strict comparison keeps the first of equals: sell prices 30, 12, 12 in places 0 to 2
            // give best = 1.
            if (e && (best < 0 || e->sellPrice < price)) {
                best = j;
                price = e->sellPrice;
            }
        }
        return best < 0 ? nullptr : canvas.find("bottomBack/equipBag/equip" + std::to_string(best) + "/equipIcon");
    }
    if (kind == 2) {
        for (int i = 0; i < 3; ++i)
            if (mg.potions().magicBag[static_cast<size_t>(i)][0] >= 0) return canvas.find("potionBar/magic" + std::to_string(i));
        return nullptr;
    }
    return mg.blessings().blessBag.empty() ? nullptr : canvas.find("itemBar/blessIconParent/blessIcon0");
}

// The slot machine's price can be paid, and a health price without weakening the party much.
bool canPay(const mainGame& mg, const slotsRoom& slots) {
    if (slots.costType == 0) return mg.purse().coinNum >= slots.costNum;
    // Any cost type other than 0 and 1 falls through to the health test.
    if (slots.costType == 1) return mg.purse().talentNum >= slots.costNum;
    // Health only while every standing hero has more than half of it: the next battle comes.
    for (size_t i = 0; i < 3; ++i)
        if (const solider* h = mg.heroAt(i); h && !h->isDead() && (h->bloodNow <= slots.costNum || h->bloodNow * 2 <= h->bloodMax))
            return false;
    // Missing and dead heroes do not count against paying. At a cost of 20 and a maximum of 100, a
    // hero at 50 refuses (50 * 2 <= 100) and one at 51 does not.
    return true;
}

}  // namespace

std::optional<BotAction> wheelsAction(engine::World& world, mainGame& mg, engine::Node& canvas, AutoplayPolicy::WheelsMemory& memory) {
    if (mg.battle().inBattle) return std::nullopt;
    if (engine::Node* n = canvas.find("roomNode/wheel"); open(n))
        if (auto* wheel = n->getComponent<wheelRoom>()) {
            // A default BotAction is a wait, which holds the bot here; nullopt would let the
            // caller go on to its other cases.
            if (wheel->rolling) return BotAction{};
            if (const engine::Node* take = pressable(world, wheel->rewardButton.get()))
                return BotAction{BotAction::click, take, nullptr, "wheel: take the prize"};
            if (const engine::Node* roll = pressable(world, wheel->rollButton.get()))
                return BotAction{BotAction::click, roll, nullptr, "wheel: spin"};
            // A new stepNum means another room, so the drag count starts again; otherwise two
            // drags in one room would rule out staking in the next.
            if (memory.step != mg.battle().stepNum) {
                memory.step = mg.battle().stepNum;
                memory.drags = 0;
            }
            // The count is of drags asked for, not of stakes accepted. If two drags leave the
            // first sector empty, the code falls through and the bot can leave the room.
            if (wheel->rewardIdList[0] == wheelSector::emptyStake && memory.drags < 2)
                if (const engine::Node* icon = stakeIcon(mg, canvas, wheel->costType); icon && PointerBot::reachable(world, *icon)) {
                    ++memory.drags;
                    return BotAction{BotAction::drag, icon, wheel->wheelTrans.get(), "wheel: stake"};
                }
        }
    if (engine::Node* n = canvas.find("roomNode/slots"); open(n))
        if (auto* slots = n->getComponent<slotsRoom>()) {
            if (slots->rollStateAll) return BotAction{};
            if (const engine::Node* take = pressable(world, slots->rewardButton.get()))
                return BotAction{BotAction::click, take, nullptr, "slots: take the prize"};
            // Once timesCount differs from totalTimes no further spin is asked for, even when the
            // price could be paid.
            if (slots->timesCount == slots->totalTimes && canPay(mg, *slots))
                if (const engine::Node* roll = pressable(world, slots->rollButton.get()))
                    return BotAction{BotAction::click, roll, nullptr, "slots: spin"};
        }
    return std::nullopt;
}

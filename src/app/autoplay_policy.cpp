#include "app/autoplay_policy.h"

#include <algorithm>
#include <set>
#include <cstdlib>

#include "app/autoplay_items.h"
#include "app/autoplay_bank.h"
#include "app/autoplay_events.h"
#include "app/autoplay_panels.h"
#include "app/autoplay_wheels.h"
#include "app/pointer_bot.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/equipment_inventory.h"
#include "items/solider.h"
#include "rooms/auto_chess.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {

// The node when it is a button a press would reach now, else nullptr.
const engine::Node* pressable(engine::World& world, const engine::Node* n) { return PointerBot::pressable(world, n); }

std::string labelText(const engine::Node* n) { return PointerBot::labelText(n); }

}  // namespace

// A purchase the shop refused (a full bag, a choice the tutorial's guide made for the bot) leaves
// the coins and the bags as they were: the same press is not made again in that room.
bool AutoplayPolicy::buyAgain(const mainGame& mg) {
    std::vector<int> now{mg.battle().stepNum, mg.purse().coinNum};
    for (const auto& p : mg.inventory().equipBag) now.insert(now.end(), {p[0], p[1]});
    for (const auto& p : mg.potions().magicBag) now.insert(now.end(), {p[0], p[1]});
    // What the heroes wear too: a free piece bought and worn at once leaves the bag and the coins
    // as they were.
    for (size_t h = 0; h < 3; ++h)
        if (const solider* hero = mg.heroAt(h))
            for (const auto& p : hero->equips) now.insert(now.end(), {p[0], p[1]});
    if (now == lastBuy) return false;
    lastBuy = std::move(now);
    return true;
}

// The shops: in the equipment shop the best item it can afford (highest quality, then shelf order)
// while the bag has room, one refresh when coins are left over; in the potion shop a full potion
// while the bar has room. Once per room.
BotAction AutoplayPolicy::shopping(engine::World& world, mainGame& mg, engine::Node& canvas) {
    const Tools& t = Tools::current();
    if (shoppedStep == mg.battle().stepNum) return {};
    if (engine::Node* shop = canvas.find("roomNode/autoChess"); shop && shop->activeInHierarchy()) {
        if (const engine::Node* buy = pressable(world, shop->find("purchaseButton"))) {
            if (buyAgain(mg)) return {BotAction::click, buy, nullptr, "shop: buy"};
            shoppedStep = mg.battle().stepNum;  // refused: the shop is done for this room
            return {};
        }
        const bool bagRoom = std::any_of(mg.inventory().equipBag.begin(), mg.inventory().equipBag.end(), [](const ItemPair& p) { return p[0] == -1; });
        // A higher shop level sells better pieces for the rest of the run: raised while it is cheap
        // next to the coins held (the new shelf comes free).
        if (const engine::Node* up = pressable(world, shop->find("upgradeButton")); up && upgradedStep != mg.battle().stepNum) {
            const int price = std::atoi(labelText(up->find("num")).c_str());
            auto* chess = shop->getComponent<autoChess>();
            const int level = chess ? chess->equipShopLevel : 5;
            if (price > 0 && mg.purse().coinNum >= price + (level < 3 ? 3 : 8)) {
                upgradedStep = mg.battle().stepNum;
                return {BotAction::click, up, nullptr, "shop: upgrade"};
            }
        }
        // The shelf item that adds most to the party (worn where it is worth most, or merged into a
        // copy), among those the coins pay for; nothing when none adds anything.
        const engine::Node* best = nullptr;
        float bestValue = 0;
        for (int i = 0; i < 8 && bagRoom; ++i) {
            engine::Node* place = shop->find("shelf/place" + std::to_string(i));
            if (!pressable(world, place)) continue;
            const int price = std::atoi(labelText(place->find("price")).c_str());
            auto* chess = shop->getComponent<autoChess>();
            const int id = chess ? chess->equipID[static_cast<size_t>(i)] : -1;
            const equipMeta* e = id >= 0 ? t.equipConfig.find(id) : nullptr;
            if (!e || price > mg.purse().coinNum) continue;
            const float value = autoplayItems::purchaseValue(mg, id);
            if (value > bestValue + 0.01f) {
                bestValue = value;
                best = place;
            }
        }
        if (best) return {BotAction::click, best, nullptr, "shop: choose"};
        // Refreshes while the coins left over would pay for a good piece: a few per room.
        if (refreshedStep != mg.battle().stepNum) {
            refreshedStep = mg.battle().stepNum;
            refreshes = 0;
        }
        if (refreshes < 4) {
            engine::Node* refresh = shop->find("refreshButton");
            const int price = std::atoi(labelText(refresh ? refresh->find("num") : nullptr).c_str());
            if (bagRoom && mg.purse().coinNum >= price + 10)
                if (const engine::Node* r = pressable(world, refresh)) {
                    ++refreshes;
                    return {BotAction::click, r, nullptr, "shop: refresh"};
                }
        }
        shoppedStep = mg.battle().stepNum;
        return {};
    }
    if (engine::Node* shop = canvas.find("roomNode/potionStore"); shop && shop->activeInHierarchy()) {
        if (const engine::Node* buy = pressable(world, shop->find("purchaseButton")); buy && buyAgain(mg))
            return {BotAction::click, buy, nullptr, "potion shop: buy"};
        const bool barRoom = std::any_of(mg.potions().magicBag.begin(), mg.potions().magicBag.end(), [](const ItemPair& p) { return p[0] == -1; });
        engine::Node* full = shop->find("shelf/place1");
        const int price = std::atoi(labelText(full ? full->find("price") : nullptr).c_str());
        if (barRoom && price <= mg.purse().coinNum && !boughtPotion)
            if (const engine::Node* p = pressable(world, full)) {
                boughtPotion = true;
                return {BotAction::click, p, nullptr, "potion shop: choose"};
            }
        // The other place gives its potion for nothing, empty: it fills as rooms go by.
        if (barRoom && !tookFreePotion)
            if (const engine::Node* p = pressable(world, shop->find("shelf/place0"))) {
                tookFreePotion = true;
                return {BotAction::click, p, nullptr, "potion shop: choose the free one"};
            }
        boughtPotion = false;
        tookFreePotion = false;
        shoppedStep = mg.battle().stepNum;
        return {};
    }
    return {};
}

BotAction AutoplayPolicy::decide(engine::World& world, mainGame& mg) {
    BotAction a = choose(world, mg);
    // Only frames in a row with nothing to do count towards giving up.
    if (a.kind != BotAction::wait && a.kind != BotAction::stop) idleFrames = 0;
    return a;
}

BotAction AutoplayPolicy::choose(engine::World& world, mainGame& mg) {
    engine::Node* canvas = mg.battle().canvas.get();
    if (!canvas) return {BotAction::stop, nullptr, nullptr, "the run screen is gone"};
    const Tools& t = Tools::current();

    // A curse offer stays over everything until it is taken (a revive question may wait beneath
    // it, or the end screen: a hero's death at step 29 and up offers one as the team falls):
    // taken as offered, never re-drawn.
    if (const engine::Node* curse = pressable(world, canvas->find("getEvilEnergy")))
        return {BotAction::click, curse, nullptr, "curse offer: accept"};

    // The end screen: a click leads home, and the run is over.
    if (const engine::Node* end = pressable(world, mg.runScreen.endNode.get())) return {BotAction::click, end, nullptr, "end screen"};
    if (mg.runScreen.endNode) return {};
    // A question: merge when offered, decline an advert, take anything else.
    if (engine::Node* ask = canvas->find("askNode"); ask && ask->activeInHierarchy()) {
        const std::string des = labelText(ask->find("des"));
        const bool no = des == t.getLocalString("equipStack") || des == t.getLocalString("adsToReward");
        if (const engine::Node* b = pressable(world, ask->find(no ? "no" : "yes")))
            return {BotAction::click, b, nullptr, no ? "dialog: no" : "dialog: yes"};
        return {};
    }
    // A potion choice (a copy, a refill): the first offered, confirmed.
    if (engine::Node* choose = canvas->find("choosePotion"); choose && choose->activeInHierarchy()) {
        if (const engine::Node* ok = pressable(world, choose->find("purchaseButton")))
            return {BotAction::click, ok, nullptr, "potion choice: confirm"};
        if (engine::Node* layout = choose->find("layout"))
            for (auto& c : layout->children())
                if (const engine::Node* p = pressable(world, c.get())) return {BotAction::click, p, nullptr, "potion choice: first"};
    }
    // The profession roll, the hero panel and the start wheel.
    if (const auto panels = panelsAction(world, mg, *canvas)) return *panels;
    // The equipping drags and drinks tried are forgotten at each room.
    if (triedStep != mg.battle().stepNum) {
        triedStep = mg.battle().stepNum;
        triedMoves.clear();
    }
    if (mg.battle().inBattle) {
        idleFrames = 0;
        if (const auto drink = autoplayItems::potionAction(world, mg, *canvas, triedMoves)) return *drink;
        return {};
    }
    // Between rooms: merge, wear the better piece, sell what nobody wears (also while a shop is
    // open, so the shelf is judged against what the heroes wear), then drink what helps now.
    if (const auto move = autoplayItems::equipmentAction(world, mg, *canvas, triedMoves)) return *move;
    if (const auto drink = autoplayItems::potionAction(world, mg, *canvas, triedMoves)) return *drink;
    if (const BotAction shop = shopping(world, mg, *canvas); shop.kind != BotAction::wait) return shop;
    if (const auto wheels = wheelsAction(world, mg, *canvas, this->wheels)) return *wheels;
    if (const auto event = eventAction(world, *canvas)) return *event;
    // The heal room: the gift that heals most (the single heal stands a fallen hero up).
    if (const engine::Node* heal = autoplayItems::healGift(world, mg, *canvas))
        return {BotAction::click, heal, nullptr, "heal room: " + heal->name};
    // A treasure choice: the first offer, taken.
    for (const char* room : {"roomNode/chooseTreasure", "roomNode/treasureRoom"})
        if (engine::Node* choice = canvas->find(room); choice && choice->activeInHierarchy()) {
            if (const engine::Node* take = pressable(world, choice->find("choose")))
                return {BotAction::click, take, nullptr, "treasure: take"};
            if (const engine::Node* first = pressable(world, choice->find("choiceButton0")))
                return {BotAction::click, first, nullptr, "treasure: first offer"};
        }
    // The bank: a deposit of half the coins when 10 or more are held.
    if (const auto bank = bankAction(world, mg, *canvas)) return *bank;
    // A chest is opened once: the chapter chest that asks for an advert stays when declined.
    if (engine::Node* chest = canvas->find("roomNode/chest"); pressable(world, chest) && !(openedChest == chest)) {
        openedChest = chest;
        return {BotAction::click, chest, nullptr, "chest"};
    }
    // A new run's start wheel opens a second after the chapter's banner: the bot waits for it
    // (as the tutorial does) before it takes the first room.
    if (mg.battle().stepNum == 0 && !canvas->find("roomNode/startWheel") && ++idleFrames < 60 * 20) return {};
    if (const engine::Node* next = pressable(world, mg.nextButtonNode.get()))
        return {BotAction::click, next, nullptr, "next button"};
    if (engine::Node* map = canvas->find("roadMap"); map && map->activeInHierarchy())
        if (const engine::Node* room = autoplayItems::chooseRoom(world, mg, *map)) return {BotAction::click, room, nullptr, "room"};
    if (const engine::Node* open = pressable(world, canvas->find("openRoadMapButton")))
        return {BotAction::click, open, nullptr, "open the road map"};

    // Nothing to press: a transition is running, or a panel the policy does not know is open.
    if (++idleFrames < 60 * 20) return {};
    std::string open;
    for (auto& c : canvas->children())
        if (c->activeSelf() && !c->destroyPending()) open += (open.empty() ? "" : ", ") + c->name;
    return {BotAction::stop, nullptr, nullptr, "no action for the screen (open: " + open + ")"};
}

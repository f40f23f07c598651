#include "app/autoplay_bank.h"

#include "app/pointer_bot.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "rooms/bank.h"
#include "run/main_game.h"

namespace {

constexpr int spareCoins = 10;

// Also refused: a node that is going or not shown.
const engine::Node* pressable(engine::World& world, const engine::Node* n) {
    if (n && (!n->activeInHierarchy() || n->destroyPending())) return nullptr;
    return PointerBot::pressable(world, n);
}

}  // namespace

std::optional<BotAction> bankAction(engine::World& world, mainGame& mg, engine::Node& canvas) {
    engine::Node* n = canvas.find("roomNode/BANK");
    BANK* bank = n && n->activeInHierarchy() && !n->destroyPending() ? n->getComponent<BANK>() : nullptr;
    if (!bank) return std::nullopt;
    // The deposit's dealing opens at its lowest amount, half the coins: concluded as it stands.
    if (bank->phase() == BANK::Phase::open && bank->trigger == 0)
        if (const engine::Node* confirm = pressable(world, bank->confirmButton.get()))
            return BotAction{BotAction::click, confirm, nullptr, "bank: deposit"};
    if (bank->phase() == BANK::Phase::choosing && mg.purse().coinNum >= spareCoins)
        if (const engine::Node* deposit = pressable(world, bank->businessButton[0].get()))
            return BotAction{BotAction::click, deposit, nullptr, "bank: open the deposit"};
    return std::nullopt;
}

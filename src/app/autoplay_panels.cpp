/*
 * Chooses the next click for the profession roll, the hero panel and the start wheel, in that
 * order. An empty BotAction means wait and holds back the caller's later cases, while nullopt lets
 * them run. Rolling is spread over several calls: the portrait opens the panel, the panel's roll
 * button is pressed, and the result is accepted.
 */
#include "app/autoplay_panels.h"

#include "app/pointer_bot.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "rooms/start_wheel.h"
#include "run/main_game.h"

namespace {

// Also refused: a node that is going or not shown.
const engine::Node* pressable(engine::World& world, const engine::Node* n) {
    if (n && (n->destroyPending())) return nullptr;
    return PointerBot::pressable(world, n);
}

bool open(const engine::Node* n) { return n && n->activeInHierarchy() && !n->destroyPending(); }

// The first hero still has no profession and the roll's price is in hand, in an equipment shop.
bool wantsRoll(mainGame& mg, engine::Node& canvas) {
    const solider* hero = mg.heroAt(0);
    if (!hero || mg.battle().inBattle || hero->profession != professionId::none) return false;
    if (!open(canvas.find("roomNode/autoChess"))) return false;
    // The price is one point plus getHardData(12) cut to a whole number: a value of 2.5 needs 3
    // points.
    return mg.purse().talentNum >= 1 + static_cast<int>(mg.getHardData(12));
}

}  // namespace

std::optional<BotAction> panelsAction(engine::World& world, mainGame& mg, engine::Node& canvas) {
    if (engine::Node* roll = canvas.find("randomProfession"); open(roll)) {
        if (const engine::Node* yes = pressable(world, roll->find("panel/yesButton")))
            return BotAction{BotAction::click, yes, nullptr, "profession roll: take"};
        return BotAction{};  // the reel turns
    }
    if (engine::Node* detail = canvas.find("soliderTips"); open(detail)) {
        if (wantsRoll(mg, canvas))
            if (const engine::Node* re = pressable(world, detail->find("soliderTips/re")))
                return BotAction{BotAction::click, re, nullptr, "hero panel: roll a profession"};
        if (const engine::Node* close = pressable(world, detail->find("soliderTips/close")))
            return BotAction{BotAction::click, close, nullptr, "hero panel: close"};
        // The panel is open but cannot be closed yet, so wait.
        return BotAction{};
    }
    if (engine::Node* n = canvas.find("roomNode/startWheel"); open(n))
        if (auto* wheel = n->getComponent<startWheel>()) {
            // Waiting here keeps the caller from leaving while the wheel turns.
            if (wheel->rolling) return BotAction{};
            if (wheel->times > 0)
                if (const engine::Node* roll = pressable(world, wheel->rollButton.get()))
                    return BotAction{BotAction::click, roll, nullptr, "start wheel: free spin"};
        }
    // This only opens the panel; the soliderTips case above presses the roll on a later call.
    if (wantsRoll(mg, canvas))
        if (const engine::Node* portrait = pressable(world, canvas.find("bottomBack/solider0/tipsButton")))
            return BotAction{BotAction::click, portrait, nullptr, "hero 0: open its panel"};
    return std::nullopt;
}

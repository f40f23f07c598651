/*
 * Draws items for up to eight shelf places and sells them into the run's inventory. initAutoChess
 * must come first: it stores the run, copies the config tables and finds the nodes that the other
 * methods use. Opening, refreshing and upgrading all go through refreshShelf, which sets the item
 * ids and writes the prices. The price label is more than display: buyEquip charges the number it
 * shows, so an item is made free by writing 0 there. Choosing a place leads through viewEquipTips
 * to buyEquip and getEquip, and getEquip also hands out the gift that refreshShelf may grant.
 */
#include "rooms/auto_chess.h"

#include <fmt/format.h>

#include <string>

#include "data/codes.h"
#include "data/table.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/equipment_inventory.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

Tools& shopTools() { return Tools::current(); }

std::string placeName(int i) { return "shelf/place" + std::to_string(i); }

// The shelf icon shows an item only: no dragging, and its clicks fall through to the place.
engine::Node& shelfIcon(engine::Node& place) {
    // initAutoChess creates the icon and later calls find it again by name, so a place keeps one
    // icon however often the shelf is redrawn.
    if (engine::Node* n = place.find("equipIcon")) return *n;
    Tools& t = shopTools();
    engine::Node& icon = place.world().templates().instantiate(*t.loadTemplate("equipIcon"), place);
    // showUpEffect uses this name in its path to the merge marker, so the two must change
    // together.
    icon.name = "equipIcon";
    icon.rect().anchoredPosition = {0, 28};
    for (auto& c : icon.components()) {
        if (auto* img = dynamic_cast<engine::Image*>(c.get())) img->raycastTarget = false;
        if (dynamic_cast<engine::PointerHandler*>(c.get())) c->enabled = false;
    }
    return icon;
}

}  // namespace

// Both steps cut off the fraction, so two floors are kept: a positive hard15 adds at least 1 to
// the price, and a result of 0 becomes 1. A price of 10 with hard15 at 0.05 gives 10.5, cut to 10,
// so it is set to 11; talent3 at 0.2 then leaves 8.8, cut to 8.
int autoChess::shelfPrice(int price, float hard15, float talent3) {
    int p = price;
    if (hard15 > 0) {
        p = static_cast<int>((1 + hard15) * static_cast<float>(price));
        if (p == price) p = price + 1;
    }
    const float pf = static_cast<float>(p);
    p = static_cast<int>(pf - talent3 * pf);
    return p == 0 ? 1 : p;
}

int autoChess::refreshPrice() const { return 1 + static_cast<int>(mg->getHardData(4)); }

// The current level is itself the index: level 1 pays upgradeShopCost[1] to reach level 2. Once
// the level equals the table's length there is nothing left to buy, and the price is 0.
int autoChess::upgradePrice() const {
    const size_t at = static_cast<size_t>(equipShopLevel);
    if (at >= upgradeShopCost.size()) return 0;
    return static_cast<int>(static_cast<float>(upgradeShopCost[at]) + mg->getHardData(5));
}

// Checks the level against both tables, because refreshShelf indexes ratio with it right after
// this call and has no check of its own. The limit of 8 is the size of the place arrays.
int autoChess::placesAtLevel() const {
    if (equipShopLevel < 1 || equipShopLevel > static_cast<int>(shelfNum.size()) ||
        equipShopLevel > static_cast<int>(ratio.size()))
        throw DataFault(fmt::format("shelfNum and autoChessRatio have no entry for shop level {}", equipShopLevel));
    const int n = shelfNum[static_cast<size_t>(equipShopLevel - 1)];
    if (n < 0 || n > 8) throw DataFault(fmt::format("shelfNum of shop level {} is {}: 0 to 8", equipShopLevel, n));
    return n;
}

// The order matters: the run, the tables, the level, the free-item flag and the places must all be
// set before refreshShelf, which reads them. The signals are connected last, when there is a shelf
// for their handlers to redraw.
void autoChess::initAutoChess(RunContext& _mg, bool /*iC*/) {
    mg = &_mg;
    Tools& t = shopTools();
    engine::Node& root = node();
    freeRefresh = static_cast<int>(mg->battle().curEffectValue(11));
    const constMeta& c = t.constConfig[0];
    ratio = c.autoChessRatio;
    upgradeShopCost = c.upgradeShopCost;
    shelfNum = c.shelfNum;
    if (mg->getBlessData(blessType::freeFirstItem)) freeBlessFlag = true;
    equipShopLevel = mg->inventory().equipShopLevel;
    root.rect().anchoredPosition = {0, 0};
    roomUi::setText(&root, "title", t.getLocalString("autoChessTitle"));

    refreshButton = root.find("refreshButton");
    upgradeButton = root.find("upgradeButton");
    purchaseButton = root.find("purchaseButton");
    targetP = root.find("targetP");
    equipShopLevelText = roomUi::label(&root, "level");
    for (int i = 0; i < 8; ++i) {
        engine::Node* place = root.find(placeName(i));
        if (!place) throw DataFault(fmt::format("prefab/autoChess has no {}", placeName(i)));
        equipIcon[static_cast<size_t>(i)] = place;
        buyButton[static_cast<size_t>(i)] = place;
        priceText[static_cast<size_t>(i)] = roomUi::label(place, "price");
        shelfIcon(*place);
        // The index is captured by value, so the click selects its own place; the highlight goes
        // on there and off on the other seven.
        roomUi::bind(place, [this, i] {
            shopTools().playAudio("click");
            viewEquipTips(i, 0);
            for (size_t k = 0; k < 8; ++k)
                if (engine::Node* b = buyButton[k].get()) roomUi::show(b->find("choose"), static_cast<int>(k) == i);
        });
        equipID[static_cast<size_t>(i)] = 0;
        place->setActive(false);
    }

    roomUi::show(purchaseButton.get(), false);
    refreshShelf();
    if (engine::Node* next = mg->nextButtonNode.get()) next->setActive(true);

    roomUi::bind(root.find("back"), [this] {
        shopTools().playAudio("click");
        closeTips();
    });
    roomUi::setText(purchaseButton.get(), "text", t.getLocalString("purchase"));
    roomUi::setText(refreshButton.get(), "text", t.getLocalString("refresh"));
    roomUi::setText(upgradeButton.get(), "text", t.getLocalString("upgrade"));
    roomUi::bind(refreshButton.get(), [this] {
        shopTools().playAudio("click");
        refreshShop();
    });
    roomUi::bind(upgradeButton.get(), [this] {
        shopTools().playAudio("click");
        upgradeShop();
    });
    // The top level is the length of upgradeShopCost (5 in the shipped table).
    const bool top = equipShopLevel >= static_cast<int>(upgradeShopCost.size());
    roomUi::show(upgradeButton.get(), !top);
    showRefreshLabel();
    if (!top) roomUi::setText(upgradeButton.get(), "num", std::to_string(upgradePrice()));

    // Moving items between the bag and the slots changes which shelf items would merge.
    engine::Weak<autoChess> self(this);
    // onDestroy cuts this link; the weak reference makes the handler do nothing should it still
    // run after the panel is gone.
    shopUpLink_ = mg->inventory().shopUpEffect.connect([self] {
        if (autoChess* s = self.get()) s->showUpEffect();
    });
    // Shop potions may be drunk now, and free shopping writes "0" on every shelf price.
    mg->potions().openShopRoom = roomType::equipmentShop;
    freeShoppingLink_ = mg->potions().freeShopping.connect([self] {
        if (autoChess* s = self.get())
            for (auto& l : s->priceText)
                if (engine::Label* label = l.get()) label->text = "0";
    });
    mg->itemView().checkMagicUse();
}

// Undoes what initAutoChess set up; a null mg means it never ran. The shop mark is cleared only
// while it is still this shop's, so a mark set by another room survives, and it is cleared before
// checkMagicUse so that the potions are looked at again with the shop closed.
void autoChess::onDestroy() {
    if (mg) {
        shopUpLink_.disconnect();
        if (Tools::tools) mg->inventory().hideUpEffect();
        if (mg->potions().openShopRoom == roomType::equipmentShop) mg->potions().openShopRoom = -1;
        freeShoppingLink_.disconnect();
        // The world going away takes its service object first: nothing is left to redraw.
        if (!Tools::tools) return;
        mg->itemView().checkMagicUse();
        closeTips();
    }
}

void autoChess::showRefreshLabel() {
    roomUi::setText(refreshButton.get(), "num", std::to_string(freeRefresh > 0 ? 0 : refreshPrice()));
}

void autoChess::closeTips() {
    // The tooltip is the run's, on its canvas: hidden, not destroyed.
    if (equipTips) mg->itemView().hideItemTips();
    equipTips.reset();
}

// Sends one id per place, with 0 for a hidden one, and reads the answer back in the same order, so
// the vector must keep all eight positions even when few are filled.
void autoChess::showUpEffect() {
    std::vector<int> shelf(8, 0);
    for (size_t i = 0; i < 8; ++i)
        if (engine::Node* p = equipIcon[i].get(); p && p->activeSelf()) shelf[i] = equipID[i];
    const std::vector<bool> up = mg->inventory().checkUpEffect(shelf);
    for (size_t i = 0; i < 8; ++i)
        if (engine::Node* p = equipIcon[i].get()) roomUi::show(p->find("equipIcon/up"), up[i]);
}

// Random numbers come from the battle's randomBase in a fixed order: for each place a quality roll
// and then a pick from that quality's pool, after the places one roll for the gift, and a last
// draw only if the gift is won. Adding, dropping or moving a draw changes the results of those
// after it.
void autoChess::refreshShelf() {
    Tools& t = shopTools();
    for (auto& b : buyButton)
        if (engine::Node* n = b.get()) roomUi::show(n->find("choose"), false);
    if (engine::Label* l = equipShopLevelText.get()) l->text = "LV." + std::to_string(equipShopLevel);

    const int places = placesAtLevel();
    const std::vector<float>& odds = ratio[static_cast<size_t>(equipShopLevel - 1)];
    const bool guide = mg->guideRunning();
    const float hard15 = mg->getHardData(15);
    const float talent3 = mg->getAllTalentSkillData(talentType::shopDiscount);
    for (int i = 0; i < places; ++i) {
        const size_t at = static_cast<size_t>(i);
        const int r = mg->battle().randomBase.Next(0, 100);
        const int quality = autoChessQuality(odds, r);
        const std::vector<int>& pool = mg->inventory().equipPool.at(static_cast<size_t>(quality));
        if (pool.empty()) throw DataFault(fmt::format("the equipment pool of quality {} is empty", quality));
        const int pick = mg->battle().randomBase.Next(0, static_cast<int>(pool.size()));
        equipID[at] = pool[static_cast<size_t>(pick)];
        // The tutorial's shelves: the draws above are still taken, so the run stays the same.
        if (guide) {
            // The first tutorial shelf has 100 in the first place and 110 in the others; later
            // ones fix the first place only. guideRefresh tells them apart and becomes 1 at the
            // end of this method.
            if (guideRefresh == 0)
                equipID[at] = i == 0 ? 100 : 110;
            else if (i == 0)
                equipID[at] = 100;
        }
        // With 4 places the x positions are -141, -47, 47 and 141; with 5 the middle one stands at
        // 0.
        engine::Node& place = *equipIcon[at];
        // The filled places stand centred on the shelf, whatever their number.
        place.rect().anchoredPosition.x = (static_cast<float>(i) - static_cast<float>(places - 1) / 2) * 94;
        place.setActive(true);
        showUpEffect();

        const equipMeta& e = t.equipConfig[equipID[at]];
        const int price = shelfPrice(e.price, hard15, talent3);
        if (engine::Label* l = priceText[at].get()) l->text = std::to_string(price);
        if (engine::Label* name = roomUi::label(&place, "name")) {
            name->text = t.getLocalString("equipNameShort" + std::to_string(equipID[at]));
            const std::vector<float>& colour = t.fetterConfig[e.fetter].fetterColor;
            if (colour.size() >= 3) name->color = {colour[0] / 255, colour[1] / 255, colour[2] / 255, 1};
            name->outlineWidth = 0.2f;
        }
        mg->itemView().renewEquipIconShow(shelfIcon(place), equipID[at], 0);
    }
    for (size_t i = static_cast<size_t>(places); i < 8; ++i) {
        equipID[i] = 0;
        roomUi::show(equipIcon[i].get(), false);
    }
    // The flag is dropped at once, so only the first place of the visit's first shelf is free; a
    // redraw writes the normal price again.
    if (freeBlessFlag) {
        if (engine::Label* l = priceText[0].get(); l && places > 0) l->text = "0";
        freeBlessFlag = false;
    }
    closeTips();

    const int r = mg->battle().randomBase.Next(0, 100);
    // The talent value works as a percentage: at 15 the rolls 0 to 14 win. The gift costs nothing
    // because getEquip itself takes no coins.
    if (mg->getAllTalentSkillData(talentType::freeShelfItem) > static_cast<float>(r)) {
        const int gift = mg->battle().randomBase.Next(0, places);
        getEquip(gift);
    }
    showRefreshLabel();
    if (guide) guideRefresh = 1;
}

void autoChess::refreshShop() {
    if (freeRefresh > 0) {
        refreshShelf();
        --freeRefresh;
        showRefreshLabel();
        return;
    }
    // The shelf changes only when the spend returns 1, so a refused payment leaves the items as
    // they are.
    if (mg->purse().changeCoin(coinChange::spend, refreshPrice()) == 1) refreshShelf();
}

void autoChess::viewEquipTips(int j, int level) {
    // The old handler captured the place chosen before, so it is removed before one for place j is
    // bound.
    roomUi::unbind(purchaseButton.get());
    closeTips();
    // Beside the place chosen rather than at targetP: the run's tooltip is larger than the space
    // between the shelf and the buttons.
    mg->itemView().showItemTips(equipID[static_cast<size_t>(j)], "equip", level, buyButton[static_cast<size_t>(j)].get());
    equipTips = mg->itemView().itemTipsPanel();
    roomUi::show(purchaseButton.get(), true);
    roomUi::bind(purchaseButton.get(), [this, j] {
        shopTools().playAudio("click");
        buyEquip(j);
    });
}

void autoChess::buyEquip(int i) {
    if (i < 0 || i >= 8) return;
    // A full bag: nothing happens, and nothing is said.
    if (mg->inventory().checkEquipBagPosition() == 0) return;
    // The bag was checked first, so a full one costs no coins. The price is read back from the
    // label, which lets free shopping and the free first item work without a case of their own
    // here.
    if (mg->purse().changeCoin(coinChange::spend, roomUi::shownNumber(priceText[static_cast<size_t>(i)].get())) == 1)
        getEquip(i);
}

// Serves both purchases and gifts. The id is cleared and the place hidden before showUpEffect, so
// the item no longer counts as being on the shelf. The purchase button is unbound because its
// handler may still point at the emptied place.
void autoChess::getEquip(int i) {
    const size_t at = static_cast<size_t>(i);
    mg->inventory().getAEquip(equipID[at], 0);
    equipID[at] = 0;
    roomUi::show(equipIcon[at].get(), false);
    if (engine::Node* p = equipIcon[at].get()) roomUi::show(p->find("choose"), false);
    showUpEffect();
    roomUi::unbind(purchaseButton.get());
    roomUi::show(purchaseButton.get(), false);
    closeTips();
    // A purchase ends this visit's free refreshes.
    freeRefresh = 0;
    showRefreshLabel();
}

// The new level is also written to the inventory, where the next visit's initAutoChess reads it.
// The redraw that follows uses the new level's odds and number of places and costs no refresh.
void autoChess::upgradeShop() {
    if (mg->purse().changeCoin(coinChange::spend, upgradePrice()) != 1) return;
    ++equipShopLevel;
    mg->inventory().equipShopLevel = equipShopLevel;
    if (engine::Label* l = equipShopLevelText.get()) l->text = "LV." + std::to_string(equipShopLevel);
    refreshShelf();
    if (equipShopLevel >= static_cast<int>(upgradeShopCost.size()))
        roomUi::show(upgradeButton.get(), false);
    else
        roomUi::setText(upgradeButton.get(), "num", std::to_string(upgradePrice()));
}

/*
 * Runs a shop with two potion places and one refill. initPotionStore resolves the nodes and
 * refreshShelf draws potions and prices; a click on an item only selects it, as clickItem ties the
 * one purchase button to buyItem or refill, which do the paying. The amounts charged are read back
 * from the price labels, so whatever writes a label, the free shopping signal included, sets the
 * price. openShopRoom marks the shop as open from initPotionStore until onDestroy.
 */
#include "rooms/potion_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "data/codes.h"
#include "data/table.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

Tools& storeTools() { return Tools::current(); }

// Only the id is compared, so a drained potion still counts as held.
bool held(const RunContext& m, int id) {
    return std::any_of(m.potions().magicBag.begin(), m.potions().magicBag.end(), [id](const ItemPair& p) { return p[0] == id; });
}

// An id of -1 marks an empty slot of the bar.
bool barHasRoom(const RunContext& m) {
    return std::any_of(m.potions().magicBag.begin(), m.potions().magicBag.end(), [](const ItemPair& p) { return p[0] == -1; });
}

}  // namespace

// Truncated, not rounded: a price of 45 at a discount of 0.25 is 33.75, so 33 coins.
int potionStore::fullPotionPrice(int price, float talent4) {
    return static_cast<int>((1 - talent4) * static_cast<float>(price));
}

// The base price is 5; a discount of 0.25 gives 3.75, so 3 coins.
int potionStore::refillPrice(float talent4) { return static_cast<int>((1 - talent4) * 5); }

int potionStore::shelfPotion(int other) const {
    // The draw repeats while the potion equals the other place's, so it must know when nothing is
    // left to draw: the bar and the other place holding every pool id would make it repeat for ever.
    const std::vector<int>& pool = mg->potions().potionPool;
    // The first place passes -1 as `other`, which rules out no potion.
    const bool left = std::any_of(pool.begin(), pool.end(), [&](int id) { return id != other && !held(*mg, id); });
    if (!left) {
        engine::logWarning("potion shop: every potion of the pool is in the bar or on the shelf; the place stays empty");
        return -1;
    }
    int id = -1;
    // Only a clash with the other place is retried here; the drawn id is not compared with the bar
    // again.
    do {
        id = mg->potions().getRandomPotionId();
    } while (id == other);
    return id;
}

void potionStore::onDestroy() {
    if (!mg) return;
    // The mark is cleared only while it is still this shop's, so one set by another room survives.
    if (mg->potions().openShopRoom == roomType::potionShop) mg->potions().openShopRoom = -1;
    freeShoppingLink_.disconnect();
    // The world going away takes its service object first: nothing is left to redraw.
    if (!Tools::tools) return;
    // This has to follow the change of openShopRoom, so that the bar is checked with the shop
    // closed.
    mg->itemView().checkMagicUse();
    // The tooltip lives on the run's canvas: it goes with the shelf it describes.
    if (tips) mg->itemView().hideItemTips();
}

void potionStore::initPotionStore(RunContext& _mg, int /*iC*/) {
    mg = &_mg;
    Tools& t = storeTools();
    engine::Node& root = node();
    root.rect().anchoredPosition = {0, 0};
    roomUi::setText(&root, "title", t.getLocalString("potionStoreTitle"));
    purchaseButton = root.find("purchaseButton");
    for (int k = 0; k < 3; ++k) {
        // The paths are shelf/place0, shelf/place1 and shelf/refill; a missing node throws, since
        // the later steps rely on all three.
        const std::string path = k < 2 ? "shelf/place" + std::to_string(k) : "shelf/refill";
        engine::Node* b = root.find(path);
        if (!b) throw DataFault("prefab/potionStore has no " + path);
        buyButton[static_cast<size_t>(k)] = b;
        if (k < 2) {
            potionNode[static_cast<size_t>(k)] = b->find("potion");
            potionName[static_cast<size_t>(k)] = roomUi::label(b, "name");
        }
    }
    // The potion in place 0 is free and has no price label, so priceText is shifted by one against
    // buyButton: [0] belongs to button 1 and [1] to button 2.
    priceText[0] = roomUi::label(buyButton[1].get(), "price");
    priceText[1] = roomUi::label(buyButton[2].get(), "price");
    roomUi::setText(purchaseButton.get(), "text", t.getLocalString("purchase"));
    roomUi::setText(buyButton[2].get(), "name", t.getLocalString("potionFull"));
    // Nothing is selected yet; clickItem shows the button again.
    roomUi::show(purchaseButton.get(), false);
    refreshShelf();
    for (int k = 0; k < 3; ++k) roomUi::bind(buyButton[static_cast<size_t>(k)].get(), [this, k] { clickItem(k); });
    if (engine::Node* next = mg->nextButtonNode.get()) next->setActive(true);
    roomUi::bind(root.find("back"), [this] {
        storeTools().playAudio("click");
        hideTips();
    });
    // Shop potions may be drunk now, and free shopping writes "0" on both prices.
    mg->potions().openShopRoom = roomType::potionShop;
    engine::Weak<potionStore> self(this);
    freeShoppingLink_ = mg->potions().freeShopping.connect([self] {
        if (potionStore* s = self.get())
            for (auto& l : s->priceText)
                if (engine::Label* label = l.get()) label->text = "0";
    });
    mg->itemView().checkMagicUse();
}

void potionStore::refreshShelf() {
    Tools& t = storeTools();
    potionID[0] = shelfPotion(-1);
    // If the first draw found nothing, a second would search the same pool against the same bar,
    // so it is skipped.
    potionID[1] = potionID[0] == -1 ? -1 : shelfPotion(potionID[0]);
    for (size_t k = 0; k < 2; ++k) {
        const int id = potionID[k];
        // A place the pool could not fill is not offered.
        roomUi::show(buyButton[k].get(), id != -1);
        if (id == -1) continue;
        // The pair is id and charge: k * 100 makes place 0 an empty potion (0) and place 1 a full
        // one (100).
        if (engine::Node* icon = potionNode[k].get()) mg->itemView().showMagicIcon(*icon, {id, static_cast<int>(k) * 100});
        if (engine::Label* l = potionName[k].get()) l->text = t.getLocalString("potionName" + std::to_string(id));
    }
    const float talent4 = mg->getAllTalentSkillData(talentType::potionDiscount);
    if (engine::Label* l = priceText[0].get())
        l->text = potionID[1] == -1 ? "0" : std::to_string(fullPotionPrice(t.potionConfig[potionID[1]].price, talent4));
    if (engine::Label* l = priceText[1].get())
        l->text = mg->battle().curEffectValue(10) > 0 ? "0" : std::to_string(refillPrice(talent4));
}

void potionStore::showTips(int j) {
    mg->itemView().showItemTips(potionID[static_cast<size_t>(j)], "potion", 0, buyButton[static_cast<size_t>(j)].get());
    // The tooltip panel belongs to the run. The reference kept here records that this shop opened
    // it, so hideTips and onDestroy do nothing to it when the shop has shown none.
    tips = mg->itemView().itemTipsPanel();
}

void potionStore::hideTips() {
    if (tips) mg->itemView().hideItemTips();
    tips.reset();
}

// Selecting costs nothing and can be repeated: the marker, the tooltip and the purchase action all
// move to the item clicked last.
void potionStore::clickItem(int j) {
    storeTools().playAudio("click");
    for (size_t k = 0; k < 3; ++k)
        if (engine::Node* b = buyButton[k].get()) roomUi::show(b->find("choose"), static_cast<int>(k) == j);
    if (j < 2)
        showTips(j);
    else
        hideTips();
    // j is captured by value, so the purchase keeps the place it was selected for.
    if (j < 2)
        roomUi::bind(purchaseButton.get(), [this, j] { buyItem(j); });
    else
        roomUi::bind(purchaseButton.get(), [this] { refill(); });
    roomUi::show(purchaseButton.get(), true);
}

void potionStore::buyItem(int i) {
    storeTools().playAudio("click");
    if (i < 0 || i > 1 || potionID[static_cast<size_t>(i)] == -1) return;
    // Tested before the payment, so a full bar costs no coins.
    if (!barHasRoom(*mg)) {
        storeTools().showTips(storeTools().getLocalString("potionBarFull"));
        return;
    }
    // Place 0 skips the payment. For place 1 any result other than 1 ends the purchase with the
    // potion still on the shelf.
    if (i == 1 && mg->purse().changeCoin(coinChange::spend, roomUi::shownNumber(priceText[0].get())) != 1) return;
    // The whole place goes, so a bought potion cannot be bought again.
    roomUi::show(potionNode[static_cast<size_t>(i)].get(), false);
    roomUi::show(buyButton[static_cast<size_t>(i)].get(), false);
    mg->potions().getAMagic(potionID[static_cast<size_t>(i)], i == 0 ? 0 : 100);
    // The selected place is gone, so the button loses its action until another item is clicked.
    roomUi::unbind(purchaseButton.get());
    roomUi::show(purchaseButton.get(), false);
    hideTips();
}

void potionStore::refill() {
    Tools& t = storeTools();
    t.playAudio("click");
    // A potion can be refilled if its slot is occupied and its charge is below 100.
    const auto below = [](const ItemPair& p) { return p[0] != -1 && p[1] < 100; };
    if (std::none_of(mg->potions().magicBag.begin(), mg->potions().magicBag.end(), below)) {
        t.showTips(t.getLocalString("allPotionFull"));
        return;
    }
    // The coins go here, before a potion is picked; the choice panel opened below charges nothing
    // more.
    if (mg->purse().changeCoin(coinChange::spend, roomUi::shownNumber(priceText[1].get())) != 1) return;

    engine::Node* canvas = mg->battle().canvas.get();
    if (!canvas) throw DataFault("the run controller has no canvas");
    engine::World& w = world();
    engine::Node& panel = w.templates().instantiate(*t.loadTemplate("choosePotion"), *canvas);
    panel.rect().anchoredPosition = {0, 0};
    roomUi::setText(&panel, "name", t.getLocalString("choosePotionFull"));
    roomUi::setText(&panel, "purchaseButton/text", t.getLocalString("potionFull"));
    // Shown once an icon has been picked, so the refill cannot be confirmed without a slot.
    roomUi::show(panel.find("purchaseButton"), false);
    engine::Node* layout = panel.find("layout");
    if (!layout) throw DataFault("prefab/choosePotion has no layout");
    auto iconTemplate = t.loadTemplate("potionIcon");
    engine::Weak<engine::Node> panelRef(&panel);
    // The choice panel sits on the canvas and may outlive the shop.
    engine::Weak<potionStore> self(this);
    for (size_t slot = 0; slot < mg->potions().magicBag.size(); ++slot) {
        const ItemPair p = mg->potions().magicBag[slot];
        // Empty slots and full potions get no icon, so an icon's position in the layout can differ
        // from its bar slot: if slot 0 is empty, the first icon may stand for slot 1. slotIndex
        // carries the real slot.
        if (p[0] == -1 || p[1] == 100) continue;
        engine::Node& icon = w.templates().instantiate(*iconTemplate, *layout);
        icon.name = "potion" + std::to_string(slot);
        mg->itemView().showMagicIcon(icon, p);
        roomUi::show(icon.find("choose"), false);
        const int slotIndex = static_cast<int>(slot);
        const int potionId = p[0];
        engine::Weak<engine::Node> iconRef(&icon);
        roomUi::bind(&icon, [self, panelRef, iconRef, slotIndex, potionId] {
            Tools& tt = storeTools();
            tt.playAudio("click");
            engine::Node* pn = panelRef.get();
            if (!pn) return;
            // Markers are cleared and set in one pass, leaving just the picked icon marked.
            if (engine::Node* lay = pn->find("layout"))
                for (size_t c = 0; c < lay->childCount(); ++c)
                    roomUi::show(lay->child(c)->find("choose"), lay->child(c) == iconRef.get());
            if (potionStore* s = self.get()) {
                s->mg->itemView().showItemTips(potionId, "potion", 0, iconRef.get());
                s->mg->itemView().placeItemTipsBelow(*pn);
            }
            engine::Node* buy = pn->find("purchaseButton");
            roomUi::show(buy, true);
            // Bound anew at each pick, with that pick's slot.
            roomUi::bind(buy, [self, panelRef, slotIndex] {
                storeTools().playAudio("click");
                if (engine::Node* done = panelRef.get()) done->world().destroy(done);
                potionStore* s = self.get();
                if (!s) return;
                s->mg->itemView().hideItemTips();
                const float hard28 = s->mg->getHardData(28);
                // A positive difficulty value 28 replaces the full 100 and is truncated: 60.5
                // passes 60. The call takes the bar slot, not the potion id.
                s->mg->changeMagicEnergy(1, slotIndex, hard28 > 0 ? static_cast<int>(hard28) : 100);
                // One refill per shop: the item disappears and the purchase button loses its
                // action.
                roomUi::show(s->buyButton[2].get(), false);
                roomUi::unbind(s->purchaseButton.get());
                roomUi::show(s->purchaseButton.get(), false);
            });
        });
    }
}

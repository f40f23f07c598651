// The potion bag: its three slots, their icons on the potion bar, and which potions may be drunk.
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {

bool validSlot(const std::vector<ItemPair>& bag, int index) {
    return index >= 0 && static_cast<size_t>(index) < bag.size();
}

}  // namespace

bool ItemContext::hasPotionIn(int index) const {
    return validSlot(magicBag, index) && magicBag[static_cast<size_t>(index)][0] != -1;
}

void ItemContext::changeMagicEnergy(int type, int index, int num) {
    if (!validSlot(magicBag, index)) return;
    ItemPair& slot = magicBag[static_cast<size_t>(index)];
    if (slot[0] == -1) return;
    switch (type) {
        case 2:
            slot[1] = num;
            break;
        case 1:
            slot[1] = std::min(100, slot[1] + num);
            break;
        case 0:
            slot[1] = std::max(0, slot[1] - num);
            break;
        default:
            return;
    }
    if (static_cast<size_t>(index) < magicIcon.size())
        if (engine::Node* icon = magicIcon[static_cast<size_t>(index)].get()) showMagicIcon(*icon, slot);
}

void ItemContext::placePotionBar() {
    engine::Node* root = battle().canvas.get();
    if (!root || root->find("potionBar")) return;
    // Its buttons are an interface widget: a battle-only world (the battle command) registers no
    // interface types and fights without the bar.
    if (!world().templates().hasType("potionEffect")) return;
    engine::Node& bar = world().templates().instantiate(*Tools::current().loadTemplate("potionBar"), *root);
    for (size_t i = 0; i < magicIcon.size(); ++i) {
        magicIcon[i] = bar.find("magic" + std::to_string(i) + "/potionIcon");
        if (!magicIcon[i]) throw DataFault("prefab/potionBar has no magic" + std::to_string(i) + "/potionIcon");
    }
    potionState::sellNode = bar.find("sellNode");
    showMagicBag();
}

void ItemContext::showMagicBag() {
    // The icon sits on its slot's button: an empty slot shows the bare frame.
    for (size_t i = 0; i < magicIcon.size() && i < magicBag.size(); ++i) {
        engine::Node* icon = magicIcon[i].get();
        if (!icon) continue;
        if (magicBag[i][0] != -1) showMagicIcon(*icon, magicBag[i]);
        else icon->setActive(false);
    }
    checkMagicUse();
}

void ItemContext::showMagicIcon(engine::Node& go, const ItemPair& magic) {
    Tools& t = Tools::current();
    if (engine::Node* n = go.find("icon")) {
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = "icon/" + t.potionConfig[magic[0]].icon;
    }
    if (engine::Node* n = go.find("energy/num"))
        if (auto* label = n->getComponent<engine::Label>()) label->text = std::to_string(magic[1]) + "%";
    go.setActive(true);
}

void ItemContext::getAMagic(int id, int energy) {
    // −1 is what a dry pool gives: there is no potion to store.
    for (size_t i = 0; id != -1 && i < magicBag.size(); ++i) {
        if (magicBag[i][0] != -1) continue;
        Tools::current().playAudio("getPotion");
        magicBag[i] = {id, energy};
        if (i < magicIcon.size())
            if (engine::Node* icon = magicIcon[i].get()) showMagicIcon(*icon, magicBag[i]);
        ++battleGetMagicCount;
        break;
    }
    checkMagicUse();
}

void ItemContext::discardPotion(int index) {
    if (!validSlot(magicBag, index)) return;
    magicBag[static_cast<size_t>(index)] = {-1, 0};
    if (static_cast<size_t>(index) < magicIcon.size())
        if (engine::Node* icon = magicIcon[static_cast<size_t>(index)].get()) icon->setActive(false);
    checkMagicUse();
}

bool ItemContext::potionUsableNow(int useType) const {
    switch (useType) {
        case potionUse::inBattle:
            return battle().inBattle;
        case potionUse::inShop:
            return openShopRoom == roomType::equipmentShop || openShopRoom == roomType::potionShop;
        case potionUse::outOfBattle:
            return !battle().inBattle;
        case potionUse::always:
            return true;
        case potionUse::inCommonBattle:
            return battle().inBattle && battle().battleRoomTypeNow == battleCategory::common;
        default:
            return false;
    }
}

void ItemContext::checkMagicUse() {
    Tools& t = Tools::current();
    for (size_t i = 0; i < magicIcon.size(); ++i) {
        engine::Node* icon = magicIcon[i].get();
        engine::Node* mark = icon ? icon->find("cantUse") : nullptr;
        if (!mark) continue;
        const bool empty = i >= magicBag.size() || magicBag[i][0] == -1;
        mark->setActive(empty || !potionUsableNow(t.potionConfig[magicBag[i][0]].useType));
    }
}

int ItemContext::getRandomPotionId() {
    auto held = [this](int id) {
        return std::any_of(magicBag.begin(), magicBag.end(), [id](const ItemPair& p) { return p[0] == id; });
    };
    // Redrawing while the id is held would never end once the bag holds every pool id.
    if (std::all_of(potionPool.begin(), potionPool.end(), held)) {
        engine::logWarning("getRandomPotionId: every potion of the pool (" + std::to_string(potionPool.size()) +
                           ") is in the bag; no potion drawn");
        return -1;
    }
    int id = -1;
    do {
        const int at = battle().randomBase.Next(0, static_cast<int>(potionPool.size()));
        id = potionPool[static_cast<size_t>(at)];
    } while (held(id));
    return id;
}

int ItemContext::checkPotionBagPosition() const {
    return static_cast<int>(std::count_if(magicBag.begin(), magicBag.end(), [](const ItemPair& p) { return p[0] == -1; }));
}

// The equipment inventory: the bag, the heroes' slots and their icons, every drop of a dragged
// icon (merge question, exchange, refusal, selling, the prize wheel), slot unlocking and the
// operations that add items to the bag.
#include "items/equipment_inventory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

bool slotAcceptsPosition(int slot, int position) {
    switch (slot) {
        case 0:
        case 1:
            return position == 0;
        case 2:
            return position == 1;
        case 3:
            return position == 2;
        default:
            return false;
    }
}

int autoChessQuality(const std::vector<float>& ratios, int r) {
    // Single precision on purpose: r = 50 against a first ratio of 0.5 must pick quality 0.
    const float roll = static_cast<float>(r) / 100.0f;
    float sum = 0;
    for (size_t q = 0; q < ratios.size(); ++q) {
        sum += ratios[q];
        if (roll <= sum) return static_cast<int>(q);
    }
    return 0;
}

engine::Node* equipPlaceAnchor(const ItemContext& m, int soliderIndex, int equipIndex) {
    engine::Node* canvas = m.battle().canvas.get();
    if (!canvas) return nullptr;
    if (soliderIndex < 0) return canvas->find("bottomBack/equipBag/equip" + std::to_string(equipIndex));
    return canvas->find("bottomBack/solider" + std::to_string(soliderIndex) + "/equip" +
                        std::to_string(equipIndex));
}

namespace {

Tools& inventoryTools() {
    return Tools::current();
}

constexpr const char* slotNames[4] = {"main weapon", "vice weapon", "helmet", "armour"};

engine::Weak<engine::Node>& iconOf(ItemContext& m, int soliderIndex, int equipIndex) {
    if (soliderIndex < 0) return m.equipBagNode.at(static_cast<size_t>(equipIndex));
    return m.soliderEquipNode.at(static_cast<size_t>(soliderIndex)).at(static_cast<size_t>(equipIndex));
}

// The contents of a place; a panel without a hero reads as locked.
ItemPair itemAt(const ItemContext& m, int soliderIndex, int equipIndex) {
    if (soliderIndex < 0) return m.equipBag.at(static_cast<size_t>(equipIndex));
    const solider* h = m.heroAt(static_cast<size_t>(soliderIndex));
    return h ? h->equips.at(static_cast<size_t>(equipIndex)) : ItemPair{-2, 0};
}

const equipMeta& meta(int id) {
    return inventoryTools().equipConfig[id];
}

// Writes a place: a hero slot through the hero, so the sprite is dressed (or undressed for −1).
void putItem(ItemContext& m, int soliderIndex, int equipIndex, ItemPair item) {
    if (soliderIndex < 0) {
        m.equipBag.at(static_cast<size_t>(equipIndex)) = item;
        return;
    }
    if (solider* h = m.heroAt(static_cast<size_t>(soliderIndex)))
        h->changeSoliderEquip(equipIndex, item[0], item[0] == -1 ? 0 : item[1]);
}

void recount(ItemContext& m, int soliderIndex) {
    if (soliderIndex < 0) return;
    if (solider* h = m.heroAt(static_cast<size_t>(soliderIndex))) m.recheckFetter(*h);
}

// A bag place {−1, 0..5} or a hero slot {0..2, 0..3}.
bool isPlace(const ItemContext& m, ItemPair p) {
    if (p[0] == -1) return p[1] >= 0 && p[1] < static_cast<int>(m.equipBag.size());
    return p[0] >= 0 && p[0] < 3 && p[1] >= 0 && p[1] < 4;
}

void refuse(int position) {
    Tools& t = inventoryTools();
    t.showTips(t.getLocalString("cantEquip", {"{0}"},
                                {t.getLocalString("equipPositon" + std::to_string(position))}));
}

void setSprite(engine::Node& root, const char* path, engine::Color c) {
    if (engine::Node* n = root.find(path))
        if (auto* img = n->getComponent<engine::Image>()) img->color = c;
}

// The icon template. A world without the interface widgets' types (the headless battle command)
// gets icons without their pointer input rather than no icons.
bool allKnown(const engine::Templates& types, const engine::TemplateNode& n) {
    for (const auto& c : n.components)
        if (!types.hasType(c.type)) return false;
    return std::all_of(n.children.begin(), n.children.end(),
                       [&](const auto& ch) { return allKnown(types, ch); });
}

void stripUnknown(const engine::Templates& types, engine::TemplateNode& n) {
    std::erase_if(n.components, [&](const auto& c) { return !types.hasType(c.type); });
    for (auto& ch : n.children) stripUnknown(types, ch);
}

std::shared_ptr<const engine::TemplateNode> iconTemplate(engine::World& w) {
    auto tpl = inventoryTools().loadTemplate("equipIcon");
    if (allKnown(w.templates(), *tpl)) return tpl;
    auto plain = std::make_shared<engine::TemplateNode>(*tpl);
    stripUnknown(w.templates(), *plain);
    return plain;
}

// A merge is offered for a level-0 item dropped on another item of its family below level 2.
bool mergeable(ItemPair dragged, ItemPair target) {
    return target[0] >= 0 && dragged[0] / 10 == target[0] / 10 && dragged[1] == 0 && target[1] <= 1;
}

}  // namespace

// ---------------------------------------------------------------- icons

void ItemContext::renewEquip(int soliderIndex, int equipIndex) {
    engine::World& w = world();
    engine::Weak<engine::Node>& slot = iconOf(*this, soliderIndex, equipIndex);
    engine::Node* anchor = equipPlaceAnchor(*this, soliderIndex, equipIndex);
    const ItemPair item = itemAt(*this, soliderIndex, equipIndex);
    if (soliderIndex >= 0 && anchor)
        if (engine::Node* lock = anchor->find("lock")) lock->setActive(item[0] == -2);
    engine::Node* icon = slot.get();
    if (icon && icon->destroyPending()) icon = nullptr;
    if (item[0] < 0 || !anchor) {
        if (icon) w.destroy(icon);
        slot.reset();
    } else {
        if (!icon) {
            icon = &w.templates().instantiate(*iconTemplate(w), *anchor);
            slot = icon;
        } else {
            icon->setParent(anchor, false);
        }
        icon->rect().anchoredPosition = {0, 0};
        icon->setLocalScale({1.1f, 1.1f, 1});
        renewEquipIconShow(*icon, item[0], item[1]);
        if (auto* e = icon->getComponent<equipIcon>()) {
            e->mg = this;
            e->soliderIndex = soliderIndex;
            e->equipIndex = equipIndex;
            e->dragging = false;
        }
    }
    if (soliderIndex >= 0) changeHeadShow(soliderIndex);
    for (size_t i = 0; i < 3; ++i)
        if (solider* h = heroAt(i)) h->resetEquipAttr();
    shopUpEffect.emit();
}

void ItemContext::renewEquipIconShow(engine::Node& icon, int id, int level) {
    Tools& t = inventoryTools();
    const equipMeta& e = meta(id);
    const std::vector<float>& colour = t.fetterConfig[e.fetter].fetterColor;
    if (colour.size() < 3)
        throw DataFault("fetter " + std::to_string(e.fetter) + ": fetterColor needs three components");
    setSprite(icon, "mask/back", {colour[0] / 255, colour[1] / 255, colour[2] / 255, 1});

    if (engine::Node* n = icon.find("mask/icon")) {
        // Body armour is a whole rig part, named by its path; the rest are sprites of the
        // equipment atlas, named by the last part of the path.
        const size_t slash = e.image.rfind('/');
        const std::string name = e.position == 2 || slash == std::string::npos
                                     ? e.image
                                     : std::string("equip/") + e.image.substr(slash + 1);
        const engine::Sprite* art =
            t.equipImage.find(e.image.substr(slash == std::string::npos ? 0 : slash + 1));
        // Three screen pixels per art pixel, as the units are drawn; weapons lie diagonally.
        float width = art ? static_cast<float>(art->width) * 3 : 96,
              height = art ? static_cast<float>(art->height) * 3 : 96;
        const float bound = e.weaponType != 0 ? 150.0f : 80.0f;
        if (std::max(width, height) > bound) {
            if (width >= height) {
                height = height * bound / width;
                width = bound;
            } else {
                width = width * bound / height;
                height = bound;
            }
        }
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = name;
        n->rect().sizeDelta = {width, height};
        n->setLocalRotation(e.weaponType != 0 ? -45.0f : 0.0f);
    }

    static constexpr engine::Color borders[5] = {
        {1, 1, 1, 1}, {0.76f, 1, 0.35f, 1}, {0.3f, 0.74f, 1, 1}, {0.84f, 0.2f, 1, 1}, {1, 0.6f, 0, 1}};
    if (e.quality < 0 || e.quality > 4)
        throw DataFault("equipment " + std::to_string(id) + ": quality is 0..4");
    setSprite(icon, "mask/border", borders[e.quality]);

    for (const char* s : {"star0", "star1", "star2", "star10", "star11"})
        if (engine::Node* n = icon.find(s)) n->setActive(false);
    auto show = [&](const char* s) {
        if (engine::Node* n = icon.find(s)) n->setActive(true);
    };
    if (level == 0) show("star0");
    if (level == 1) {
        show("star10");
        show("star11");
    }
    if (level == 2) {
        show("star0");
        show("star1");
        show("star2");
    }
}

// ---------------------------------------------------------------- adding items

int ItemContext::checkEquipBagPosition() const {
    return static_cast<int>(
        std::count_if(equipBag.begin(), equipBag.end(), [](const ItemPair& p) { return p[0] == -1; }));
}

void ItemContext::getAEquip(int id, int level) {
    for (size_t j = 0; j < equipBag.size(); ++j) {
        if (equipBag[j][0] != -1) continue;
        inventoryTools().playAudio("getArmor");
        equipBag[j] = {id, level};
        renewEquip(-1, static_cast<int>(j));
        ++battleGetEquipCount;
        return;
    }
}

void ItemContext::getALevelRandomEquip() {
    const auto& rows = inventoryTools().constConfig[0].autoChessRatio;
    if (equipShopLevel < 1 || equipShopLevel > static_cast<int>(rows.size()))
        throw DataFault("autoChessRatio has no row for shop level " + std::to_string(equipShopLevel));
    const int r = battle().randomBase.Next(0, 100);
    const int quality = autoChessQuality(rows[static_cast<size_t>(equipShopLevel - 1)], r);
    const std::vector<int>& pool = equipPool.at(static_cast<size_t>(quality));
    if (pool.empty())
        throw DataFault("the equipment pool of quality " + std::to_string(quality) + " is empty");
    const int pick = battle().randomBase.Next(0, static_cast<int>(pool.size()));
    getAEquip(pool[static_cast<size_t>(pick)], 0);
}

// ---------------------------------------------------------------- selling and unlocking

int ItemContext::equipSellPrice(int id) const {
    const equipMeta& e = meta(id);
    const float m = getBlessData(blessType::doubleSellPrice) && e.quality >= 2 ? 2.0f : 1.0f;
    return static_cast<int>(m * (1 - getHardData(14)) * static_cast<float>(e.sellPrice));
}

int ItemContext::equipSlotUnlockPrice(int hero) const {
    const solider* h = heroAt(static_cast<size_t>(hero));
    if (!h) return 0;
    const int open = static_cast<int>(
        std::count_if(h->equips.begin(), h->equips.end(), [](const auto& s) { return s[0] != -2; }));
    const std::vector<int>& cost = inventoryTools().constConfig[0].equipSlotCost;
    if (open >= static_cast<int>(cost.size()))
        throw DataFault("equipSlotCost has no price for " + std::to_string(open) + " open slots");
    return static_cast<int>((1 + getHardData(12)) * static_cast<float>(cost[static_cast<size_t>(open)]));
}

void ItemContext::askUnlockEquipSlot(int hero, int slot) {
    if (battle().inBattle || slot < 0 || slot > 3 || itemAt(*this, hero, slot)[0] != -2) return;
    engine::Node* parent = battle().canvas.get();
    if (!parent) return;
    const int price = equipSlotUnlockPrice(hero);
    engine::Weak<ItemContext> self(this);
    // The dialog's texts are not localised.
    inventoryTools().setAAsk(*parent, "use " + std::to_string(price) + " to unlock " + slotNames[slot] + " ?",
                             {"yes", "no"},
                             {[self, hero, slot, price](engine::Node& dialog) {
                                  ItemContext* m = self.get();
                                  if (!m || m->changeTalent(talentChange::spend, price) != 1)
                                      return;  // not enough: the question stays
                                  if (solider* h = m->heroAt(static_cast<size_t>(hero)))
                                      h->equips.at(static_cast<size_t>(slot)) = {-1, 0};
                                  m->renewEquip(hero, slot);
                                  m->world().destroy(&dialog);
                              },
                              [](engine::Node& dialog) { dialog.world().destroy(&dialog); }});
}

// ---------------------------------------------------------------- dragging and dropping

namespace {

// Bag place b or hero h slot s, moved onto target (a bag place or a hero slot), no merge.
void exchange(ItemContext& m, int fromHero, int from, ItemPair target) {
    Tools& t = inventoryTools();
    t.playAudio("getArmor");
    const ItemPair dragged = itemAt(m, fromHero, from);
    const ItemPair there = itemAt(m, target[0], target[1]);
    const int draggedPosition = meta(dragged[0]).position;
    if (fromHero < 0 && target[0] >= 0 && !slotAcceptsPosition(target[1], draggedPosition)) {
        refuse(draggedPosition);
        m.renewEquip(fromHero, from);
        return;
    }
    if (fromHero >= 0 && target[0] < 0 && there[0] != -1 &&
        !slotAcceptsPosition(from, meta(there[0]).position)) {
        refuse(meta(there[0]).position);
        m.renewEquip(fromHero, from);
        return;
    }
    if (fromHero >= 0 && target[0] >= 0) {
        const int i = target[1], s = from;
        const bool allowed = there[0] == -1 ? ((i <= 1 && s <= 1) || i == s)
                                            : slotAcceptsPosition(s, meta(there[0]).position) &&
                                                  slotAcceptsPosition(i, draggedPosition);
        if (!allowed) {
            refuse(draggedPosition);
            m.renewEquip(fromHero, from);
            return;
        }
    }
    putItem(m, fromHero, from, there);
    putItem(m, target[0], target[1], dragged);
    m.renewEquip(target[0], target[1]);
    m.renewEquip(fromHero, from);
    recount(m, target[0]);
    if (target[0] != fromHero) recount(m, fromHero);
}

void merge(ItemContext& m, int fromHero, int from, ItemPair target) {
    const ItemPair there = itemAt(m, target[0], target[1]);
    putItem(m, target[0], target[1], {there[0] + 1, there[1] + 1});
    putItem(m, fromHero, from, {-1, 0});
    m.renewEquip(target[0], target[1]);
    m.renewEquip(fromHero, from);
    recount(m, target[0]);
    if (target[0] != fromHero) recount(m, fromHero);
    // The equipment shop's merge markers are refreshed here once the shop exists.
}

}  // namespace

void ItemContext::dropEquip(int soliderIndex, int equipIndex, ItemPair target) {
    const ItemPair dragged = itemAt(*this, soliderIndex, equipIndex);
    if (dragged[0] < 0) return;
    if (target[0] == -4 || target[0] == -3) {
        if (target[0] == -4) {
            if (prizeWheelPrice* w = prizeWheel.get()) w->wheelTakesCost(dragged[0], dragged[1]);
        } else {
            changeCoin(coinChange::gain, equipSellPrice(dragged[0]), equipState::sellNode.get());
        }
        putItem(*this, soliderIndex, equipIndex, {-1, 0});
        renewEquip(soliderIndex, equipIndex);
        recount(*this, soliderIndex);
        return;
    }
    // Nowhere, or a place the rules do not have (a locked slot, a panel without a hero): back onto
    // its anchor.
    if (!isPlace(*this, target) || itemAt(*this, target[0], target[1])[0] == -2) {
        renewEquip(soliderIndex, equipIndex);
        return;
    }
    const ItemPair there = itemAt(*this, target[0], target[1]);
    const bool samePlace = target[0] == soliderIndex && target[1] == equipIndex;
    bool canMerge = mergeable(dragged, there) && !samePlace;
    // Curse 4 forbids merging the plain qualities.
    if (canMerge && meta(dragged[0]).quality <= 1 && getEvilEnergyData(curseType::noMergeChoice))
        canMerge = false;
    if (!canMerge) {
        exchange(*this, soliderIndex, equipIndex, target);
        return;
    }
    renewEquip(soliderIndex, equipIndex);  // the icon waits on its anchor for the answer
    engine::Node* parent = battle().canvas.get();
    if (!parent) return;
    Tools& t = inventoryTools();
    engine::Weak<ItemContext> self(this);
    // Both answers check that the two places still hold what was asked about.
    auto still = [self, soliderIndex, equipIndex, target, dragged, there]() -> ItemContext* {
        ItemContext* m = self.get();
        if (!m || itemAt(*m, soliderIndex, equipIndex) != dragged ||
            itemAt(*m, target[0], target[1]) != there)
            return nullptr;
        return m;
    };
    t.setAAsk(*parent, t.getLocalString("equipStack"),
              {t.getLocalString("equipStackEx"), t.getLocalString("equipStackUp")},
              {[still, soliderIndex, equipIndex, target](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   if (ItemContext* m = still()) exchange(*m, soliderIndex, equipIndex, target);
               },
               [still, soliderIndex, equipIndex, target](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   if (ItemContext* m = still()) merge(*m, soliderIndex, equipIndex, target);
               }});
}

void ItemContext::equipIconLongTouch(equipIcon& icon) {
    const ItemPair item = itemAt(*this, icon.soliderIndex, icon.equipIndex);
    if (item[0] >= 0) showItemTips(item[0], "equip", item[1], &icon.node());
}

// Also the start of a drag: the tooltip never follows a dragged icon.
void ItemContext::equipIconLongTouchEnd(equipIcon& /*icon*/) { hideItemTips(); }

void ItemContext::equipIconBeginDrag(equipIcon& icon) {
    icon.dragging = false;
    if (battle().inBattle || gameEndState) return;
    const ItemPair item = itemAt(*this, icon.soliderIndex, icon.equipIndex);
    if (item[0] < 0) return;
    icon.dragging = true;
    // Drawn over every panel while it follows the pointer.
    if (engine::Node* top = battle().canvas.get()) {
        icon.node().setParent(top, true);
        icon.node().setAsLastSibling();
    }
    if (engine::Node* sell = equipState::sellNode.get()) {
        sell->setActive(true);
        if (engine::Node* text = sell->find("coinText"))
            if (auto* label = text->getComponent<engine::Label>())
                label->text = std::to_string(equipSellPrice(item[0]));
    }
}

void ItemContext::equipIconDrag(equipIcon& icon, engine::Vec2 pointer) {
    if (!icon.dragging) return;
    icon.node().setPosition({pointer.x, pointer.y, 0});
}

void ItemContext::equipIconEndDrag(equipIcon& icon, ItemPair target) {
    if (!icon.dragging) return;
    icon.dragging = false;
    if (engine::Node* sell = equipState::sellNode.get()) sell->setActive(false);
    if (battle().inBattle) {
        renewEquip(icon.soliderIndex, icon.equipIndex);
        return;
    }
    dropEquip(icon.soliderIndex, icon.equipIndex, target);
}

// ---------------------------------------------------------------- merge markers

namespace {

void showUp(engine::Weak<engine::Node>& icon, bool show) {
    if (engine::Node* n = icon.get())
        if (engine::Node* up = n->find("up")) up->setActive(show);
}

}  // namespace

void ItemContext::hideUpEffect() {
    for (auto& icon : equipBagNode) showUp(icon, false);
    for (auto& hero : soliderEquipNode)
        for (auto& icon : hero) showUp(icon, false);
}

std::vector<bool> ItemContext::checkUpEffect(const std::vector<int>& shelf) {
    hideUpEffect();
    std::vector<bool> shelfUp(shelf.size(), false);
    for (size_t p = 0; p < shelf.size(); ++p) {
        const int e = shelf[p];
        if (e <= 0) continue;  // an empty or sold shelf place
        auto check = [&](int hero, int index, engine::Weak<engine::Node>& icon) {
            const ItemPair item = itemAt(*this, hero, index);
            if (item[0] < 0 || item[0] / 10 != e / 10 || item[1] == 2) return;
            showUp(icon, true);
            shelfUp[p] = true;
        };
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                check(k, i, soliderEquipNode[static_cast<size_t>(k)][static_cast<size_t>(i)]);
        for (int j = 0; j < 6; ++j) check(-1, j, equipBagNode[static_cast<size_t>(j)]);
    }
    return shelfUp;
}

// Drinking a potion: its effect rows by kind, the blessings that act on a drink, the copy choice.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/player_obj.h"
#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

namespace {

bool holdsItem(const ItemContext& mg) { return !mg.equipBag.empty() && mg.equipBag[0][0] != -1; }

void setText(engine::Node& root, const char* path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* label = n->getComponent<engine::Label>()) label->text = text;
}

// Kind 7: hero 0's talent level moves up two (short of the last two rows) or down one.
bool gambleTalent(ItemContext& mg) {
    solider* hero = mg.heroAt(0);
    if (!hero || hero->id > 999) return false;
    const int level = hero->talentSkillLevel;
    const int rows = static_cast<int>(Tools::current().heroConfig[hero->id].effect.size());
    const int r = mg.randomBase.Next(0, 100);
    if (static_cast<float>(r) / 100.0f > 0.5f)
        hero->talentSkillLevel = std::min(level + 2, rows - 2);
    else
        hero->talentSkillLevel = std::max(level - 1, 0);
    return true;
}

void openPotionCopy(ItemContext& mg, int copyIndex);

// One effect row {kind, value}; true when it counts as a use.
bool applyRow(ItemContext& mg, int index, const std::vector<float>& row) {
    Tools& t = Tools::current();
    const int kind = row.empty() ? -1 : static_cast<int>(row[0]);
    const float value = row.size() > 1 ? row[1] : 0.0f;
    const int self = mg.magicBag[static_cast<size_t>(index)][0];
    switch (kind) {
        case potionKind::freeShopping:
            if (mg.openShopRoom != roomType::equipmentShop && mg.openShopRoom != roomType::potionShop) return false;
            // The shops charge the number shown, so "0" on every label makes the shelf free.
            if (mg.freeShopping.emit() == 0) engine::reportUnwired("freeShopping");
            return true;
        case potionKind::stepCoins:
            mg.changeCoin(coinChange::gain, mg.stepNum);
            return true;
        case potionKind::sellFirstItem: {
            if (!holdsItem(mg)) return false;
            const int price = t.equipConfig[mg.equipBag[0][0]].sellPrice;
            mg.changeCoin(coinChange::gain, static_cast<int>(value * static_cast<float>(price)));
            mg.equipBag[0] = {-1, 0};
            mg.renewEquip(-1, 0);  // the bag's first place
            return true;
        }
        case potionKind::upgradeFirstItem: {
            if (!holdsItem(mg) || mg.coinNum < 1) return false;
            mg.changeCoin(coinChange::spend, mg.coinNum);
            ItemPair& item = mg.equipBag[0];
            item = {item[0] - item[0] % 10 + 2, 2};
            mg.renewEquip(-1, 0);
            return true;
        }
        case potionKind::partySkill: {
            PlayerObj* party = mg.noname.get();
            if (!party) return false;
            const std::array<int, 2> skill{static_cast<int>(value), 0};
            party->castSkill(-1, &skill, nullptr, -1, false);
            return true;
        }
        case potionKind::singleHeal:
            mg.singleHeal(static_cast<int>(value));
            return true;
        case potionKind::groupHeal:
            mg.groupHeal(0, value);
            return true;
        case potionKind::talentGamble:
            return gambleTalent(mg);
        case potionKind::talentPoints:
            mg.changeTalent(talentChange::gain, static_cast<int>(value));
            return true;
        case potionKind::rechargeOthers:
            for (int j = 0; j < static_cast<int>(mg.magicBag.size()); ++j)
                if (j != index && mg.hasPotionIn(j) && mg.magicBag[static_cast<size_t>(j)][0] != self)
                    mg.changeMagicEnergy(2, j, 100);
            return true;
        case potionKind::copy:
            if (mg.checkPotionBagPosition() <= 1) openPotionCopy(mg, index);
            else t.showTips(t.getLocalString("noPotionToCopy"));
            return false;
        case potionKind::duplicateFirstItem:
            // getAEquip drops an item silently when the bag is full: only a free place uses it.
            if (!holdsItem(mg) || mg.checkEquipBagPosition() == 0) return false;
            mg.getAEquip(mg.equipBag[0][0], mg.equipBag[0][1]);
            return true;
        case potionKind::randomItem:
            if (mg.checkEquipBagPosition() == 0) return false;
            mg.getALevelRandomEquip();
            return true;
        case potionKind::frontBlessing: {
            // A pool drunk dry gives nothing, so the potion is kept for later.
            if (mg.blessPool.empty()) return false;
            const int id = mg.blessPool.front();
            mg.blessPool.erase(mg.blessPool.begin());
            mg.getABless(id, true);
            return true;
        }
        default:
            return false;
    }
}

// The drink's visual: the potion's icon in the middle of the screen, growing, then fading.
void showDrinkEffect(ItemContext& mg, const std::string& icon) {
    engine::Node* parent = mg.canvas.get();
    if (!parent) return;
    engine::World& w = mg.world();
    engine::Node& effect = w.templates().instantiate(*Tools::current().loadTemplate("otherGfx/potionEffect"), *parent);
    engine::Weak<engine::Image> image;
    if (engine::Node* n = effect.find("icon"))
        if (auto* img = n->getComponent<engine::Image>()) {
            img->sprite = "icon/" + icon;
            image = img;
        }
    w.tweens().scale(effect, {20, 20, 20}, 0.5f);
    engine::Node* e = &effect;
    w.after(e, 0.3f, [&w, e, image] {
        if (engine::Image* img = image.get()) w.tweens().fade(*img, 0, 0.2f);
        w.after(e, 0.2f, [&w, e] { w.destroy(e); });
    });
}

void openPotionCopy(ItemContext& mg, int copyIndex) {
    engine::Node* parent = mg.canvas.get();
    if (!parent) return;
    Tools& t = Tools::current();
    engine::World& w = mg.world();
    engine::Node& panel = w.templates().instantiate(*t.loadTemplate("choosePotion"), *parent);
    setText(panel, "name", t.getLocalString("choosePotionCopy"));
    setText(panel, "purchaseButton/text", t.getLocalString("potionCopy"));
    engine::Node* layout = panel.find("layout");
    if (!layout) throw DataFault("prefab/choosePotion has no layout");
    if (engine::Node* n = panel.find("purchaseButton")) n->setActive(false);

    engine::Weak<ItemContext> ctx(&mg);
    engine::Weak<engine::Node> weakPanel(&panel);
    // A way out: closing keeps the copy potion as it was, at its energy.
    if (engine::Node* close = panel.find("close"))
        if (auto* b = close->getComponent<engine::Button>()) {
            close->setActive(true);
            b->onClick.removeAllListeners();
            b->onClick.addListener([ctx, weakPanel] {
                ItemContext* m = ctx.get();
                if (!m) return;
                Tools::current().playAudio("click");
                m->hideItemTips();
                if (engine::Node* p = weakPanel.get()) m->world().destroy(p);
            });
        }
    auto iconTemplate = t.loadTemplate("potionIcon");
    for (int j = 0; j < static_cast<int>(mg.magicBag.size()); ++j) {
        if (j == copyIndex || !mg.hasPotionIn(j)) continue;
        engine::Node& icon = w.templates().instantiate(*iconTemplate, *layout);
        icon.name = "potion" + std::to_string(j);
        mg.showMagicIcon(icon, mg.magicBag[static_cast<size_t>(j)]);
        if (engine::Node* n = icon.find("cantUse")) n->setActive(false);
        if (engine::Node* n = icon.find("choose")) n->setActive(false);
        auto* button = icon.getComponent<engine::Button>();
        if (!button) button = &icon.addComponent<engine::Button>();
        engine::Weak<engine::Node> weakIcon(&icon);
        button->onClick.addListener([ctx, weakPanel, weakIcon, j, copyIndex] {
            ItemContext* m = ctx.get();
            engine::Node* p = weakPanel.get();
            engine::Node* chosen = weakIcon.get();
            if (!m || !p || !chosen) return;
            Tools& tt = Tools::current();
            tt.playAudio("click");
            if (engine::Node* l = p->find("layout"))
                for (auto& c : l->children())
                    if (engine::Node* mark = c->find("choose")) mark->setActive(c.get() == chosen);
            m->showItemTips(m->magicBag[static_cast<size_t>(j)][0], "potion", 0, chosen);
            m->placeItemTipsBelow(*p);
            engine::Node* confirm = p->find("purchaseButton");
            if (!confirm) return;
            confirm->setActive(true);
            auto* b = confirm->getComponent<engine::Button>();
            if (!b) return;
            b->onClick.removeAllListeners();
            b->onClick.addListener([ctx, weakPanel, j, copyIndex] {
                ItemContext* m2 = ctx.get();
                if (!m2) return;
                Tools::current().playAudio("click");
                m2->hideItemTips();
                if (engine::Node* p2 = weakPanel.get()) m2->world().destroy(p2);
                m2->magicBag[static_cast<size_t>(copyIndex)] = m2->magicBag[static_cast<size_t>(j)];
                if (engine::Node* own = m2->magicIcon[static_cast<size_t>(copyIndex)].get())
                    m2->showMagicIcon(*own, m2->magicBag[static_cast<size_t>(copyIndex)]);
                m2->checkMagicUse();
            });
        });
    }
}

}  // namespace

bool ItemContext::drinkPotion(int index) {
    if (!hasPotionIn(index)) return false;
    const ItemPair slot = magicBag[static_cast<size_t>(index)];
    Tools& t = Tools::current();
    const potionMeta& potion = t.potionConfig[slot[0]];
    if (slot[1] != 100 || !potionUsableNow(potion.useType)) return false;

    bool done = false;
    for (const auto& row : potion.effect)
        if (applyRow(*this, index, row)) done = true;
    if (!done) return false;

    showDrinkEffect(*this, potion.icon);
    t.playAudio("usePotion");
    ++battleUnlockequipCount;
    changeMagicEnergy(2, index, 0);
    if (const std::vector<float>* b117 = getBlessData(blessType::potionRecharge); b117 && !b117->empty()) {
        const int r = randomBase.Next(0, 100);
        if ((*b117)[0] > static_cast<float>(r)) changeMagicEnergy(2, index, 100);
    }
    if (potion.drop) {
        bool kept = false;
        if (const std::vector<float>* b121 = getBlessData(blessType::potionKept); b121 && !b121->empty()) {
            const int r = randomBase.Next(0, 100);
            kept = static_cast<float>(r) < (*b121)[0];
        }
        if (!kept) discardPotion(index);
    }
    if (const std::vector<float>* b120 = getBlessData(blessType::potionHeals); b120 && !b120->empty()) {
        const int heal = static_cast<int>((*b120)[0]);
        for (size_t i = 0; i < 3; ++i)
            if (solider* hero = heroAt(i))
                hero->changeBlood(hpChange::heal, heal, nullptr, damageType::other, {});
    }
    return true;
}

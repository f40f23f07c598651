#include "ui/battle_stats.h"

#include <algorithm>
#include <string>

#include "battle/battle_context.h"
#include "battle/player_obj.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

constexpr engine::Color attackColour{1, 0.20784314f, 0, 1};
constexpr engine::Color skillColour{0, 0.49411765f, 1, 1};
constexpr engine::Color takenColour{1, 1, 1, 1};
// Tab backgrounds and their words swap these two.
constexpr engine::Color darkColour{0.34509805f, 0.28627452f, 0.17254902f, 1};
constexpr engine::Color lightColour{0.972549f, 0.9254902f, 0.6862745f, 1};
// The panel's anchored x when slid out; 0 leaves only its handle on screen.
constexpr float openX = -250;
constexpr float slideSeconds = 0.3f;

long long dealt(const std::array<int, 4>& d) { return static_cast<long long>(d[0]) + d[1]; }

void tint(engine::Node* n, engine::Color c) {
    if (!n) return;
    if (auto* img = n->getComponent<engine::Image>()) img->color = c;
    if (auto* l = n->getComponent<engine::Label>()) l->color = c;
}

void setText(engine::Node* n, const std::string& text) {
    if (auto* l = n ? n->getComponent<engine::Label>() : nullptr; l && l->text != text) l->text = text;
}

// The bars are redrawn at every hit of the battle: what did not change is not written (a write
// clears the cached transforms of the node).
void setScaleX(engine::Node* n, float x) {
    if (n && n->localScale().x != x) n->setLocalScale({x, 1, 1});
}

void bind(engine::Node* n, std::function<void()> action) {
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(action));
}

}  // namespace

float battleDataScale(const battleCounts& data, int tag) {
    long long most = 0;
    for (const auto& d : data) {
        const long long v = tag == 0 ? dealt(d) : tag == 1 ? d[2] : tag == 2 ? d[3] : 1;
        most = std::max(most, v);
    }
    return most > 0 ? static_cast<float>(most) : 1.0f;
}

std::array<float, 2> battleDataBars(const battleCounts& data, int tag, int i) {
    if (i < 0 || i > 2) return {0, 0};
    const auto& d = data[static_cast<size_t>(i)];
    const float m = battleDataScale(data, tag);
    switch (tag) {
        case 0: return {static_cast<float>(d[0]) / m, static_cast<float>(d[1]) / m};
        case 1: return {static_cast<float>(d[2]) / m, 0};
        case 2: return {static_cast<float>(d[3]) / m, 0};
        default: return {0, 0};
    }
}

long long battleDataNumber(const battleCounts& data, int tag, int i) {
    if (i < 0 || i > 2) return 0;
    const auto& d = data[static_cast<size_t>(i)];
    return tag == 0 ? dealt(d) : tag == 1 ? d[2] : tag == 2 ? d[3] : 0;
}

battleDataPanel* battleDataOf(RunContext& mg) {
    engine::Node* canvas = mg.battle().canvas.get();
    engine::Node* n = canvas ? canvas->find("battleDataNode") : nullptr;
    return n ? n->getComponent<battleDataPanel>() : nullptr;
}

void battleDataPanel::awake() {
    RunContext* run = nullptr;
    for (engine::Node* p = node().parent(); p && !run; p = p->parent()) run = p->getComponent<RunContext>();
    if (!run) throw DataFault("the battleDataNode belongs under the run controller's canvas");
    mg = run;
    // Below the room panels, the road map and the dialogs: whatever a room asks to press stays
    // reachable while the panel is out.
    if (engine::Node* parent = node().parent())
        if (engine::Node* rooms = parent->find("roomNode"))
            node().setSiblingIndex(std::min(node().siblingIndex(), rooms->siblingIndex()));
    node().rect().anchoredPosition.x = 0;
    battleDataopen = false;

    // The battle redraws a tab at every count: the listener holds the panel itself, and ends
    // with it.
    battleDataPanel* self = this;
    run->battle().battleDataChanged.connect(*this, [self](int tag) { self->renewBattleDataShow(tag); });
    run->battle().battleDataReset.connect(*this, [self] { self->showReset(); });
    run->battleEnded.connect(*this, [self](bool win) {
        if (win && !self->battleDataopen) {
            self->slide(true);
            self->openedByBattle = true;
        }
    });
    bind(node().find("show"), [self] { self->showOrCloseBattleData(); });
    for (int i = 0; i < 3; ++i) {
        engine::Node* r = node().find("solider" + std::to_string(i));
        if (!r) throw DataFault("prefab/battleData has no solider" + std::to_string(i));
        row& place = rows_[static_cast<size_t>(i)];
        place.bar0 = r->find("barBack/bar0");
        place.bar1 = r->find("barBack/bar1");
        place.num = r->find("num");
        place.name = r->find("name");
        if (!place.bar0 || !place.bar1 || !place.num) throw DataFault("prefab/battleData's rows need their bars and number");
    }
    showReset();
}

void battleDataPanel::showReset() {
    RunContext* m = mg.get();
    if (!m) return;
    const Tools& t = Tools::current();
    for (size_t i = 0; i < 3; ++i) {
        const row& r = rows_[i];
        for (engine::Node* b : {r.bar0.get(), r.bar1.get()})
            if (b) b->setLocalScale({0, 1, 0});
        tint(r.bar0.get(), attackColour);
        tint(r.bar1.get(), skillColour);
        setText(r.num.get(), "0");
        // The names of the heroes the counts belong to: a swap after the battle keeps them.
        const auto& group = m->battle().soliderGroup;
        const PlayerObj* hero = i < group.size() ? group[i].get() : nullptr;
        setText(r.name.get(), hero ? t.getLocalString("heroName" + std::to_string(hero->id)) : "");
    }
    battleDataTagNow = 0;
    renewBattleDataShow(0);
    paintTabs();
    battleDataPanel* self = this;
    bind(node().find("damage"), [self] { self->selectBattleDataTab(0); });
    bind(node().find("hurt"), [self] { self->selectBattleDataTab(2); });
    // A battle begins: the panel a won battle slid out goes back, so the field is clear; one
    // the player opened stays to follow the counts.
    if (openedByBattle && battleDataopen) slide(false);
    openedByBattle = false;
}

void battleDataPanel::renewBattleDataShow(int tag) {
    if (tag != battleDataTagNow) return;
    RunContext* m = mg.get();
    if (!m) return;
    const battleCounts& data = m->battle().battleData;
    for (int i = 0; i < 3; ++i) {
        const row& r = rows_[static_cast<size_t>(i)];
        engine::Node* bar0 = r.bar0.get();
        engine::Node* bar1 = r.bar1.get();
        const std::array<float, 2> s = battleDataBars(data, tag, i);
        setScaleX(bar0, s[0]);
        if (tag == 0 && bar1) {
            setScaleX(bar1, s[1]);
            // The skill bar starts where the attack bar ends: one stacked bar.
            const float width = bar0 && bar0->rectData() ? bar0->rectData()->sizeDelta.x : 0;
            if (!bar1->rectData() || bar1->rectData()->anchoredPosition.x != width * s[0])
                bar1->rect().anchoredPosition.x = width * s[0];
        }
        setText(r.num.get(), std::to_string(battleDataNumber(data, tag, i)));
    }
}

void battleDataPanel::selectBattleDataTab(int tag) {
    Tools::current().playAudio("click");
    battleDataTagNow = tag;
    renewBattleDataShow(tag);
    for (const row& r : rows_) {
        if (tag == 0) {
            tint(r.bar0.get(), attackColour);
            tint(r.bar1.get(), skillColour);
        } else {
            tint(r.bar0.get(), takenColour);
            if (engine::Node* b = r.bar1.get()) b->setLocalScale({0, 1, 0});
        }
    }
    paintTabs();
}

void battleDataPanel::paintTabs() {
    const bool damage = battleDataTagNow == 0;
    tint(node().find("damage"), damage ? darkColour : lightColour);
    tint(node().find("hurt"), damage ? lightColour : darkColour);
    tint(node().find("damage/image"), damage ? lightColour : darkColour);
    tint(node().find("hurt/image"), damage ? darkColour : lightColour);
}

void battleDataPanel::showOrCloseBattleData() {
    Tools::current().playAudio("click");
    openedByBattle = false;
    slide(!battleDataopen);
}

void battleDataPanel::slide(bool open) {
    battleDataopen = open;
    engine::World& w = world();
    w.tweens().kill(&node());
    // Unscaled: the panel answers at once whatever the game speed (and while paused).
    w.tweens().moveAnchored(node(), {open ? openX : 0.0f, node().rect().anchoredPosition.y}, slideSeconds).setUnscaled();
    if (engine::Node* arrow = node().find("show/image")) arrow->setLocalRotation(open ? 90.0f : -90.0f);
}

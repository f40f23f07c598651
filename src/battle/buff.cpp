// The life of a status: beginning, the per-frame countdown and tick, the running value, the end.
// What each type does at those moments is in status_effects.cpp.
#include "battle/buff.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/player_obj.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "battle/battle_log.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// Width of an interface node whatever its anchors: size = parent size × anchor span + sizeDelta.
void setRectWidth(engine::Node& n, float width) {
    engine::RectData& r = n.rect();
    float parent = n.parent() ? n.parent()->rectSize().x : 0;
    r.sizeDelta.x = width - parent * (r.anchorMax.x - r.anchorMin.x);
}

void setLabel(engine::Node* root, const char* path, const std::string& text) {
    engine::Node* n = root ? root->find(path) : nullptr;
    if (auto* label = n ? n->getComponent<engine::Label>() : nullptr) label->text = text;
}

}  // namespace

void buff::awake() {
    unit_ = node().getComponent<PlayerObj>();
}

PlayerObj* buff::carrier() const {
    // While the unit's node goes, its unit and its HP bar are already torn down or about to be.
    PlayerObj* u = unit_.get();
    if (!u || u->destroyPending() || u->node().destroyPending()) return nullptr;
    return u;
}

bool buff::succeeded(const PlayerObj& unit) const {
    for (auto& c : unit.node().components())
        if (auto* b = dynamic_cast<const buff*>(c.get());
            b && b != this && !b->destroyPending() && b->begun_ && b->type == type)
            return true;
    return false;
}

void buff::initBuff(BattleContext* _mg, PlayerObj* caster, int _type, std::vector<float> _factor, float _time) {
    mg = _mg;
    factor = std::move(_factor);
    type = _type;
    // Curse effect 7 shortens what the heroes give, except the statuses whose end is the point.
    const statusInfo* info = statusInfoOf(type);
    if (_mg && caster && caster->fight.isSelf && caster->index >= 0 && _time != -1 && !(info && info->endMatters))
        if (const evilEnergyMeta* curse = _mg->host().getEvilEnergyData(curseType::shorterStatuses);
            curse && !curse->effectFactor.empty())
            _time *= 1 - curse->effectFactor[0];
    timeMax = _time;
    timeCount = _time;
    begun_ = true;
    PlayerObj* unit = carrier();
    if (!unit) return;
    begin(*unit, caster);
    if (std::string t = shownText(); !t.empty()) unit->showMoveText(4, t);
}

void buff::update() {
    engine::World& w = world();
    const float dt = w.time.deltaTime;
    if (timeCount != -1) {
        timeCount -= dt;
        if (timeCount < 0) w.destroy(this);
    }
    PlayerObj* unit = carrier();
    if (tick != 0) {
        tickCount += dt;
        if (tickCount >= tick) {
            tickCount = 0;
            if (unit && begun_) tickAction(*unit);
        }
    }
    if (engine::Node* g = gfx.get(); g && unit) g->setPosition(unit->node().position());
    if (engine::Node* b = bar.get()) {
        const float left = timeMax != 0 ? std::max(0.0f, timeCount / timeMax) : 0.0f;
        if (engine::Node* progress = b->find("progress")) {
            if (type == statusType::voodoo) {
                if (auto* img = progress->getComponent<engine::Image>()) img->fillAmount = left;
            } else {
                setRectWidth(*progress, b->rectSize().x * left);
            }
        }
    }
}

void buff::changeMemory(float num) {
    memory += num;
    PlayerObj* unit = carrier();
    if (type == statusType::shield && unit) {
        // A shield never holds more than the unit's max HP, and the bar shows what is left of it.
        memory = std::min(memory, static_cast<float>(unit->bloodMax));
        unit->renewBloodBar();
    }
    showCount();
    if (memory <= 0) world().destroy(this);
}

void buff::trigVoodoo() {
    if (PlayerObj* unit = carrier())
        unit->changeBlood(hpChange::loss, static_cast<int>(memory), nullptr, damageType::other, {});
}

void buff::onDestroy() {
    // The engine calls this once, whatever destroyed the status: time-out, memory spent, the
    // unit's death, a skill, the battle end or the unit's own node going.
    // A status made by hand (never begun) has nothing to undo; a unit on its way out is left alone.
    if (begun_) {
        BattleLog::statusEnded(*this);
        if (PlayerObj* unit = carrier()) endAction(*unit);
    }
    engine::World& w = world();
    if (engine::Node* g = gfx.get()) w.destroy(g);
    if (engine::Node* b = bar.get()) w.destroy(b);
}

void buff::makeVisual(const std::string& resource) {
    PlayerObj* unit = carrier();
    if (!unit || !Tools::tools) return;
    engine::Node& v = world().templates().instantiate(*Tools::tools->loadTemplate(resource), unit->node());
    v.setPosition(unit->node().position());
    v.setLocalScale({unit->body.scaleBase, unit->body.scaleBase, 0});
    gfx = &v;
}

void buff::makeBar(PlayerObj& unit, const std::string& resource, float raise) {
    engine::Node* hp = unit.body.bloodBarNode.get();
    if (!hp || !Tools::tools) return;
    engine::Node& b = world().templates().instantiate(*Tools::tools->loadTemplate(resource), *hp);
    b.setLocalPosition({0, raise, 0});
    bar = &b;
}

void buff::showCount() {
    if (type == statusType::reflection)
        setLabel(gfx.get(), "count", std::to_string(static_cast<int>(memory)));
    if (type == statusType::voodoo) setLabel(bar.get(), "progress/num", fmt::format("{}", memory));
}

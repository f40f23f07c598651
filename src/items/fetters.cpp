// Fetters: set bonuses counted from the fetter tags of a hero's equipment, turned into the hero's
// active skills and shown as auras on its body.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/solider.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {
// Half the height of a hero's figure above its feet, in the body part's units (11 art pixels).
constexpr float fetterAuraRaise = 0.5f;
}  // namespace

void ItemContext::recheckFetter(solider& s) {
    s.recheckFetter();
}

void solider::recheckFetter() {
    Tools& t = Tools::current();
    ItemContext* m = itemContext();
    // Every fetter record but the last is counted.
    const int counted = std::max(0, static_cast<int>(t.fetterConfig.size()) - 1);
    std::vector<int> n(static_cast<size_t>(counted), 0);
    auto occupied = [&](size_t j) { return equips[j][0] != -1 && equips[j][0] != -2; };
    for (size_t j = 0; j < 4; ++j) {
        if (!occupied(j)) continue;
        const int family = equips[j][0] / 10;
        bool copy = false;
        for (size_t k = 0; k < j; ++k) copy = copy || (occupied(k) && equips[k][0] / 10 == family);
        if (copy) continue;  // copies of one family count once
        const equipMeta& e = t.equipConfig[equips[j][0]];
        if (e.fetter < 0 || e.fetter >= counted) continue;
        n[static_cast<size_t>(e.fetter)] += e.isDouble ? 2 : 1;
    }
    auto count = [&](int f) { return f >= 0 && f < counted ? n[static_cast<size_t>(f)] : 0; };
    const bool b109 = m && m->getBlessData(blessType::fetter8Thresholds);
    const bool b114 = m && m->getBlessData(blessType::fetter7Thresholds);
    const bool b116 = m && m->getBlessData(blessType::fetter8ForAll);
    // Blessing 114 with a fetter-7 item lowers every threshold by one.
    const int w = b114 && count(7) > 0 ? 1 : 0;

    fetter.clear();
    for (int f = 0; f < counted; ++f) {
        const int have = count(f);
        if (have < 1) continue;
        if (f == 7) {
            // Its level is how many other fetter tags the hero wears (no tag counts as one).
            std::vector<int> others;
            for (size_t j = 0; j < 4; ++j) {
                if (!occupied(j)) continue;
                const int tag = t.equipConfig[equips[j][0]].fetter;
                if (tag != 7 && std::find(others.begin(), others.end(), tag) == others.end())
                    others.push_back(tag);
            }
            fetter.push_back({7, static_cast<int>(others.size())});
        } else if (f == 8 && !b109) {
            // One piece or the full set; blessing 114 with a fetter-7 item makes any count do.
            if (have == 1 || (b114 && count(7) >= 1))
                fetter.push_back({8, 0});
            else if (have == 4)
                fetter.push_back({8, 1});
        } else {
            const std::vector<int>& need = t.fetterConfig[f].fetterNum;
            if (need.empty() || have < need[0] - w) continue;
            int level = 0;
            for (size_t a = 0; a < need.size(); ++a)
                if (have >= need[a] - w) level = static_cast<int>(a);
            fetter.push_back({f, level});
        }
    }
    if (b116 && std::none_of(fetter.begin(), fetter.end(), [](const auto& e) { return e[0] == 8; }))
        fetter.push_back({8, 0});

    skill.skills.clear();
    for (const auto& e : fetter) skill.skills.push_back({t.fetterConfig[e[0]].skillId * 10 + e[1], e[1]});

    engine::World& world = this->world();
    for (auto& aura : fetterEffect)
        if (engine::Node* a = aura.get()) world.destroy(a);
    fetterEffect.clear();
    engine::SpriteRig* rig = body._spriteRig.get();
    engine::Node* body = rig ? rig->node().find("UnitRoot/Root/BodySet/P_Body") : nullptr;
    if (body && !isDead()) {
        auto tpl = t.loadTemplate("fire/Fire_26");
        for (size_t e = 0; e < fetter.size(); ++e) {
            const int f = fetter[e][0], a = fetter[e][1];
            const std::vector<float>& colour = t.fetterConfig[f].fetterColor;
            if (colour.size() < 3)
                throw DataFault("fetter " + std::to_string(f) + ": fetterColor needs three components");
            engine::Node& aura = world.templates().instantiate(*tpl, *body);
            aura.name = "Fire_26(Clone)";  // the panel copies leave these out by this name
            const float s = f == 7             ? 1 + 0.5f * static_cast<float>(a)
                            : f == 8 && a == 1 ? 3.0f
                                               : 1.5f + 0.5f * static_cast<float>(a);
            aura.setLocalScale({s, s, s});
            aura.setLocalRotation(-45 - 30 * static_cast<float>(e));
            // The body part stands on the feet (the bottom of the rig's cell): the ring goes round
            // the middle of the figure, not round the feet, where it showed as a zig-zag on the
            // ground with the upper half above the head.
            aura.setLocalPosition({0, fetterAuraRaise, 0});
            if (engine::Node* flame = aura.find("Fire_26"))
                if (auto* sprite = flame->getComponent<engine::SpriteRenderer>())
                    sprite->color = {colour[0] / 255, colour[1] / 255, colour[2] / 255, sprite->color.a};
            fetterEffect.emplace_back(&aura);
        }
    }

    reShowSkill();
    if (engine::Node* p = panel())
        if (engine::Node* name = p->find("name"))
            if (auto* label = name->getComponent<engine::Label>())
                label->text = t.getLocalString("heroName" + std::to_string(id));
}

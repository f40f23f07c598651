/*
 * Prepares a fighter for battle and keeps what shows of it in step with its numbers: HP bar,
 * facing, animation and sprite alpha. A reset rebuilds the attributes, cooldowns and HP and
 * creates the bar on first need; starting the battle then picks a target and may fire the
 * passives. The bar is a separate node on the canvas, reached through a weak handle, so each use
 * checks that it still exists. Frenzy and the shield are not stored here: they are worked out on
 * demand from the current HP and the statuses on the node.
 */
#include "battle/player_obj.h"

#include <algorithm>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// Width of an interface node whatever its anchors: size = parent size × anchor span + sizeDelta.
void setRectWidth(engine::Node& n, float width) {
    engine::RectData& r = n.rect();
    float parent = n.parent() ? n.parent()->rectSize().x : 0;
    // Solves that formula for sizeDelta. With a parent 120 wide and anchors from 0 to 1, a width
    // of 30 gives 30 - 120 = -90; with both anchors at one point the parent drops out.
    r.sizeDelta.x = width - parent * (r.anchorMax.x - r.anchorMin.x);
}

// The great enemy of a boss stage (the stage's text names it) gets the boss look on its HP
// bar: a gold frame and its name above. True when it got it.
bool showAsBoss(engine::Node& bar, const BattleContext* m, bool isSelf, int id) {
    if (isSelf || !m || !Tools::tools) return false;
    const Tools& t = *Tools::tools;
    const enemyMeta* e = t.enemyConfig.find(id);
    const std::string key = "bossName" + std::to_string(m->host().currentStageId());
    // All three must hold: a known enemy, a warningQuality of at least 2 and a name text for this
    // stage. Lesser enemies of the same stage therefore keep the plain bar.
    if (!e || e->warningQuality < 2 || !t.localConfig.find(key)) return false;
    if (engine::Node* frame = bar.find("frame"))
        if (auto* img = frame->getComponent<engine::Image>()) img->color = {0.85f, 0.65f, 0.2f, 1};
    if (engine::Node* name = bar.find("bossName")) {
        name->setActive(true);
        if (auto* label = name->getComponent<engine::Label>()) label->text = t.getLocalString(key);
    }
    return true;
}

}  // namespace

void playUnitAnimation(engine::SpriteRig& rig, std::string_view name) {
    if (rig.animation() != name) rig.play(std::string(name));
}

BattleContext* PlayerObj::game() const {
    return mg.get();
}

void PlayerObj::awake() {
    // A rig assigned beforehand is kept; otherwise only the first child is searched. Without a
    // rig, faceTo and playAnimation do nothing.
    if (!body._spriteRig && node().childCount() > 0)
        body._spriteRig = node().child(0)->getComponent<engine::SpriteRig>();
    bloodBarAnchor_ = node().find("bloodBar");
}

void PlayerObj::onDestroy() {
    // The bar lives on the canvas, not under the unit: it goes with the unit.
    if (engine::Node* bar = body.bloodBarNode.get()) world().destroy(bar);
}

engine::Node* PlayerObj::bloodBarAnchor() {
    if (engine::Node* n = bloodBarAnchor_.get()) return n;
    if (engine::Node* n = node().find("bloodBar")) {
        bloodBarAnchor_ = n;
        return n;
    }
    // The fallback is not cached, so a "bloodBar" child added later is still found.
    return &node();
}

buff* PlayerObj::checkBuff(int type) const {
    const engine::Node& n = node();
    // The cache holds raw pointers, so it has to be rebuilt before use whenever the component
    // version differs.
    if (buffsVersion_ != n.componentsVersion()) {
        buffs_.clear();
        for (auto& c : n.components())
            if (auto* b = dynamic_cast<buff*>(c.get())) buffs_.push_back(b);
        buffsVersion_ = n.componentsVersion();
    }
    // destroyPending is tested on each call, not at the rebuild, so a status marked for removal
    // stops counting even while it is still in the cached list.
    for (buff* b : buffs_)
        if (!b->destroyPending() && b->type == type) return b;
    return nullptr;
}

float PlayerObj::missingBlood() const {
    // Guards the division for a unit whose HP was never set. Otherwise 30 of 120 HP gives 0.75.
    if (bloodMax <= 0) return 0;
    return static_cast<float>(bloodMax - bloodNow) / static_cast<float>(bloodMax);
}

float PlayerObj::attackInterval() const {
    // At half HP with kuangRatio[0] = 60 and 20 attack speed: (0.5 * 60 + 20) / 100 + 1 = 1.5
    // attacks a second, so about 0.67 seconds.
    return 1 / ((missingBlood() * mods.kuangRatio[0] + static_cast<float>(stats.attribute[3])) / 100 + 1);
}

float PlayerObj::distanceTo(const PlayerObj& other) const {
    // Depth is left out: only x and y count.
    return engine::distance(node().position().xy(), other.node().position().xy());
}

void PlayerObj::faceTo(float x) {
    engine::SpriteRig* rig = body._spriteRig.get();
    // Only x changes sign, and facesRight reads the facing back from that sign. A point at exactly
    // the unit's own x leaves it looking left.
    if (!rig) return;
    // The rig looks left; mirrored it looks right.
    rig->node().setLocalScale({x > node().position().x ? -body.scaleBase : body.scaleBase, body.scaleBase, 1});
}

void PlayerObj::playAnimation(std::string_view name) {
    if (engine::SpriteRig* rig = body._spriteRig.get()) playUnitAnimation(*rig, name);
}

// ---------------------------------------------------------------- reset and battle start

void PlayerObj::resetPlayerObj(BattleContext* _mg, bool _isSelf, int _id, int _index,
                               const std::vector<std::vector<int>>* attrChange, int _bloodMax,
                               std::optional<std::array<float, 2>> _bloodChange, PlayerObj* _summoner) {
    mg = _mg;
    fight.summoner = _summoner;
    fight.isSelf = _isSelf;
    id = _id;
    index = _index;
    // Starts again from the base values, so repeated resets do not stack earlier changes.
    stats.attribute = {0, 0, 0, 0, 0, 10, 10, 200};
    if (attrChange)
        for (const auto& row : *attrChange) {
            if (row.size() < 2 || row[0] < 0 || row[0] > 7)
                throw DataFault("an attribute change row needs {index 0..7, amount}");
            // Rows add up: {0, 5} and {0, 3} together give 8 attack.
            stats.attribute[static_cast<size_t>(row[0])] += row[1];
        }
    const bool hero = fight.isSelf && index >= 0 && index <= 2;
    // Talents apply only to heroes at index 0 to 2 and need a battle context. The casts below drop
    // fractions, so 3.7 adds 3.
    if (hero && _mg) {
        const float t0 = _mg->host().getAllTalentSkillData(talentType::attack),
                    t1 = _mg->host().getAllTalentSkillData(talentType::defence),
                    t2 = _mg->host().getAllTalentSkillData(talentType::attackSpeed);
        if (t0 > 0) stats.attribute[0] += static_cast<int>(t0);
        if (t1 > 0) stats.attribute[1] += static_cast<int>(t1);
        if (t2 > 0) stats.attribute[3] += static_cast<int>(t2);
    }
    // The eternal additions live outside the attribute array, which is how they survive the
    // rebuild above.
    for (size_t k = 0; k < 8; ++k) stats.attribute[k] += stats.attributeAddEternal[k];

    // Blessing 10 readies every skill of a hero at once unless the hero wears something above quality 2.
    bool readyAtOnce = false;
    const Tools& tools = Tools::current();
    if (hero && _mg && _mg->host().getBlessData(blessType::readyCooldowns)) {
        readyAtOnce = !wearsEquipAboveQuality(2);
    }
    // Both cooldown lists run parallel to skill.skills, so they are refilled together in the same
    // order.
    skill.skillCD.clear();
    skill.skillCDNow.clear();
    for (const auto& s : skill.skills) {
        const skillMeta& meta = tools.skillConfig[s[0]];
        // Ready means 0 here, not a negative value, because negative marks a skill that is already
        // queued.
        skill.skillCDNow.push_back(readyAtOnce ? 0.0f : meta.skillCDStart);
        skill.skillCD.push_back(meta.skillCD);
    }
    // The first common attack waits one full interval, without frenzy: 50 attack speed gives 1 /
    // 1.5, about 0.67 seconds.
    skill.attackCDNow = 1 / (static_cast<float>(stats.attribute[3]) / 100 + 1);

    // Zero keeps the current HP and maximum. Otherwise _bloodChange is {share of the maximum, flat
    // amount}: {0.5, 10} with 200 gives 110.
    if (_bloodMax != 0) {
        bloodMax = _bloodMax;
        bloodNow =
            _bloodChange
                ? static_cast<int>((*_bloodChange)[0] * static_cast<float>(_bloodMax) + (*_bloodChange)[1])
                : _bloodMax;
    }

    engine::Node* parent = _mg ? _mg->bloodBarParent.get() : nullptr;
    // A later reset reuses the existing bar, along with its colour and boss look.
    if (!body.bloodBarNode && parent) {
        engine::Vec2 at = world().worldToScreen(bloodBarAnchor()->position());
        engine::Node& bar = world().templates().instantiate(*tools.loadTemplate("bloodBar"), *parent);
        bar.setPosition({at.x, at.y, 0});
        if (engine::Node* p = bar.find("progress"))
            if (auto* img = p->getComponent<engine::Image>())
                img->color = fight.isSelf ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
        // The reset leaves the unit's state alone, so a unit that is already dead gets its bar
        // hidden.
        if (isDead()) bar.setActive(false);
        body.bloodBarNode = &bar;
        bossBar_ = showAsBoss(bar, _mg, fight.isSelf, _id);
    }
    if (engine::Node* bar = body.bloodBarNode.get()) {
        // A little narrower than tall scaling would make it, so that the bars of units standing
        // side by side keep a gap; a boss's reads as one from across the screen: half as wide
        // again, with its name.
        const float s = node().localScale().x * 0.33f * (bossBar_ ? 1.5f : 1.0f);
        bar->setLocalScale({s * 0.85f, s, 0});
        if (engine::Node* p = bar->find("progress"); p && bloodMax > 0)
            setRectWidth(*p, bar->rectSize().x * static_cast<float>(bloodNow) / static_cast<float>(bloodMax));
    }
    // Taken from y because faceTo may have made x negative; the base scale must stay free of the
    // mirroring.
    if (engine::SpriteRig* rig = body._spriteRig.get()) body.scaleBase = rig->node().localScale().y;
}

void PlayerObj::startBattlePlayer(bool triggerPassive) {
    fight.inBattle = true;
    // The target is renewed before the passives fire, since a projectile they launch may aim at
    // targetBase.
    renewTargetBase();
    if (triggerPassive) triggerPassiveSkill(triggerCode::battleStart, nullptr, 0);
}

// ---------------------------------------------------------------- HP bar and sprites

void PlayerObj::renewBloodBar() {
    engine::Node* bar = body.bloodBarNode.get();
    if (!bar) return;
    engine::Node* progress = bar->find("progress");
    engine::Node* armor = bar->find("whiteArmor");
    const buff* shield = checkBuff(statusType::shield);
    const float S = shield ? shield->memory : 0;
    const float W = bar->rectSize().x;
    const auto now = static_cast<float>(bloodNow), max = static_cast<float>(bloodMax);
    float pw = 0, aw = 0;
    // A shield larger than the missing HP squeezes the HP part so that both fit the bar.
    if (S + now > max) {
        // With a width of 140, 80 of 100 HP and a shield of 60, the sum 140 exceeds the maximum,
        // so HP gets 80 and the shield 60. A shield of 10 would take the other branch: 112 and 14,
        // with the last 14 empty.
        pw = W * now / (S + now);
        aw = W * S / (S + now);
    } else if (max > 0) {
        pw = W * now / max;
        aw = W * S / max;
    }
    if (progress) setRectWidth(*progress, pw);
    if (armor) {
        setRectWidth(*armor, aw);
        // Moves with the HP width, so the shield part follows the end of the HP part.
        armor->rect().anchoredPosition = {pw - 60, 0};
    }
    bar->setAsLastSibling();
}

void PlayerObj::setSpritesAlpha(float alpha) {
    // Recorded even without a rig or sprites, because the fade compares this value with its target
    // to know when it is done.
    spriteAlpha_ = alpha;
    if (engine::SpriteRig* rig = body._spriteRig.get()) rig->color.a = alpha;
    std::vector<engine::SpriteRenderer*> sprites;
    engine::getComponentsInChildren(node(), sprites);
    for (auto* s : sprites) s->color.a = alpha;
}

void PlayerObj::fadeSprites(float alpha, float seconds) {
    // Starts from the alpha reached so far, so a new fade that interrupts another does not jump.
    spriteAlphaFrom_ = spriteAlpha_;
    spriteAlphaTarget_ = alpha;
    spriteFadeTime_ = 0;
    spriteFadeSeconds_ = seconds;
    // The target is already set above, so the next step finds both values equal and has nothing to
    // do.
    if (seconds <= 0) setSpritesAlpha(alpha);
}

void PlayerObj::stepSpriteFade(float dt) {
    if (spriteAlpha_ == spriteAlphaTarget_) return;
    spriteFadeTime_ += dt;
    const float t = spriteFadeSeconds_ > 0 ? std::min(spriteFadeTime_ / spriteFadeSeconds_, 1.0f) : 1.0f;
    // The last step assigns the exact target instead of an interpolated value, so that the
    // equality test above ends the fade. Going from 1 to 0.4 over 2 seconds, 0.5 seconds in gives
    // t = 0.25 and alpha 0.85.
    setSpritesAlpha(t >= 1 ? spriteAlphaTarget_ : engine::lerp(spriteAlphaFrom_, spriteAlphaTarget_, t));
}

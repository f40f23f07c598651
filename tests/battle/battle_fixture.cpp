/*
 * Assembles battle units by hand inside a real run controller. The constructor registers the
 * recording unit types under the template names the game uses, so units made by the game record
 * their casts too. makeUnit builds the node with its visual, collider and component, and hero or
 * enemy then resets the unit and adds it to its side's group. Statuses and skills are written
 * straight into a unit or the skill table, and movingTexts reads back what the battle shows.
 */
#include "battle/battle_fixture.h"

#include <type_traits>

#include "engine/json.h"
#include "engine/physics.h"
#include "engine/ui.h"

BattleFixture::BattleFixture(uint64_t seed)
    : GameFixture(THREEFOLD_SOURCE_DIR "/assets", seed), mg(runController()) {
    // Enemies made by setAEnemy and summoned allies are fighters too.
    world.templates().registerType(
        "PlayerObj",
        [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<Enemy>(); },
        {});
    world.templates().registerType(
        "solider", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<Hero>(); },
        {});
}

namespace {
template <class T>
T& makeUnit(GameFixture& g, engine::Node& parent, const std::string& name, const std::string& look, float x) {
    engine::Node& n = g.world.createNode(name, &parent);
    engine::Node& visual =
        g.world.templates().instantiate(*g.tools.loadResource("KORU/KORU_Units/" + look), n);
    g.world.createNode("bloodBar", &n).setLocalPosition({0, 1.2f, 0});
    // x is a world coordinate, while y comes from the parent, so the unit stands on its side's
    // line.
    n.setPosition({x, parent.position().y, 0});
    // Projectiles find units by tag and trigger contact, as with the spawner's enemies.
    n.tag = std::is_base_of_v<solider, T> ? "self" : "enemy";
    auto& body = n.addComponent<engine::Collider>();
    body.radius = 0.45f;
    body.offset = {0, 0.5f};
    T& unit = n.addComponent<T>();
    unit.body._spriteRig = visual.getComponent<engine::SpriteRig>();
    unit.skill.attackId = 1;
    unit.stats.attackDistance = 1.2f;
    return unit;
}
}  // namespace

Hero& BattleFixture::hero(float x, std::vector<std::vector<int>> attr, int blood) {
    // The size before the push is the new index: the first hero gets index 0 and id 1000, the
    // second 1 and 1001.
    const int i = static_cast<int>(mg.battle().soliderGroup.size());
    Hero& h = makeUnit<Hero>(*this, *mg.battle().soliderParent, "solider" + std::to_string(i), "hero_knight", x);
    h.resetPlayerObj(&mg.battle(), true, 1000 + i, i, &attr, blood, std::nullopt, nullptr);
    mg.battle().soliderGroup.push_back(&h);
    return h;
}

Enemy& BattleFixture::enemy(float x, std::vector<std::vector<int>> attr, int blood) {
    const int i = static_cast<int>(mg.battle().enemyGroup.size());
    Enemy& e = makeUnit<Enemy>(*this, *mg.battle().enemyParent, "enemy" + std::to_string(i), "enemy/slime", x);
    // Enemies all get id 0, so only the index tells them apart.
    e.resetPlayerObj(&mg.battle(), false, 0, i, &attr, blood, std::nullopt, nullptr);
    mg.battle().enemyGroup.push_back(&e);
    return e;
}

buff& BattleFixture::status(PlayerObj& unit, int type, float memory, std::vector<float> factor) {
    buff& b = unit.node().addComponent<buff>();
    b.mg = &mg.battle();
    b.type = type;
    b.memory = memory;
    b.factor = std::move(factor);
    return b;
}

skillMeta& BattleFixture::skill(int id, std::vector<std::vector<float>> effectData, int triggerType) {
    skillMeta m;
    m.id = id;
    m.triggerType = triggerType;
    m.action = triggerType == 0 ? "skill" : "idle";
    m.effectData = std::move(effectData);
    return tools.skillConfig.insert(id, std::move(m));
}

std::vector<std::string> BattleFixture::movingTexts() const {
    std::vector<std::string> out;
    // A destroyed node stays among the children until it is freed, so those marked to go are left
    // out.
    for (auto& n : mg.battle().moveTextParent->children())
        if (!n->destroyPending())
            if (engine::Node* t = n->find("text")) out.push_back(t->getComponent<engine::Label>()->text);
    return out;
}

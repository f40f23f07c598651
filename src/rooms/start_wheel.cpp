/*
 * Runs a six-sector wheel from button press to prize. Either button leads to beginWheel, which
 * draws the length of the turn and sets rolling; update then moves the wheel on each frame until
 * moveCircle reaches totalCircle, and giveReward pays. The prize is not picked beforehand: it
 * follows from the angle at rest, which is startAngle_ plus the drawn turn. advanceWheelTurn and
 * startWheelSector work on their arguments alone, so another wheel can share them.
 */
#include "rooms/start_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

// The speeds are in degrees per second, slowing in degrees per second squared.
constexpr float fullSpeed = 1000, slowest = 60, slowing = 600;

// With no settings at hand this answers false, so the video button stays on offer.
bool withoutVideos() {
    const Tools& t = Tools::current();
    return t.settings && t.settings->packageType() == 3;
}

}  // namespace

// fmod keeps the sign of its input, hence the 360 added to a negative angle. After the shift z
// lies from −120 up to but not including 240, so the result is 0 to 5: 250 becomes −110 and gives
// 10 / 60, sector 0; 0 gives sector 2; 239 gives 359 / 60, sector 5.
int startWheelSector(float z) {
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360;
    if (z >= 240) z -= 360;
    return static_cast<int>((z + 120) / 60);
}

void startWheel::awake() {
    rollButton = node().find("rollButton");
    advRollButton = node().find("advRollButton");
    wheelTrans = node().find("wheel");
    if (!rollButton || !advRollButton || !wheelTrans)
        throw DataFault("prefab/startWheel needs rollButton, advRollButton and wheel");
}

void startWheel::initWheelRoom(RunContext& _mg) {
    openPanel(_mg, "startWheelTitle");
    Tools& t = Tools::current();
    // The free spins stay in the profile until each is spun, so leaving the game at the wheel
    // keeps them; the wheel is left (and what it still holds goes) with the first room's
    // snapshot, in its batch.
    times = t.store ? t.store->loadOr<int>("startWheelTimes", 0) : 0;
    _mg.snapshotWriters.connect(*this, [](engine::SaveStore& store) { store.save("startWheelTimes", 0); });
    // The button callbacks hold a weak reference, so a click that comes after the panel is gone
    // does nothing.
    engine::Weak<startWheel> self(this);
    roomUi::bind(rollButton.get(), [self] {
        if (startWheel* w = self.get()) w->startCommonRoll();
    });
    roomUi::bind(advRollButton.get(), [self] {
        if (startWheel* w = self.get()) w->startAdvRoll();
    });
    showTimes();
    roomUi::show(advRollButton.get(), !withoutVideos());
    // The equipment sector shows a piece of the quality it gives.
    engine::Node* sector = wheelTrans ? wheelTrans->find("sector3") : nullptr;
    // The pool must hold something because front() is read below, and a sector that already has an
    // equipIcon gets no second one. The picture is the pool's first piece, while giveReward draws
    // at random from the same pool.
    if (sector && !sector->find("equipIcon") && !_mg.inventory().equipPool[3].empty()) {
        engine::Node& icon = world().templates().instantiate(*t.loadTemplate("equipIcon"), *sector);
        icon.rect().anchoredPosition = {0, 6};
        _mg.itemView().renewEquipIconShow(icon, _mg.inventory().equipPool[3].front(), 0);
        roomUi::show(sector->find("icon"), false);
    }
}

void startWheel::showTimes() {
    roomUi::setText(rollButton.get(), "text",
                    Tools::current().getLocalString("freeRoll") + "(" + std::to_string(times) + ")");
}

void startWheel::startCommonRoll() {
    if (rolling || !mg) return;
    Tools& t = Tools::current();
    t.playAudio("click");
    if (times <= 0) {
        t.showTips(t.getLocalString("noStartWheelTimes"));
        return;
    }
    --times;
    // The lower count is stored before the wheel turns, not after the prize is paid.
    if (t.store) t.store->save("startWheelTimes", times);
    showTimes();
    beginWheel();
}

void startWheel::startAdvRoll() {
    if (rolling || haveAdv || !mg) return;
    Tools::current().playAudio("click");
    engine::Weak<startWheel> self(this);
    mg->battle().host().showRewardedVideo([self] {
        startWheel* w = self.get();
        // Two offers answered before the first reward still give one spin.
        if (!w || w->haveAdv || w->rolling) return;
        // Set when the reward arrives rather than at the click: an offer that brings no reward
        // leaves the video spin available.
        w->haveAdv = true;
        w->beginWheel();
    });
}

void startWheel::beginWheel() {
    moveCircle = 0;
    moveSpeed = fullSpeed;
    roomUi::show(rollButton.get(), false);
    roomUi::show(advRollButton.get(), false);
    if (RunContext* m = mg.get()) roomUi::show(m->nextButtonNode.get(), false);
    rolling = true;
    // The wheel turns on from where it last stopped, so a second spin does not jump back to a
    // fixed angle.
    if (engine::Node* wheel = wheelTrans.get()) startAngle_ = wheel->localRotation();
    // Whole degrees from nine full turns up to ten. The part beyond the ninth turn decides the
    // sector: from angle 0, a turn of 3300 rests at 60, which is sector 3.
    totalCircle = static_cast<float>(world().random().range(3240, 3600));
}

// Spends dt piece by piece, cutting it where the phase changes, so that one long frame gives the
// same result as several short ones. moveSpeed must be above zero, as it is a divisor. For a turn
// of 3600 the first 3240 degrees take 3.24 seconds at speed 1000, and slowing covers the rest.
void advanceWheelTurn(float& moveCircle, float& moveSpeed, float totalCircle, float dt) {
    const float slowFrom = 0.9f * totalCircle;
    float remaining = dt;
    while (remaining > 0 && moveCircle < totalCircle) {
        if (moveCircle < slowFrom) {
            const float reach = (slowFrom - moveCircle) / moveSpeed;
            if (reach >= remaining) {
                moveCircle += moveSpeed * remaining;
                remaining = 0;
            } else {
                moveCircle = slowFrom;
                remaining -= reach;
            }
        } else if (moveSpeed > slowest) {
            const float toSlowest = (moveSpeed - slowest) / slowing;
            const float used = std::min(toSlowest, remaining);
            // Distance under constant slowing, v·t − a·t²/2, which is exact for any length of
            // step.
            moveCircle += moveSpeed * used - 0.5f * slowing * used * used;
            // Assigned outright at the boundary, so rounding cannot leave the speed slightly above
            // slowest and repeat this branch.
            moveSpeed = used >= toSlowest ? slowest : moveSpeed - slowing * used;
            remaining -= used;
        } else {
            moveCircle += slowest * remaining;
            remaining = 0;
        }
    }
    if (moveCircle > totalCircle) moveCircle = totalCircle;
}

void startWheel::advance(float dt) {
    advanceWheelTurn(moveCircle, moveSpeed, totalCircle, dt);
    // Computed from the starting angle each time instead of added to the last rotation, so
    // rounding errors do not pile up over the frames.
    if (engine::Node* wheel = wheelTrans.get()) wheel->setLocalRotation(std::fmod(startAngle_ + moveCircle, 360.0f));
}

void startWheel::update() {
    if (!rolling) return;
    const float dt = world().time.deltaTime;
    if (dt <= 0) return;
    advance(dt);
    if (moveCircle >= totalCircle) {
        rolling = false;
        giveReward();
    }
}

int startWheel::getIndex() const {
    const engine::Node* wheel = wheelTrans.get();
    return startWheelSector(wheel ? wheel->localRotation() : 0);
}

void startWheel::giveReward() {
    RunContext* m = mg.get();
    if (!m) return;
    engine::Node* from = wheelTrans.get();
    auto coins = [&] { m->purse().changeCoin(coinChange::gain, 10, from); };
    auto talents = [&] { m->purse().changeTalent(talentChange::gain, 2); };
    auto equipment = [&] {
        const auto& pool = m->inventory().equipPool[3];
        if (pool.empty()) return;
        const int pick = world().random().range(0, static_cast<int>(pool.size()));
        m->inventory().getAEquip(pool[static_cast<size_t>(pick)], 0);
    };
    auto blessing = [&] {
        if (m->blessings().blessPool.empty()) return;
        const int id = m->blessings().blessPool.front();
        // Taken out of the pool before it is granted, so the same entry cannot be offered again
        // later.
        m->blessings().blessPool.erase(m->blessings().blessPool.begin());
        m->blessings().getABless(id, true);
    };
    auto potion = [&] {
        const int id = m->potions().getRandomPotionId();
        if (id >= 0) m->potions().getAMagic(id, 100);
    };
    switch (getIndex()) {
        case 0: coins(); break;
        // This sector pays all five prizes at once; a pool with nothing to give just leaves its
        // share out.
        case 1:
            coins();
            talents();
            equipment();
            blessing();
            potion();
            break;
        case 2: talents(); break;
        case 3: equipment(); break;
        case 4: blessing(); break;
        case 5: potion(); break;
        default: break;
    }
    showButtons();
}

void startWheel::showButtons() {
    // The roll button returns even with no free spins left, since startCommonRoll answers that
    // press with a tip.
    roomUi::show(advRollButton.get(), !haveAdv && !withoutVideos());
    roomUi::show(rollButton.get(), true);
    if (RunContext* m = mg.get()) roomUi::show(m->nextButtonNode.get(), true);
}

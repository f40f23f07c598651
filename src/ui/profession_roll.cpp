/*
 * Runs a five-picture reel that ends on a profession the hero may take or refuse.
 * initRandomProfession fills the reel, hides the answers and starts it; update then turns it by
 * elapsed time, redrawing a picture each time it leaves the left edge and re-enters on the right.
 * At the stop distance stopSlot shows the answers, and either one ends in closeThisNode. Picture 0
 * is the result throughout: the distance is chosen so that it stops in the middle, and giveReward
 * reads slotNow[0].
 */
#include "ui/profession_roll.h"

#include <cmath>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/profession_seeds.h"
#include "run/run_context.h"
#include "services/tools.h"
#include "ui/hero_tips.h"

namespace {

// The reel moves in steps of at most this many units, so pictures come round in the order they
// pass the edge whatever the frame rate.
constexpr float maxStep = 20;
// Five pictures 80 units apart fill one period of 400, so a picture that wraps keeps its spacing
// from the others.
constexpr float wrapLeft = -200, period = 400;

// Replaces earlier listeners, so binding again does not run an action twice. A missing node or
// Button is skipped.
void bindClick(engine::Node* n, std::function<void()> action) {
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(action));
}

}  // namespace

float randomProfession::turned(float t) {
    // 10 × t units per frame at 60 frames a second while speeding up, then 5 units per frame.
    if (t <= 0.5f) return 300.0f * t * t;
    // Continues from the 75 units reached at half a second (300 × 0.25), so the distance has no
    // jump where the formula changes.
    return 75.0f + 300.0f * (t - 0.5f);
}

// With rollTime 3 the reel has turned 75 + 300 × 2.5 = 825 units, which rounds up to three
// periods, 1200. It gets there after 0.5 + 1125 / 300 = 4.25 seconds.
float randomProfession::stopDistance() {
    // Picture 0 is in the middle each time the reel has turned a whole period.
    return period * std::ceil(turned(rollTime) / period);
}

// The five pictures and both buttons are required and their absence throws; the two labels may be
// missing. The buttons' x positions are saved here because stopSlot may move the yes button.
void randomProfession::awake() {
    engine::Node& n = node();
    for (size_t i = 0; i < 5; ++i) {
        slotObject[i] = n.find("panel/reel/slot" + std::to_string(i));
        if (!slotObject[i]) throw DataFault("prefab/randomProfession has no panel/reel/slot" + std::to_string(i));
    }
    if (engine::Node* l = n.find("panel/professionName")) professionName = l->getComponent<engine::Label>();
    if (engine::Node* l = n.find("panel/professionDes")) professionDes = l->getComponent<engine::Label>();
    yesButton = n.find("panel/yesButton");
    noButton = n.find("panel/noButton");
    if (!yesButton || !noButton) throw DataFault("prefab/randomProfession needs panel/yesButton and panel/noButton");
    if (const engine::RectData* r = yesButton->rectData()) yesX_ = r->anchoredPosition.x;
    if (const engine::RectData* r = noButton->rectData()) noX_ = r->anchoredPosition.x;
}

void randomProfession::initRandomProfession(RunContext& _mg, int _index) {
    mg = &_mg;
    index = _index;
    node().rect().anchoredPosition = {0, 0};
    // The first pictures only show the reel: every one of them comes round and is drawn again
    // from the hero's seed before the reel stops.
    for (int i = 0; i < 5; ++i) {
        slotNow[static_cast<size_t>(i)] = world().cosmetic().range(0, professionId::count);
        x_[static_cast<size_t>(i)] = rest[i];
        showPicture(i);
    }
    showLabels(slotNow[0]);
    engine::Weak<randomProfession> self(this);
    bindClick(yesButton.get(), [self] {
        if (randomProfession* r = self.get(); r && !r->node().destroyPending()) {
            Tools::current().playAudio("click");
            r->getProfession();
        }
    });
    bindClick(noButton.get(), [self] {
        if (randomProfession* r = self.get(); r && !r->node().destroyPending()) {
            Tools::current().playAudio("click");
            r->closeThisNode();
        }
    });
    // No answer can be clicked until stopSlot shows the buttons, by which time picture 0 holds its
    // final draw.
    yesButton->setActive(false);
    noButton->setActive(false);
    startSlot();
}

void randomProfession::startSlot() {
    rollTimeNow = 0;
    travelled_ = 0;
    rollState = rollStateAll = true;
}

void randomProfession::update() {
    if (!rollStateAll) return;
    RunContext* m = mg.get();
    if (!m) return;
    const float dt = world().time.deltaTime;
    // A frame without elapsed time would divide by zero in moveSpeed.
    if (dt <= 0) return;
    const float before = turned(rollTimeNow);
    rollTimeNow += dt;
    const float stop = stopDistance();
    // Capped at the stop, so a long last frame cannot carry picture 0 past the middle or cause
    // additional draws.
    const float target = std::min(turned(rollTimeNow), stop);
    float left = target - before;
    moveSpeed = left / dt;
    solider* hero = m->heroAt(static_cast<size_t>(index));
    const int current = hero ? hero->profession : professionId::none;
    while (left > 0) {
        // Pictures wrap 80 units apart, so a step of 20 lets at most one wrap. A 50-unit frame
        // runs as 20, 20 and 10, and the seeded draws come in the same order as with short frames.
        // Over the full 1200 units each picture is drawn three times.
        const float step = std::min(left, maxStep);
        left -= step;
        travelled_ += step;
        for (int i = 0; i < 5; ++i) {
            float& x = x_[static_cast<size_t>(i)];
            x -= step;
            if (x < wrapLeft) {
                x += period;
                slotNow[static_cast<size_t>(i)] = drawProfession(*m, index, current);
                showPicture(i);
                showLabels(slotNow[static_cast<size_t>((i + 2) % 5)]);
            }
        }
    }
    // Nodes are placed once after all steps; the steps themselves work on x_.
    for (int i = 0; i < 5; ++i)
        if (engine::Node* pic = slotObject[static_cast<size_t>(i)].get())
            pic->rect().anchoredPosition = {x_[static_cast<size_t>(i)], 0};
    if (target >= stop) stopSlot();
}

void randomProfession::stopSlot() {
    rollState = rollStateAll = false;
    moveSpeed = 0;
    // While the guide runs the player can only accept. With the answers saved at -100 and 100, the
    // yes button then stands at 0.
    const bool guide = Tools::current().guideRunning();
    if (engine::Node* yes = yesButton.get()) {
        yes->setActive(true);
        // Alone while the guide keeps the refusal hidden, the answer stands in the middle.
        yes->rect().anchoredPosition.x = guide ? (yesX_ + noX_) / 2 : yesX_;
    }
    if (engine::Node* no = noButton.get()) no->setActive(!guide);
    showLabels(slotNow[0]);
    for (int i = 0; i < 5; ++i) {
        // After whole periods the pictures are already at their rest places apart from rounding,
        // which the short tween takes up.
        x_[static_cast<size_t>(i)] = rest[i];
        if (engine::Node* pic = slotObject[static_cast<size_t>(i)].get())
            world().tweens().moveAnchored(*pic, {rest[i], 0}, 0.1f);
    }
}

// Applies picture 0's profession, then opens the hero's detail panel so it shows the change; while
// the guide runs that panel is closed again at once. Without a run or a hero nothing changes.
void randomProfession::giveReward() {
    RunContext* m = mg.get();
    if (!m) return;
    solider* hero = m->heroAt(static_cast<size_t>(index));
    if (!hero) return;
    hero->changeProfession(slotNow[0], true);
    if (heroTipsPanels* panels = heroTipsOf(*m)) {
        panels->showSoliderTips(index);
        if (Tools::current().guideRunning()) panels->closeSoliderTips();
    }
}

// The reward comes first because closing destroys this panel and may move the guide on.
void randomProfession::getProfession() {
    giveReward();
    canClose = true;
    closeThisNode();
}

void randomProfession::closeThisNode() {
    // A second call stops here, so the guide step below is not started twice.
    if (node().destroyPending()) return;
    world().destroy(&node());
    Tools& t = Tools::current();
    if (!t.guideRunning()) return;
    // The pause button is brought back before the guide moves on; outside the guide this point is
    // not reached.
    if (RunContext* m = mg.get())
        if (engine::Node* canvas = m->battle().canvas.get())
            if (engine::Node* pause = canvas->find("pauseButton")) pause->setActive(true);
    t.goGuide(600);
}

// Draws slot i from x_ and slotNow, so both must be set first. Profession 7 uses the sprite
// "icon/professionIcon7".
void randomProfession::showPicture(int i) {
    engine::Node* pic = slotObject[static_cast<size_t>(i)].get();
    if (!pic) return;
    pic->rect().anchoredPosition = {x_[static_cast<size_t>(i)], 0};
    if (auto* img = pic->getComponent<engine::Image>())
        img->sprite = "icon/professionIcon" + std::to_string(slotNow[static_cast<size_t>(i)]);
}

void randomProfession::showLabels(int profession) {
    const Tools& t = Tools::current();
    const std::string p = std::to_string(profession);
    if (engine::Label* l = professionName.get()) l->text = t.getLocalString("professionName" + p);
    if (engine::Label* l = professionDes.get()) l->text = t.getLocalString("professionDes" + p);
}

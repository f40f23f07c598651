/*
 * Drives a figure that strolls about and now and then says a line in a bubble. update switches
 * between standing (state 0), where a random wait runs down, and walking (state 1) towards
 * _goalPos, and walkTo can send the figure off from outside. Talking figures under the same node
 * are laid out together, so each one reads its neighbours' bubbles as well as its own. The
 * randomness comes from the cosmetic generator.
 */
#include "battle/main_player.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/player_obj.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "services/bubble_stack.h"
#include "services/tools.h"

void mainPlayer::awake() {
    engine::SpriteRig* rig = node().getComponent<engine::SpriteRig>();
    _spriteRig = rig;
    if (rig) {
        rig->speed = 2;
        rig->node().setLocalScale({2, 2, 0});
        // Kept as the size for later, because update rewrites the scale whenever the figure turns.
        scaleBase = rig->node().localScale().y;
    }
    drawWaitTime();
}

void mainPlayer::drawWaitTime() {
    // Between about 2 and 4 seconds, drawn in milliseconds.
    waitTime = static_cast<float>(world().cosmetic().range(2000, 4000)) / 1000;
}

void mainPlayer::walkTo(engine::Vec3 goal) {
    _goalPos = goal;
    state = 1;
    if (engine::SpriteRig* rig = _spriteRig.get()) playUnitAnimation(*rig, "run");
}

void mainPlayer::update() {
    engine::World& w = world();
    const float dt = w.time.deltaTime;
    engine::SpriteRig* rig = _spriteRig.get();
    engine::Node& self = node();
    if (state == 1) {
        const engine::Vec3 pos = self.position();
        const float dx = _goalPos.x - pos.x, dy = _goalPos.y - pos.y;
        // The distance is compared squared, so arrival means within about 0.32 units. It also
        // keeps len above zero for the division below.
        if (dx * dx + dy * dy < 0.1f) {
            if (rig) playUnitAnimation(*rig, "idle");
            state = 0;
            drawWaitTime();
        } else {
            const engine::Vec3 diff = _goalPos - pos;
            const float len = diff.length();
            const engine::Vec3 dir{diff.x / len, diff.y / len, diff.z / len};
            self.setPosition(pos + dir * speed * dt);
            if (rig) {
                // Unmirrored, the figure faces left; a negative x scale turns it to the right.
                // With no sideways movement it keeps its last direction.
                if (dir.x > 0)
                    rig->node().setLocalScale({-scaleBase, scaleBase, 1});
                else if (dir.x < 0)
                    rig->node().setLocalScale({scaleBase, scaleBase, 1});
            }
        }
    } else if (state == 0) {
        idleCount += dt;
        // A figure with a bubble up does not set off, but idleCount goes on growing, so it may
        // leave as soon as the bubble is gone.
        if (idleCount >= waitTime && !bubble_) {
            idleCount = 0;
            // The goal lies between -4.5 and 4.5 at the present height, so a stroll is purely
            // sideways.
            const int x = w.cosmetic().range(-450, 450);
            _goalPos = {static_cast<float>(x) / 100, self.position().y, 0};
            state = 1;
            if (rig) playUnitAnimation(*rig, "run");
            const int talk = w.cosmetic().range(0, 100);
            if (talk < 30 && Tools::tools)
                if (bubbleParent) {
                    const int line = w.cosmetic().range(1, 4);
                    sayLine(line);
                }
        }
    }
    if (bubble_) placeBubbles();
}

void mainPlayer::sayLine(int line) {
    engine::Node* parent = bubbleParent.get();
    if (!parent || !Tools::tools) return;
    const std::string text = Tools::tools->getLocalString("heroLines" + std::to_string(line) + std::to_string(id));
    bubble_ = &Tools::tools->showBubble(text, *parent, 3, false);
    placeBubbles();
}

// A bubble rides over its figure's head (its position + (0, 1.5)). The walkers beside this one
// that talk into the same parent are placed together with it, in the order their bubbles were
// shown, so that no bubble covers another's text or leaves the screen. Every talking walker does
// this after its own step: the last one of the frame places them all where the figures now stand.
void mainPlayer::placeBubbles() {
    engine::World& w = world();
    engine::Node* parent = bubbleParent.get();
    if (!parent) return;
    std::vector<mainPlayer*> talking;
    if (engine::Node* group = node().parent()) {
        for (const auto& figure : group->children())
            if (auto* other = figure->getComponent<mainPlayer>())
                if (other->bubbleParent.get() == parent && other->bubble_) talking.push_back(other);
    } else if (bubble_) {
        // Without a parent node there are no neighbours to look at, so the figure places its own
        // bubble alone.
        talking.push_back(this);
    }
    // Sibling order stands for the order of showing, and sorting by it gives every caller the same
    // layout whichever figure runs this.
    std::sort(talking.begin(), talking.end(), [](const mainPlayer* a, const mainPlayer* b) {
        return a->bubble_->siblingIndex() < b->bubble_->siblingIndex();
    });
    std::vector<BubblePlace> places;
    places.reserve(talking.size());
    for (const mainPlayer* m : talking)
        places.push_back({w.worldToScreen(m->node().position() + engine::Vec3{0, 1.5f, 0}), bubbleBox(*m->bubble_)});
    const std::vector<engine::Vec2> at = stackBubbles(places, {w.screenWidth, w.screenHeight});
    // The results are matched to the figures by index, so places has to be filled in the order of
    // talking.
    for (size_t i = 0; i < talking.size(); ++i) talking[i]->bubble_->setPosition({at[i].x, at[i].y, 0});
}

/*
 * Looks through the service canvas for the first active tutorial step and reports its id with the
 * node to press.
 */
#include "app/autoplay_guide.h"

#include "app/pointer_bot.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/guide.h"

namespace {

const engine::Node* pressable(engine::World& world, const engine::Node* n) { return PointerBot::pressable(world, n); }

}  // namespace

GuideOnScreen guideOnScreen(engine::World& world) {
    GuideOnScreen g;
    engine::Node* canvas = world.find("tools/toolsCanvas");
    if (!canvas) return g;
    for (auto& child : canvas->children()) {
        if (!child->activeInHierarchy() || child->destroyPending()) continue;
        auto* view = child->getComponent<guideStepView>();
        if (!view) continue;
        g.shown = true;
        g.step = view->step;
        // The continue button when the step has one, else the click-through over the element.
        g.press = pressable(world, child->find("talk/button"));
        // When neither node can be pressed, press stays null while shown is true, which tells the
        // caller to wait and not that no guide is open.
        if (!g.press) g.press = pressable(world, child->find("guideButton"));
        return g;
    }
    return g;
}

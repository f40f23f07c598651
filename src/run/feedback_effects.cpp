// Feedback effects of a run: coins and talent points flying to their counters, and an icon flashed
// over a unit.
#include <algorithm>
#include <string>

#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/tools.h"

// callBack runs once per icon, not once per call: num 25 shows ten icons and calls it ten times.
// When num is zero or less, or there is no canvas, it is not called at all.
void mainGame::getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos) {
    engine::Node* parent = battle().canvas.get();
    if (num <= 0 || !parent) return;
    Tools& t = tools();
    engine::World& w = world();
    auto tpl = t.loadTemplate(type == 0 ? "otherGfx/coin" : "otherGfx/talent");
    const engine::Node* target = (type == 0 ? runScreen.coinImage : runScreen.talentImage).get();
    const int count = std::min(num, 10);
    for (int i = 0; i < count; ++i) {
        engine::Node& icon = w.templates().instantiate(*tpl, *parent);
        if (startPos) {
            // The scatter of up to 50 either way is drawn from the world's cosmetic generator, not
            // from battle().randomBase, so the number of icons does not shift the battle's rolls.
            const engine::Vec3 at = startPos->position();
            const int dx = w.cosmetic().range(-50, 50);
            const int dy = w.cosmetic().range(-50, 50);
            icon.setPosition({at.x + static_cast<float>(dx), at.y + static_cast<float>(dy), 0});
        } else {
            const int x = w.cosmetic().range(200, static_cast<int>(w.screenHeight / 2));
            const int y = w.cosmetic().range(static_cast<int>(-w.screenWidth / 2 + 100),
                                           static_cast<int>(-w.screenWidth / 2 + 200));
            icon.rect().anchoredPosition = {static_cast<float>(x), static_cast<float>(y)};
        }
        // Without a counter to fly to, the icon stays where it is but still waits 0.8 s, so
        // callBack runs all the same.
        if (target) w.tweens().move(icon, target->position(), 0.8f);
        engine::Node* n = &icon;
        // The wait belongs to the icon: a run torn down meanwhile takes the callback with it.
        w.after(n, 0.8f, [&w, n, callBack] {
            w.destroy(n);
            if (callBack) callBack();
        });
    }
}

void mainGame::doWinkEffect(const std::string& icon, engine::Node& target) {
    engine::Node* parent = battle().canvas.get();
    if (!parent) return;
    engine::World& w = world();
    Tools& t = tools();
    const engine::Vec3 unit = target.position();
    // Projected once: the effect does not follow a unit that moves afterwards.
    const engine::Vec2 at = w.worldToScreen(unit);
    engine::Node& effect = t.setAObject(*t.loadTemplate("otherGfx/winkEffect"), *parent, at.x, at.y);
    engine::Weak<engine::Image> image;
    if (engine::Node* n = effect.find("image"))
        if (auto* img = n->getComponent<engine::Image>()) {
            img->sprite = "icon/" + icon;
            image = img;
            // The icon rises to world height 1.5 above the unit's x, whatever the unit's own y.
            const engine::Vec2 top = w.worldToScreen({unit.x, 1.5f, 0});
            w.tweens().move(*n, {top.x, top.y, 0}, 1);
        }
    w.tweens().scale(effect, {2, 2, 2}, 1);
    engine::Node* e = &effect;
    // Fades over the second half of the one-second rise, so the icon is invisible just as the node
    // is destroyed. The image is held weakly in case it goes earlier.
    w.after(e, 0.5f, [&w, image] {
        if (engine::Image* img = image.get()) w.tweens().fade(*img, 0, 0.5f);
    });
    w.after(e, 1.0f, [&w, e] { w.destroy(e); });
}

// The prize wheel and the slot machine drawn offscreen by the SDL front end, opened from the
// road map as event rooms: the panels stand clear of the bag and the potion bar, so a stake can
// be dragged onto the wheel. THREEFOLD_WHEELS_PNG names a file prefix to write the pictures to
// (…-wheel.png, …-wheelStaked.png, …-slots.png, …-slotsPrize.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "data/codes.h"
#include "engine/ui.h"
#include "rooms/rooms_fixture.h"
#include "rooms/slots_room.h"
#include "rooms/wheel_room.h"

namespace {

void save(client::ClientWindow& window, const std::string& name) {
    window.render();
    if (const char* prefix = std::getenv("THREEFOLD_WHEELS_PNG")) EXPECT_TRUE(window.savePng(std::string(prefix) + "-" + name + ".png"));
}

bool overlaps(const engine::Node& a, const engine::Node& b) {
    const engine::ScreenRect r = engine::screenRect(a), s = engine::screenRect(b);
    return r.x < s.x + s.w && s.x < r.x + r.w && r.y < s.y + s.h && s.y < r.y + r.h;
}

TEST(WheelsRender, ThePanelsStandClearOfTheBagAndTheBar) {
    for (int marker : {-2, -1}) {
        SCOPED_TRACE(marker);
        RoomRun run;
        mainGame& mg = run.mg;
        mg.inventory().getAEquip(100, 0);
        mg.inventory().getAEquip(211, 1);
        mg.potions().getAMagic(mg.potions().potionPool.front(), 60);
        mg.eventPool.insert(mg.eventPool.begin(), marker);
        run.play(roomType::event);
        if (::testing::Test::HasFatalFailure()) return;
        run.f.advance(1);
        engine::Node* panel = mg.roomEventNode.get();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->name, marker == -2 ? "wheel" : "slots");
        engine::Node& canvas = *mg.battle().canvas;
        for (const char* part : {"bottomBack/equipBag", "potionBar"})
            if (engine::Node* n = canvas.find(part)) EXPECT_FALSE(overlaps(*panel->find(marker == -2 ? "wheel" : "reel1"), *n)) << part;

        client::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        client::ClientWindow window(run.f.world, renderAssetsOf(run.f.tools), o);
        if (marker == -2) {
            auto& w = *panel->getComponent<wheelRoom>();
            save(window, "wheel");
            w.getCost(w.costType == 1 ? 100 : w.costType == 2 ? mg.potions().potionPool.front() : mg.blessings().blessPool.front(), 0);
            run.f.frame();
            w.startWheel();
            run.f.advance(0.8f);
            save(window, "wheelSpinning");
            for (int i = 0; i < 600 && w.rolling; ++i) run.f.frame();
            save(window, "wheelStaked");
        } else {
            auto& s = *panel->getComponent<slotsRoom>();
            save(window, "slots");
            s.costNum = 0;
            s.startSlot();
            run.f.advance(2);
            save(window, "slotsSpinning");
            for (int i = 0; i < 600 && s.rollStateAll; ++i) run.f.frame();
            run.f.advance(0.3f);
            save(window, "slotsPrize");
        }
    }
}

}  // namespace

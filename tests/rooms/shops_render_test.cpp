// Both shops drawn offscreen by the SDL front end, entered from the road map after their battle:
// the shelf places land where the template puts them. THREEFOLD_SHOP_PNG names a file prefix to
// write the pictures to (…-autoChess.png, …-potionStore.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "data/codes.h"
#include "engine/ui.h"
#include "map/map_fixture.h"
#include "rooms/rooms_fixture.h"
#include "map/road_map.h"
#include "support/test_world.h"

namespace {

uint32_t pixelAt(const std::vector<uint32_t>& pixels, engine::Vec2 logical) {
    const size_t x = static_cast<size_t>(logical.x), y = static_cast<size_t>(720 - 1 - logical.y);
    return pixels[y * 1280 + x];
}

TEST(ShopRender, TheShelfPlacesAreDrawnWhereTheTemplatePutsThem) {
    for (int type : {roomType::equipmentShop, roomType::potionShop}) {
        SCOPED_TRACE(type);
        RoomRun run;
        mainGame& mg = run.mg;
        auto press = [&](engine::Node& n) { run.press(n); };
        run.play(type);
        if (::testing::Test::HasFatalFailure()) return;
        run.f.advance(1.5f);
        engine::Node* panel = mg.roomEventNode.get();
        ASSERT_NE(panel, nullptr);
        // A selected place shows its mark and the purchase button.
        press(*panel->find("shelf/place1"));
        run.f.advance(0.5f);

        client::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        client::ClientWindow window(run.f.world, renderAssetsOf(run.f.tools), o);
        window.render();
        const std::vector<uint32_t> pixels = window.readLogical();
        ASSERT_EQ(pixels.size(), 1280u * 720u);
        if (const char* prefix = std::getenv("THREEFOLD_SHOP_PNG"))
            EXPECT_TRUE(window.savePng(std::string(prefix) + "-" + panel->name + ".png"));

        // The place's slate near its top-left corner, clear of the icon and the labels.
        const engine::Vec2 place0 = TestWorld::centreOf(*panel->find("shelf/place0"));
        const engine::Vec2 corner = type == roomType::equipmentShop ? engine::Vec2{-38, 70} : engine::Vec2{-78, 92};
        EXPECT_EQ(pixelAt(pixels, place0 + corner), 0x3d3852ffu);
        // The selected place's tooltip leaves the purchase button uncovered, so it can be pressed.
        engine::Node* tips = run.f.world.find("mainGame/Canvas/blessTips");
        ASSERT_TRUE(tips && tips->activeSelf());
        EXPECT_FALSE(engine::screenRect(*tips).contains(TestWorld::centreOf(*panel->find("purchaseButton"))));
        if (type != roomType::potionShop) continue;

        // The refill's choice covers the screen: the next button cannot be reached under it.
        mg.potions().magicBag = {{3, 40}, {5, 100}, {6, 70}};
        press(*panel->find("shelf/refill"));
        press(*panel->find("purchaseButton"));
        engine::Node* choice = run.f.world.find("mainGame/Canvas/choosePotion");
        ASSERT_NE(choice, nullptr);
        run.f.frame();
        press(*choice->find("layout/potion2"));
        run.f.advance(0.5f);
        window.render();
        if (const char* prefix = std::getenv("THREEFOLD_SHOP_PNG"))
            EXPECT_TRUE(window.savePng(std::string(prefix) + "-choosePotion.png"));
        // The chosen potion's tooltip stands clear of the choice's confirm button.
        ASSERT_TRUE(tips->activeSelf());
        EXPECT_FALSE(engine::screenRect(*tips).contains(TestWorld::centreOf(*choice->find("purchaseButton"))));
        press(*mg.nextButtonNode);
        EXPECT_EQ(mg.roomEventNode.get(), panel);
        press(*choice->find("purchaseButton"));
        EXPECT_EQ(mg.potions().magicBag[2], (ItemPair{6, 100}));
    }
}

}  // namespace

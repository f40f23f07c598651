// The event room's question names its target: a living hero, never the raw placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "rooms/random_room.h"
#include "support/run_fixture.h"

TEST(EventRoom, TheQuestionNamesALivingTarget) {
    struct Case {
        std::vector<size_t> fallen;
        int target;  // −1: any living hero
    } cases[] = {{{}, -1}, {{0, 1}, 2}, {{1, 2}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        RunFixture f;
        f.advance(3);
        for (size_t i : c.fallen) f.hero(i).changeBlood(hpChange::loss, 100000, nullptr, damageType::other, {});
        f.advance(1);
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate("randomRoom"), *f.mg.roomNode);
        auto& room = *n.getComponent<randomRoom>();
        room.initRandomRoom(f.mg, 2);  // "At a small forest shrine, {target} hears a whisper: ..."
        ASSERT_GE(room.costTargetIndex, 0);
        if (c.target >= 0) EXPECT_EQ(room.costTargetIndex, c.target);
        EXPECT_FALSE(f.hero(static_cast<size_t>(room.costTargetIndex)).isDead());
        // The test heroes have no name in the table: the room calls the target "a hero" then.
        const std::string key = "heroName" + std::to_string(f.hero(static_cast<size_t>(room.costTargetIndex)).id);
        const std::string name = f.tools.getLocalString(f.tools.localConfig.contains(key) ? key : "eventSomeone");
        const std::string shown = n.find("sceneText")->getComponent<engine::Label>()->text;
        EXPECT_EQ(shown, Tools::changeString(f.tools.getLocalString("eventQuestion2"), {"{target}"}, {name}));
        EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
    }
}

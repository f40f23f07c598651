// The event room drawn offscreen over the run screen: a question with three answers, one with a
// target, a result, and an event none of whose answers can be taken. The pictures go to the build
// folder for a look.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/render_assets.h"
#include "client/client.h"
#include "rooms/random_room.h"
#include "support/drawn_run.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

namespace {

const std::string roomPath = "mainGame/Canvas/roomNode/randomRoom";

struct DrawnEvent : DrawnRun {
    explicit DrawnEvent(const std::string& language) : DrawnRun({1000, 1001, 1002}, language) {
        f.advance(3);  // the chapter's banner has gone
    }
    randomRoom& open(int id) {
        // A room's entry clears the room area; here the start wheel is still in it.
        for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate("randomRoom"), *f.mg.roomNode);
        auto& room = *n.getComponent<randomRoom>();
        room.initRandomRoom(f.mg, id);
        f.frame();
        return room;
    }
    // A button is drawn where its node is: its face differs from the panel just above it.
    void expectDrawn(const std::string& path) { expectDrawn(f.world.find(path), path); }
    void expectDrawn(engine::Node* n, const std::string& path) {
        ASSERT_NE(n, nullptr) << path;
        const engine::Vec2 c = TestWorld::centreOf(*n);
        const float half = n->rectSize().y / 2;
        EXPECT_NE(at(c + engine::Vec2{0, half - 4}), at(c + engine::Vec2{0, half + 4})) << path;
    }
    void click(const std::string& path) {
        f.world.input().click(TestWorld::centreOf(*f.world.find(path)));
        f.frame();
    }
};

}  // namespace

TEST(EventRoomDrawn, QuestionAnswersAndResult) {
    for (const char* language : {"en", "sch"}) {
        SCOPED_TRACE(language);
        DrawnEvent d(language);
        const std::string tag = language;
        d.f.mg.purse().coinNum = 20;
        d.open(3);  // three answers
        d.shoot("event_room_three_answers_" + tag + ".png");
        for (int j = 0; j < 3; ++j) d.expectDrawn(roomPath + "/choiceButton" + std::to_string(j));
        EXPECT_FALSE(d.f.mg.nextButtonNode->activeInHierarchy());

        randomRoom& target = d.open(2);  // a target hero, two answers
        ASSERT_GE(target.costTargetIndex, 0);
        d.shoot("event_room_target_" + tag + ".png");
        d.click(roomPath + "/choiceButton1");
        d.shoot("event_room_result_" + tag + ".png");
        EXPECT_TRUE(d.f.mg.nextButtonNode->activeInHierarchy());
    }
}

TEST(EventRoomDrawn, NoAnswerCanBeTakenAndTheNextButtonShows) {
    DrawnEvent d("en");
    d.f.mg.purse().coinNum = 3;
    d.f.mg.purse().talentNum = 0;
    d.open(3);  // 12 coins, 1 talent point, or nothing: the free answer keeps the room open
    EXPECT_FALSE(d.f.mg.nextButtonNode->activeInHierarchy());
    d.open(5);  // a bank dealing, or nothing
    d.click(roomPath + "/choiceButton0");  // no dealing: refused with its tip
    d.shoot("event_room_refused_en.png");
    // Both answers beyond reach.
    d.f.tools.eventConfig.insert(7601, eventMeta{7601, 0, {{1, 50}, {3, 9}}, {{1, 12}, {6, 1}}});
    for (const auto& [key, text] : {std::pair<std::string, std::string>{"eventQuestion7601", "A merchant shows two rare maps."},
                                    {"eventAnswer76010", "Buy the first ({0|0|0} coins)"},
                                    {"eventAnswer76011", "Buy the second ({0|1|0} talent points)"}})
        d.f.tools.localConfig.insert(key, localMeta{key, text, text, text, text});
    d.open(7601);
    d.f.advance(2);  // the refusal's tip has gone
    d.shoot("event_room_stuck_en.png");
    EXPECT_TRUE(d.f.mg.nextButtonNode->activeInHierarchy());
    d.expectDrawn(d.f.mg.nextButtonNode.get(), "the next button");
}

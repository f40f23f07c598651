// The bot answers every event it can: the first answer it can take, pressed through the interface.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "engine/node.h"
#include "engine/world.h"
#include "rooms/random_room.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

// A per-frame hook follows the event room on screen from opening to closing and files it as
// answered or missed; a room with no payable answer counts only as seen.
TEST(AutoplayEvents, AnswersEveryEventThatCanBeAnswered) {
    TempStore disk;
    std::ostringstream out;
    AutoplayOptions o = botOn(disk.dir / "bot.db", out);
    o.stopAfterRooms = 0;  // the whole run
    o.seed = 1;
    int seen = 0, answered = 0, missed = 0;
    engine::Weak<randomRoom> current;
    bool open = false, couldAnswer = false, wasAnswered = false;
    auto close = [&] {
        open = false;
        if (wasAnswered)
            ++answered;
        else if (couldAnswer)
            ++missed;
    };
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        engine::Node* n = w.find("mainGame/Canvas/roomNode/randomRoom");
        randomRoom* room = n && !n->destroyPending() ? n->getComponent<randomRoom>() : nullptr;
        // Closing comes before opening, so when one event room replaces another within a frame,
        // the old one is tallied before its flags are reset.
        if (open && current.get() != room) close();
        if (!open && room) {
            open = true;
            current = room;
            ++seen;
            // Sampled once, at opening: an answer that becomes payable later does not make the
            // room a missed one.
            couldAnswer = room->canPay(0) || room->canPay(1) || room->canPay(2);
            wasAnswered = false;
        }
        // Latched, because the room may be gone when close() reads it.
        if (room) wasAnswered = wasAnswered || room->answered();
        return true;
    };
    ASSERT_EQ(runAutoplay(o), 0) << out.str();
    // No further frame will tally a room still open when the run ends.
    if (open) close();
    EXPECT_GE(seen, 1);
    EXPECT_GE(answered, 1);
    EXPECT_EQ(missed, 0) << "event rooms left unanswered though an answer could be taken";
}

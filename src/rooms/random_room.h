#pragma once
#include <array>
#include <set>
#include <string>

#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}
struct eventMeta;

// An event room: a short story of an event-pool entry with up to three answers. An answer pays its
// cost first, then gives its reward; one answer is taken, and only then does the run's next button
// show (or at once when no answer can be taken at all, so the room can always be left).
class randomRoom : public roomPanel {
public:
    // "choiceButton<j>", each with its label "text" (choiceText).
    std::array<engine::Weak<engine::Node>, 3> choiceButton;
    std::array<engine::Weak<engine::Node>, 3> choiceText;
    engine::Weak<engine::Node> sceneText, resultText;
    int eventID = -1;
    // Team position (0..2) of the event's target hero; −1 when it has none.
    int costTargetIndex = -1;

    void awake() override;
    // Watches, while the question is open, whether any answer can still be taken.
    void update() override;
    bool wantsUpdate() const override { return true; }
    void initRandomRoom(RunContext& _mg, int _id);
    // The question, the target and the answers.
    void refreshShelf();
    // Takes answer `index`: its cost, then its reward, then the result. A refused cost changes
    // nothing and leaves the question open.
    void makeChoice(int index);
    // The answer's numbers filled in: inside braces, "source|row|percent" reads cost (0) or reward
    // (1) row `row`'s amount (×100 and without sign when percent is 1), "target" the target hero's
    // name; text outside braces is kept as it is.
    std::string changeDes(const std::string& text);
    // Whether answer `index` could be taken now: its cost can be paid, a target it needs is there,
    // and an equipment reward has a free bag place. Reads the run only.
    bool canPay(int index) const;
    bool answered() const { return haveChosen; }
    const char* typeName() const override { return "randomRoom"; }

private:
    bool haveChosen = false;
    // Faults of the event's data already logged in this room, so each shows once.
    std::set<std::string> logged;
    const eventMeta* event() const;
    // The localised text of a key, or the readable fallback key's when the table lacks it.
    std::string textOf(const std::string& key, const std::string& fallbackKey);
    std::string targetName();
    void logOnce(const std::string& what);
    // Why answer `index` cannot be taken before its cost is asked for: the tip key ("" for none)
    // and false; true when nothing stands in the way.
    bool precheck(int index, std::string& tip) const;
    bool payCost(int index);
    void giveReward(int index);
    void showNextWhenStuck();
};

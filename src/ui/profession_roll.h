#pragma once
// The profession roll: a reel of five profession pictures turns for a few seconds and stops on
// the middle one, which the player takes or refuses. Each picture that comes round again is drawn
// from the rolling hero's own run seed, so a resumed room rolls what the unbroken run rolled.
#include <array>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
class Label;
}  // namespace engine
class RunContext;

class randomProfession : public engine::Component {
public:
    const char* typeName() const override { return "randomProfession"; }
    void awake() override;

    engine::Weak<RunContext> mg;
    int index = 0;  // team position of the hero
    // The reel's pictures: 0 in the middle, the others resting at x −80, 80, −160, 160.
    std::array<engine::Weak<engine::Node>, 5> slotObject;
    std::array<int, 5> slotNow{};
    engine::Weak<engine::Label> professionName, professionDes;
    float moveSpeed = 0;  // units per second
    bool rollState = false, rollStateAll = false;
    static constexpr float rollTime = 3;  // the reel turns at least this long
    float rollTimeNow = 0;
    engine::Weak<engine::Node> yesButton, noButton;
    bool canClose = false;  // the result has been applied

    void initRandomProfession(RunContext& _mg, int _index);
    void startSlot();
    // The per-frame step while the reel turns.
    void update() override;
    // Gives the hero picture 0's profession and refreshes its detail panel.
    void giveReward();
    // The yes button: giveReward, then closeThisNode.
    void getProfession();
    // The no button, and after yes: the panel goes (and the tutorial goes on).
    void closeThisNode();

    // Distance the reel has turned after `t` seconds: it speeds up for half a second, then runs
    // at 300 units a second.
    static float turned(float t);
    // Where the reel stops: the first time picture 0 comes back to the middle once the turning
    // time has reached rollTime.
    static float stopDistance();

private:
    static constexpr float rest[5] = {0, -80, 80, -160, 160};
    void showPicture(int i);
    void showLabels(int profession);
    void stopSlot();
    float travelled_ = 0;
    std::array<float, 5> x_{};
    float yesX_ = 0, noX_ = 0;  // the answers' places in the template
};

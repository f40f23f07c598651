#pragma once
// The bank room: of three dealings — a deposit, a loan and an insurance blessing — the player may
// conclude one per visit. Deposits and loans live on as the run's bank list (RunContext::
// bankBusinessList), counted down and settled at every room entry by the run, and shown on demand
// by the list panel behind the run screen's bank button.
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}

// What a dealing pays or costs at this run's talents (t5), difficulty (h3) and run modifiers (r7,
// r8, r9). Single precision and truncation as everywhere in the rules.
struct bankRates {
    float t5 = 0, h3 = 0, r7 = 0, r8 = 0, r9 = 0;
    static bankRates of(const RunContext& mg);

    // A deposit's term in rooms, and what it pays back.
    int depositRooms() const;
    int depositPayout(int amount) const;
    // A loan's repayment, due after 3 rooms, and the largest loan for the coins held.
    int loanRepayment(int amount) const;
    int loanCeiling(int coins) const;
    // The rates shown, in percent.
    float depositRate() const;
    float loanRate() const;
    // The interest the panel shows for an amount at a rate: truncated, and 1 when below 2.
    static int shownInterest(float ratePercent, int amount);
    // A percentage in its shortest form: 20, 17.5.
    static std::string percentText(float ratePercent);
};

// Concludes a deposit (type 0) or a loan (any other type) of `price` coins: the contract joins the
// run's bank list, the coins move, the bank button's badge counts it.
void bankBusiness(RunContext& mg, int type, int price);

class BANK : public roomPanel {
public:
    // Deposit, loan, insurance; each has a child label "text" and an "icon".
    std::array<engine::Weak<engine::Node>, 3> businessButton;
    engine::Weak<engine::Node> confirmButton, backButton;
    // While the description is shown no other dealing can be opened.
    engine::Weak<engine::Node> sceneText, goldText, interestText, goldSlider, insureImage;
    int insureType = -1;  // the blessing offered as insurance; −1: none left to offer
    int businessNum = 0;  // the chosen amount
    int trigger = -1;     // the dealing shown: 0, 1 or 2

    static constexpr int insurancePrice = 10;

    void awake() override;
    void initBANK(RunContext& _mg, bool iC);
    // Opens dealing `index`.
    void refreshShelf(int index);
    // Reads the amount from the slider (also run when the slider moves).
    void refreshSlider();
    // The insurance on offer: drawn with randomBase from insureList among the ids the bag does not
    // hold (9001 and 9002 may be held again); −1 when every id is held.
    static int drawInsurance(RunContext& mg);

    // choosing → (moving) → open → (moving back) → choosing, or open → concluded.
    enum class Phase { choosing, moving, open, concluded };
    Phase phase() const { return phase_; }
    const char* typeName() const override { return "BANK"; }

private:
    Phase phase_ = Phase::choosing;
    std::array<engine::Vec2, 3> homePos_{};
    void bindButtons();
    void openDealing();
    void back();
    void confirm();
    void showControls(bool on);
    void showDealingButtons();
    void showSlider();
};

// The list panel of open contracts, on the run screen's canvas beside the bank button it answers.
class bankBusinessTips : public engine::Component {
public:
    engine::Weak<RunContext> mg;
    static constexpr float entryHeight = 110;

    void awake() override;
    void showBankBusinessTips();
    void closeBankBusinessTips();
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "bankBusinessTips"; }
};

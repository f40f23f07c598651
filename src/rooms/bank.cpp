/*
 * Runs the bank room and the panel that lists the run's contracts. BANK goes from choosing through
 * moving to open, and then either back to choosing or on to concluded; refreshShelf, back and
 * confirm each act only in the phase they belong to. refreshShelf picks a dealing, openDealing
 * fills its controls, refreshSlider keeps the amount in businessNum, and confirm books it through
 * bankBusiness or buys the insurance. Contracts sit in the run's bankBusinessList as kind, amount
 * due and rooms left, and bankBusinessTips reads the same three numbers. bankRates supplies both
 * the rates shown and the amounts booked.
 */
#include "rooms/bank.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

// Life insurance and debt relief are used up when they pay, so the bank may sell them again.
bool repeatableInsurance(int id) { return id == 9001 || id == 9002; }

// Used for the slide and for the timer beside it, so that the next step comes when the button has
// arrived.
constexpr float slideSeconds = 0.2f;
// The term of a loan is fixed, while depositRooms can shorten that of a deposit.
constexpr int loanRooms = 3;

// Accepts null, so the result of a find can be passed in directly and a missing node and a missing
// button fail the same check.
engine::Button* buttonOf(engine::Node* n) { return n ? n->getComponent<engine::Button>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- rates

bankRates bankRates::of(const RunContext& mg) {
    // A snapshot of the modifiers: t5 raises the deposit rate, r9 lowers the loan rate, and h3
    // works against the player in both. r7 shortens the deposit term and r8 raises the loan
    // ceiling. Callers take a new one for each use rather than keep it.
    bankRates r;
    r.t5 = mg.getAllTalentSkillData(talentType::depositInterest);
    r.h3 = mg.getHardData(3);
    r.r7 = mg.battle().curEffectValue(7);
    r.r8 = mg.battle().curEffectValue(8);
    r.r9 = mg.battle().curEffectValue(9);
    return r;
}

// An r7 of 1 gives 2 rooms; from 3 upwards the result is 0 or less, which the contract list shows
// as due.
int bankRates::depositRooms() const { return 3 - static_cast<int>(r7); }

// The result includes the deposit itself and is cut to whole coins: with no modifiers 50 coins pay
// back 60, and 9 give 10.8, so 10. It is at least 1 even if h3 outweighs the rest.
int bankRates::depositPayout(int amount) const {
    const float factor = 1.2f + t5 - h3;
    return std::max(1, static_cast<int>(factor * static_cast<float>(amount)));
}

// The modifiers have the opposite signs to those of a deposit: with h3 at 0.25 and r9 at 0, a loan
// of 50 gives 72.5 and is repaid with 72.
int bankRates::loanRepayment(int amount) const {
    const float factor = 1.2f - r9 + h3;
    return std::max(1, static_cast<int>(factor * static_cast<float>(amount)));
}

// With r8 at 0 the most that can be borrowed equals the coins held; with r8 at 0.5, holding 30
// allows 45.
int bankRates::loanCeiling(int coins) const { return static_cast<int>((1.0f + r8) * static_cast<float>(coins)); }

// The factor of depositPayout less 1, as a percentage, so a change to one formula must be made in
// the other too. loanRate and loanRepayment are tied in the same way.
float bankRates::depositRate() const { return t5 * 100.0f + 20.0f - h3 * 100.0f; }

float bankRates::loanRate() const { return 20.0f - r9 * 100.0f + h3 * 100.0f; }

// For display only; the booked amount comes from depositPayout or loanRepayment. At 20 percent, 12
// coins give 2.4 and show 2, while 4 coins give 0.8, cut to 0, and show 1.
int bankRates::shownInterest(float ratePercent, int amount) {
    const int interest = static_cast<int>(ratePercent / 100.0f * static_cast<float>(amount));
    return interest < 2 ? 1 : interest;
}

// to_chars writes the shortest text that reads back as the same float, so 20 appears as 20 and
// 12.5 as 12.5, without trailing zeros. 32 characters are enough for that form.
std::string bankRates::percentText(float ratePercent) {
    char buf[32];
    const auto out = std::to_chars(buf, buf + sizeof buf, ratePercent);
    return std::string(buf, out.ptr);
}

// Type 0 is a deposit and anything else a loan. The amount due is fixed now, at the rates of this
// moment: with no modifiers a deposit of 50 stores 0, 60, 3 and takes 50 coins, and a loan of 50
// stores 1, 60, 3 and gives 50. The price is not checked here, so the caller must keep it in
// range, as BANK does with its slider.
void bankBusiness(RunContext& mg, int type, int price) {
    const bankRates r = bankRates::of(mg);
    if (type != 0) {
        mg.bankBusinessList.push_back({1, r.loanRepayment(price), loanRooms});
        mg.purse().changeCoin(coinChange::gain, price);
    } else {
        mg.bankBusinessList.push_back({0, r.depositPayout(price), r.depositRooms()});
        mg.purse().changeCoin(coinChange::take, price);
    }
    mg.renewBankBadge();
}

// ---------------------------------------------------------------- the room

void BANK::awake() {
    // The home positions must be read before any button slides: back returns the buttons to them,
    // and refreshShelf takes its target column from the first.
    for (size_t i = 0; i < 3; ++i) {
        engine::Node* b = node().find("businessButton" + std::to_string(i));
        if (!buttonOf(b)) throw DataFault("prefab/BANK needs a button businessButton" + std::to_string(i));
        businessButton[i] = b;
        homePos_[i] = b->rect().anchoredPosition;
    }
    confirmButton = node().find("confirmButton");
    backButton = node().find("backButton");
    sceneText = node().find("sceneText");
    goldText = node().find("goldText");
    interestText = node().find("interestText");
    goldSlider = node().find("goldSlider");
    insureImage = node().find("insureImage");
    // Everything is checked once here, because later methods use these nodes, buttons and the
    // slider without testing them again.
    if (!buttonOf(confirmButton.get()) || !buttonOf(backButton.get()) || !roomUi::label(sceneText.get()) ||
        !roomUi::label(goldText.get()) || !roomUi::label(interestText.get()) || !insureImage.get() ||
        !goldSlider.get() || !goldSlider.get()->getComponent<engine::Slider>())
        throw DataFault("prefab/BANK needs confirmButton, backButton, sceneText, goldText, interestText, "
                        "goldSlider (a slider) and insureImage");
}

// Returns -1 when nothing can be sold, and then takes no random number. If the list were 9001 and
// 9003 and the bag held both, only 9001 would be eligible, since it may be bought again.
int BANK::drawInsurance(RunContext& mg) {
    const std::vector<int>& bag = mg.blessings().blessBag;
    std::vector<int> eligible;
    for (int id : Tools::current().constConfig[0].insureList)
        if (repeatableInsurance(id) || std::find(bag.begin(), bag.end(), id) == bag.end()) eligible.push_back(id);
    // Redrawing until an id the bag lacks comes up would never end once the bag holds them all:
    // one draw among those it lacks gives each of them the same chance.
    if (eligible.empty()) return -1;
    const int k = mg.battle().randomBase.Next(0, static_cast<int>(eligible.size()));
    return eligible[static_cast<size_t>(k)];
}

void BANK::initBANK(RunContext& _mg, bool /*iC*/) {
    openPanel(_mg, "BANKTitle");
    phase_ = Phase::choosing;
    trigger = -1;
    Tools& t = Tools::current();
    insureType = drawInsurance(_mg);
    roomUi::setText(businessButton[0].get(), "text", t.getLocalString("bankBusinessName0"));
    roomUi::setText(businessButton[1].get(), "text", t.getLocalString("bankBusinessName1"));
    // With -1 there is no insurance to look up, so text and icons are left alone;
    // showDealingButtons hides the button.
    if (insureType != -1) {
        roomUi::setText(businessButton[2].get(), "text", t.getLocalString("blessName" + std::to_string(insureType)));
        const std::string icon = "icon/" + t.blessConfig[insureType].icon;
        if (engine::Node* n = businessButton[2].get()->find("icon"))
            if (auto* img = n->getComponent<engine::Image>()) img->sprite = icon;
        if (auto* img = insureImage.get()->getComponent<engine::Image>()) img->sprite = icon;
    }
    roomUi::setText(backButton.get(), "text", t.getLocalString("bankReturn"));
    showControls(false);
    showDealingButtons();
    bindButtons();
}

void BANK::bindButtons() {
    engine::Weak<BANK> self(this);
    for (int i = 0; i < 3; ++i)
        roomUi::bind(businessButton[static_cast<size_t>(i)].get(), [self, i] {
            BANK* bank = self.get();
            if (!bank || !bank->mg || bank->node().destroyPending()) return;
            Tools& t = Tools::current();
            t.playAudio("click");
            // A deposit or a loan needs coins to measure it by; the insurance is refused at payment.
            if (i != 2 && bank->mg->purse().coinNum <= 0) {
                t.showTips(t.getLocalString("noBANK"));
                return;
            }
            bank->refreshShelf(i);
        });
    roomUi::bind(backButton.get(), [self] {
        if (BANK* bank = self.get()) bank->back();
    });
    roomUi::bind(confirmButton.get(), [self] {
        if (BANK* bank = self.get()) bank->confirm();
    });
    auto* slider = goldSlider.get()->getComponent<engine::Slider>();
    // The listeners are cleared first, so binding again does not make one move of the slider run
    // refreshSlider twice.
    slider->onValueChanged.removeAllListeners();
    slider->onValueChanged.addListener([self](float) {
        if (BANK* bank = self.get()) bank->refreshSlider();
    });
}

void BANK::refreshShelf(int index) {
    // One dealing at a time: none opens while another is shown or on its way.
    if (phase_ != Phase::choosing || index < 0 || index > 2 || (index == 2 && insureType == -1)) return;
    if (engine::Node* shown = sceneText.get(); shown && shown->activeSelf()) return;
    trigger = index;
    // Set before the slide starts, so a second click during it is refused by the phase check
    // above.
    phase_ = Phase::moving;
    for (int i = 0; i < 3; ++i)
        if (i != index) roomUi::show(businessButton[static_cast<size_t>(i)].get(), false);
    // The deposit button already stands in the column the others slide to, so its dealing opens at
    // once.
    if (index == 0) {
        openDealing();
        return;
    }
    engine::Node& chosen = *businessButton[static_cast<size_t>(index)].get();
    // Only x changes: the button moves to the first button's column and keeps its own height.
    world().tweens().moveAnchored(chosen, {homePos_[0].x, homePos_[static_cast<size_t>(index)].y}, slideSeconds);
    world().after(this, slideSeconds, [this] { openDealing(); });
}

void BANK::openDealing() {
    if (!mg) return;
    Tools& t = Tools::current();
    const bankRates r = bankRates::of(*mg);
    const int coins = mg->purse().coinNum;
    roomUi::show(sceneText.get(), true);
    roomUi::show(backButton.get(), true);
    roomUi::show(confirmButton.get(), true);
    // The insurance has a fixed price and no amount to choose, so it leaves before the slider is
    // set up.
    if (trigger == 2) {
        roomUi::setText(sceneText.get(), "", t.getLocalString("blessDes" + std::to_string(insureType)));
        roomUi::show(insureImage.get(), true);
        roomUi::setText(confirmButton.get(), "text", t.getLocalString("buy"));
        roomUi::setText(goldText.get(), "", std::to_string(insurancePrice));
        roomUi::show(goldText.get(), true);
        phase_ = Phase::open;
        return;
    }
    auto* slider = goldSlider.get()->getComponent<engine::Slider>();
    slider->wholeNumbers = true;
    // Half the coins held at least; never less than one coin, which a deposit would pay back
    // with a coin of interest for nothing.
    slider->minValue = static_cast<float>(std::max(1, static_cast<int>(static_cast<float>(coins) * 0.5f)));
    // With 25 coins a deposit runs from 12 to 25, and with 1 coin both ends are 1. The maximum of
    // a loan is raised to the minimum if the ceiling falls below it, so the range is never
    // reversed.
    if (trigger == 0) {
        roomUi::setText(sceneText.get(), "",
                        t.getLocalString("bankBusinessLongDes0", {"{0}", "{1}"},
                                         {std::to_string(r.depositRooms()), bankRates::percentText(r.depositRate())}));
        slider->maxValue = static_cast<float>(coins);
    } else {
        roomUi::setText(sceneText.get(), "",
                        t.getLocalString("bankBusinessLongDes1", {"{1}"}, {bankRates::percentText(r.loanRate())}));
        slider->maxValue = static_cast<float>(std::max(r.loanCeiling(coins), static_cast<int>(slider->minValue)));
    }
    // Set without notifying, so the listener does not run before the phase is open; the call to
    // refreshSlider at the end fills the texts instead.
    slider->setValueWithoutNotify(slider->minValue);
    roomUi::setText(confirmButton.get(), "text", t.getLocalString("bankBusinessName" + std::to_string(trigger)));
    roomUi::show(goldSlider.get(), true);
    roomUi::show(goldText.get(), true);
    roomUi::show(interestText.get(), true);
    phase_ = Phase::open;
    refreshSlider();
}

void BANK::refreshSlider() {
    // Only deposits (0) and loans (1) have an amount; -1 means no dealing is chosen, and 2 is the
    // insurance.
    if (!mg || trigger < 0 || trigger > 1) return;
    auto* slider = goldSlider.get()->getComponent<engine::Slider>();
    // This is the amount that confirm books. The slider works in whole numbers, so the cast loses
    // nothing.
    businessNum = static_cast<int>(slider->value());
    const bankRates r = bankRates::of(*mg);
    const float rate = trigger == 0 ? r.depositRate() : r.loanRate();
    roomUi::setText(goldText.get(), "", std::to_string(businessNum));
    roomUi::setText(interestText.get(), "",
                    Tools::current().getLocalString("interestAll") + ":" + std::to_string(bankRates::shownInterest(rate, businessNum)));
    showSlider();
}

void BANK::showSlider() {
    engine::Node* s = goldSlider.get();
    const auto* slider = s->getComponent<engine::Slider>();
    // Runs from 0 to 1 across the range: at 0.25 on a slider 200 wide the fill is a quarter and
    // the handle stands at 50.
    const float v = slider->normalizedValue();
    if (engine::Node* fill = s->find("fill"))
        if (auto* img = fill->getComponent<engine::Image>()) img->fillAmount = v;
    if (engine::Node* handle = s->find("handle")) handle->rect().anchoredPosition.x = v * s->rectSize().x;
}

void BANK::back() {
    if (phase_ != Phase::open || node().destroyPending()) return;
    Tools::current().playAudio("click");
    phase_ = Phase::moving;
    showControls(false);
    // The deposit button never moved, so choosing can resume at once. For the others the phase
    // stays moving until the button is home, which keeps a new choice from starting a second slide
    // against this one.
    if (trigger == 0) {
        showDealingButtons();
        phase_ = Phase::choosing;
        return;
    }
    engine::Node& moved = *businessButton[static_cast<size_t>(trigger)].get();
    world().tweens().moveAnchored(moved, homePos_[static_cast<size_t>(trigger)], slideSeconds);
    world().after(this, slideSeconds, [this] {
        showDealingButtons();
        phase_ = Phase::choosing;
    });
}

void BANK::confirm() {
    if (phase_ != Phase::open || !mg || node().destroyPending()) return;
    Tools::current().playAudio("click");
    if (trigger == 2) {
        // A refused payment leaves the phase open, so the player can still go back or try again.
        if (mg->purse().changeCoin(coinChange::spend, insurancePrice) == 0) return;
        mg->blessings().getABless(insureType, true);
    } else {
        bankBusiness(*mg, trigger, businessNum);
    }
    // Neither refreshShelf, back nor confirm acts in this phase, so a visit allows one dealing
    // until initBANK starts over. The scene text and the amount stay visible as the result.
    phase_ = Phase::concluded;
    for (engine::Weak<engine::Node>* n : {&confirmButton, &goldSlider, &backButton, &interestText}) roomUi::show(n->get(), false);
}

void BANK::showControls(bool on) {
    for (engine::Weak<engine::Node>* n : {&sceneText, &goldText, &interestText, &goldSlider, &insureImage, &confirmButton, &backButton})
        roomUi::show(n->get(), on);
}

void BANK::showDealingButtons() {
    roomUi::show(businessButton[0].get(), true);
    roomUi::show(businessButton[1].get(), true);
    // With every insurance held there is none to sell.
    roomUi::show(businessButton[2].get(), insureType != -1);
}

// ---------------------------------------------------------------- the list panel

void bankBusinessTips::awake() {
    engine::Node* canvas = node().parent();
    RunContext* run = canvas ? canvas->getComponent<RunContext>() : nullptr;
    engine::Node* button = canvas ? canvas->find("bankButton") : nullptr;
    if (!run || !buttonOf(button) || !buttonOf(node().find("close")) || !node().find("tips/back") || !node().find("tips/layout"))
        throw DataFault("bankBusinessTips belongs on the run's canvas beside a bankButton, with close, tips/back and tips/layout");
    mg = run;
    engine::Weak<bankBusinessTips> self(this);
    roomUi::bind(button, [self] {
        if (bankBusinessTips* p = self.get()) p->showBankBusinessTips();
    });
    roomUi::bind(node().find("close"), [self] {
        if (bankBusinessTips* p = self.get()) p->closeBankBusinessTips();
    });
}

void bankBusinessTips::showBankBusinessTips() {
    RunContext* run = mg.get();
    if (!run) return;
    Tools& t = Tools::current();
    t.playAudio("click");
    engine::Node* layout = node().find("tips/layout");
    // Old entries go before the check for an empty list, so contracts settled since the last
    // opening are not left in the layout.
    for (auto& c : layout->children()) world().destroy(c.get());
    const auto& list = run->bankBusinessList;
    // The method returns before the panel is activated, so a closed panel stays closed and only
    // the message appears.
    if (list.empty()) {
        t.showTips(t.getLocalString("noBankBusiness"));
        return;
    }
    node().setActive(true);
    // Over whatever the run screen placed after it (the item bar, the hero panels' tips).
    node().setAsLastSibling();
    // The height grows by one entryHeight per contract, and background and layout get the same
    // size so that the entries stay within the frame.
    const engine::Vec2 size{300, entryHeight * static_cast<float>(list.size())};
    node().find("tips/back")->rect().sizeDelta = size;
    layout->rect().sizeDelta = size;
    for (const auto& c : list) {
        engine::Node& entry = world().templates().instantiate(*t.loadTemplate("bankBusiness"), *layout);
        // The kind selects the icon and both texts: a contract of 1, 60, 3 uses the entries ending
        // in 1, with 60 and 3 put into the description.
        const std::string kind = std::to_string(c[0]);
        if (engine::Node* icon = entry.find("icon"))
            if (auto* img = icon->getComponent<engine::Image>()) img->sprite = "icon/bankBusinessIcon" + kind;
        roomUi::setText(&entry, "title", t.getLocalString("bankBusinessName" + kind));
        // A contract at 0 rooms (or below, with a term cut past 3) settles at the next entry.
        roomUi::setText(&entry, "des",
                        c[2] <= 0 ? t.getLocalString("ben")
                                  : t.getLocalString("bankBusinessDes" + kind, {"{0}", "{1}"},
                                                     {std::to_string(c[1]), std::to_string(c[2])}));
    }
}

// The panel is only hidden; its entries stay until the next opening clears them and builds the
// list again.
void bankBusinessTips::closeBankBusinessTips() {
    Tools::current().playAudio("click");
    node().setActive(false);
}

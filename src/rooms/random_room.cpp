/*
 * Presents an event question with up to three answers, each pairing a cost with a reward from the
 * event config, and carries out the one chosen. refreshShelf draws the target hero, writes the
 * texts and binds the buttons; a click runs makeChoice, which calls precheck, payCost and
 * giveReward in that order. haveChosen is set only after the payment, so a refused answer leaves
 * the question open. Meanwhile update shows the next button once no answer can be paid. The texts,
 * costs and rewards share the target in costTargetIndex.
 */
#include "rooms/random_room.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "data/codes.h"
#include "data/config.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

// Cost kinds (cost[j][0]).
enum costKind {
    costNone = 0,
    costCoins = 1,
    costTargetHealth = 2,
    costTalent = 3,
    costEveryHealth = 4,
    costBankEntry = 5,
    costAllCoins = 6,
    costAllTalent = 7,
    costCurse = 8,
    costEveryProfession = 9,
    // precheck takes this as the highest known cost. A new kind after it must raise that bound and
    // get a case in payCost, or its answers are refused.
    costOneProfession = 10,
};

// Reward kinds (reward[j][0]).
enum rewardKind {
    // Kinds start at 1 because entry() reads a missing reward row as 0, which gives nothing.
    rewardCoins = 1,
    rewardShopEquip = 2,
    rewardPoolBlessings = 3,
    rewardPotions = 4,
    rewardEveryHeal = 5,
    rewardTalent = 6,
    rewardSingleHeal = 7,
    rewardQualityEquip = 8,
    rewardEquip = 9,
    rewardLoseCoins = 10,
    rewardLoseTalent = 11,
    rewardLiftCurse = 12,
    rewardFillPotions = 13,
    rewardEveryRandomProfession = 14,
    // Names one blessing by id and leaves blessPool alone, unlike rewardPoolBlessings, which takes
    // a number of them from the front of the pool.
    rewardBlessing = 15,
    rewardOneRandomProfession = 16,
    rewardTargetProfession = 17,
    rewardEveryRevive = 18,
    rewardOneProfession = 19,
};

// The hero slots to visit. heroAt may yield null for a slot, so its result is tested before use.
constexpr int kHeroes = 3;

// Reads column k of a data row; a missing row or one that is too short gives the fallback, so
// column 1 of the row {4} reads as 0.
int entry(const std::vector<int>* row, size_t k, int fallback = 0) {
    return row && row->size() > k ? (*row)[k] : fallback;
}

// Null for a negative index or one past the end. The pointer leads into the caller's table and
// owns nothing.
const std::vector<int>* rowOf(const std::vector<std::vector<int>>& rows, int index) {
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
}

// The rewards that need a place in the bag; precheck refuses them when there is none.
bool takesEquipment(int reward) {
    return reward == rewardShopEquip || reward == rewardQualityEquip || reward == rewardEquip;
}

engine::Label* labelOf(engine::Node* n) { return n ? n->getComponent<engine::Label>() : nullptr; }

}  // namespace

void randomRoom::awake() {
    // All three buttons are required even though an event may have fewer answers; refreshShelf
    // hides the spare ones.
    for (size_t j = 0; j < 3; ++j) {
        engine::Node* button = node().find("choiceButton" + std::to_string(j));
        engine::Node* text = button ? button->find("text") : nullptr;
        if (!button || !button->getComponent<engine::Button>() || !labelOf(text))
            throw DataFault("prefab/randomRoom needs choiceButton" + std::to_string(j) + " with a button and a label \"text\"");
        choiceButton[j] = button;
        choiceText[j] = text;
    }
    sceneText = node().find("sceneText");
    resultText = node().find("resultText");
    if (!labelOf(sceneText.get()) || !labelOf(resultText.get()))
        throw DataFault("prefab/randomRoom needs the labels sceneText and resultText");
}

void randomRoom::initRandomRoom(RunContext& _mg, int _id) {
    openPanel(_mg, "randomRoomTitle");
    // The question must be answered before the room can be left (unless none can be taken).
    roomUi::show(_mg.nextButtonNode.get(), false);
    roomUi::show(resultText.get(), false);
    roomUi::setText(resultText.get(), "", "");
    roomUi::show(sceneText.get(), true);
    // These three fields must be set before refreshShelf, which reads the event and, through
    // showNextWhenStuck, haveChosen.
    eventID = _id;
    haveChosen = false;
    // -1 means no target, and it stays so for an event whose chooseTargetType is 0.
    costTargetIndex = -1;
    refreshShelf();
}

// Null for an unknown id. payCost and giveReward use the result untested, relying on a precheck
// that has passed.
const eventMeta* randomRoom::event() const { return Tools::current().eventConfig.find(eventID); }

void randomRoom::logOnce(const std::string& what) {
    // insert reports true only for a new text, so repeated clicks on the same faulty answer log
    // one line.
    if (logged.insert(what).second) engine::logWarning("event " + std::to_string(eventID) + ": " + what);
}

std::string randomRoom::textOf(const std::string& key, const std::string& fallbackKey) {
    Tools& t = Tools::current();
    // A missing text is logged and replaced by the fallback, so the room stays usable with
    // incomplete texts.
    if (t.localConfig.contains(key)) return t.getLocalString(key);
    logOnce("no text \"" + key + "\"");
    return t.getLocalString(fallbackKey);
}

std::string randomRoom::targetName() {
    RunContext* m = mg.get();
    const solider* hero = m && costTargetIndex >= 0 ? m->heroAt(static_cast<size_t>(costTargetIndex)) : nullptr;
    if (hero) return textOf("heroName" + std::to_string(hero->id), "eventSomeone");
    logOnce("a text names the target, but the event has none");
    return Tools::current().getLocalString("eventSomeone");
}

void randomRoom::refreshShelf() {
    RunContext* m = mg.get();
    if (!m) return;
    const eventMeta* ev = event();
    if (!ev) logOnce("no such event in config/event.json");
    const std::string id = std::to_string(eventID);

    if (ev && ev->chooseTargetType != 0) {
        std::vector<int> living;
        if (ev->chooseTargetType == 1) {
            for (int i = 0; i < kHeroes; ++i)
                if (const solider* s = m->heroAt(static_cast<size_t>(i)); s && !s->isDead()) living.push_back(i);
            m->RandomSortList(living);
        } else {
            // Only 1 (a living hero) names a target; the answers that need one are refused.
            logOnce("chooseTargetType " + std::to_string(ev->chooseTargetType) + " names no target");
        }
        // The front of the reordered list is the target: with heroes 0 and 2 alive it is one of
        // those two. With nobody alive it is -1, and precheck refuses the answers that need a
        // target.
        costTargetIndex = living.empty() ? -1 : living.front();
    }
    // This has to follow the target draw, because the question may contain the target's name.
    roomUi::setText(sceneText.get(), "", changeDes(textOf("eventQuestion" + id, "eventQuestionMissing")));

    // The cost rows decide how many answers there are: two rows show two buttons, and an unknown
    // event shows none, in which case showNextWhenStuck opens the way out.
    const size_t answers = ev ? ev->cost.size() : 0;
    engine::Weak<randomRoom> self(this);
    for (size_t j = 0; j < 3; ++j) {
        engine::Node* button = choiceButton[j].get();
        if (j >= answers) {
            roomUi::show(button, false);
            continue;
        }
        roomUi::show(button, true);
        // The key joins event id and answer without a separator: event 12, answer 0 reads
        // "eventAnswer120".
        std::string text = changeDes(textOf("eventAnswer" + id + std::to_string(j), "eventAnswerMissing"));
        roomUi::setText(choiceText[j].get(), "", text);
        // j is captured by value and the room weakly, so a click that arrives when the room is
        // gone or going does nothing.
        roomUi::bind(button, [self, j] {
            randomRoom* room = self.get();
            if (!room || room->node().destroyPending()) return;
            Tools::current().playAudio("click");
            room->makeChoice(static_cast<int>(j));
        });
    }
    showNextWhenStuck();
}

// Fills in the brace pieces of a text. {target} becomes the hero's name; {0|1|0} becomes the
// amount in cost row 1, so a row {1, 30} writes 30; source 1 reads the reward rows instead. A
// piece without a bar just loses its braces, and a faulty one is logged and left out.
std::string randomRoom::changeDes(const std::string& text) {
    const eventMeta* ev = event();
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        if (close == std::string::npos) {
            // No brace pair left: the rest is plain text, "|" and all.
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string piece = text.substr(open + 1, close - open - 1);
        // Scanning goes on behind the closing brace, so inserted text is not searched for braces
        // itself.
        at = close + 1;
        if (piece == "target") {
            out += targetName();
            continue;
        }
        if (piece.find('|') == std::string::npos) {
            out += piece;
            continue;
        }
        // source|row|percent
        std::vector<std::string> fields;
        // Splits at each bar and keeps empty fields: "0||1" gives three fields with an empty
        // middle one, which the row test below refuses.
        for (size_t from = 0;;) {
            const size_t bar = piece.find('|', from);
            fields.push_back(piece.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        if (fields.size() != 3 || !ev) {
            logOnce("{" + piece + "} is not source|row|percent");
            continue;
        }
        const std::vector<std::vector<int>>* rows = fields[0] == "0" ? &ev->cost : fields[0] == "1" ? &ev->reward : nullptr;
        if (!rows) continue;  // any other source writes nothing
        char* end = nullptr;
        const long row = std::strtol(fields[1].c_str(), &end, 10);
        // strtol turns an empty field into 0 and stops quietly at a stray character, so both are
        // tested: "" and "1x" name no row.
        const std::vector<int>* r = fields[1].empty() || *end ? nullptr : rowOf(*rows, static_cast<int>(row));
        // Column 0 is the kind and column 1 the amount, so a row needs two columns to be quoted in
        // a text.
        if (!r || r->size() < 2) {
            logOnce("{" + piece + "} names no amount of the event");
            continue;
        }
        int value = (*r)[1];
        // The percent form drops the sign: 2 and -2 both write 200. With any other third field the
        // amount is written as stored, sign included.
        if (fields[2] == "1") value = std::abs(value * 100);
        out += std::to_string(value);
    }
    return out;
}

// Tells whether an answer may be attempted, without changing the run. On refusal `tip` holds a
// text key if the player can be told why and stays empty otherwise. A lack of coins or talent
// points is not tested here: payCost finds it when paying, and canPay tests it beforehand.
bool randomRoom::precheck(int index, std::string& tip) const {
    tip.clear();
    const RunContext* m = mg.get();
    const eventMeta* ev = event();
    if (!m || !ev) return false;
    const std::vector<int>* cost = rowOf(ev->cost, index);
    const std::vector<int>* reward = rowOf(ev->reward, index);
    if (!cost || cost->empty()) return false;
    const int c = (*cost)[0];
    // A missing reward row reads as kind 0, so such an answer can still be taken and gives
    // nothing.
    const int r = entry(reward, 0);
    // An answer aimed at the target needs one (the data may name a target the event lacks).
    if ((c == costTargetHealth || r == rewardTargetProfession) &&
        (costTargetIndex < 0 || !m->heroAt(static_cast<size_t>(costTargetIndex))))
        return false;
    if (c < costNone || c > costOneProfession) return false;  // unknown: always refused
    if (c == costBankEntry && m->bankBusinessList.empty()) {
        tip = "noBankBusiness";
        return false;
    }
    if (r == rewardQualityEquip) {
        // The fallback -1 makes a row without a quality fail instead of passing as quality 0.
        // Passing also ensures that giveReward finds a pool with at least one item to draw from.
        const int q = entry(reward, 1, -1);
        if (q < 0 || static_cast<size_t>(q) >= m->inventory().equipPool.size() ||
            m->inventory().equipPool[static_cast<size_t>(q)].empty())
            return false;
    }
    // An item that finds no bag place would be lost after its price was paid.
    if (takesEquipment(r) && m->inventory().checkEquipBagPosition() == 0) {
        tip = "eventBagFull";
        return false;
    }
    return true;
}

// Adds the prices in coins and talent points to precheck, again without changing anything.
bool randomRoom::canPay(int index) const {
    std::string tip;
    if (haveChosen || !precheck(index, tip)) return false;
    const RunContext* m = mg.get();
    // event() and the row can be used untested here because precheck has just found both.
    const std::vector<int>* cost = rowOf(event()->cost, index);
    const int amount = entry(cost, 1);
    switch ((*cost)[0]) {
        case costCoins:
            return amount == 0 || m->purse().coinNum >= amount;
        case costTalent:
            return m->purse().talentNum >= amount;
        default:
            // The other costs have no minimum: health losses and giving up all coins or talent
            // points can be paid whatever is left.
            return true;
    }
}

// Only ever shows the next button and never hides it, so a way out once opened stays open even if
// an answer becomes payable later.
void randomRoom::showNextWhenStuck() {
    RunContext* m = mg.get();
    if (!m || haveChosen) return;
    for (int j = 0; j < 3; ++j)
        if (canPay(j)) return;
    // No answer can be taken: the room can be left without one.
    roomUi::show(m->nextButtonNode.get(), true);
}

void randomRoom::update() {
    // Tested again at each update because canPay depends on the purse, the bank list and the bag,
    // which can change while the question is open.
    if (!haveChosen && mg) showNextWhenStuck();
}

// Needs a passed precheck for the same index: event, cost row and target are used without further
// tests. Returns false when the cost was not paid, and makeChoice then gives no reward.
bool randomRoom::payCost(int index) {
    RunContext& m = *mg;
    Tools& t = Tools::current();
    const std::vector<int>& cost = *rowOf(event()->cost, index);
    const int amount = entry(&cost, 1);
    auto& random = m.battle().randomBase;
    switch (cost[0]) {
        case costNone:
            return true;
        case costCoins:
            return m.purse().changeCoin(coinChange::spend, amount) == 1;
        case costTargetHealth:
            if (solider* s = m.heroAt(static_cast<size_t>(costTargetIndex)))
                s->changeBlood(hpChange::loss, amount, nullptr, damageType::other, {});
            return true;
        case costTalent:
            return m.purse().changeTalent(talentChange::spend, amount) == 1;
        case costEveryHealth:
            for (int i = 0; i < kHeroes; ++i)
                if (solider* s = m.heroAt(static_cast<size_t>(i)))
                    s->changeBlood(hpChange::loss, amount, nullptr, damageType::other, {});
            return true;
        case costBankEntry: {
            if (m.bankBusinessList.empty()) {
                t.showTips(t.getLocalString("noBankBusiness"));
                return false;
            }
            // The upper bound is exclusive: three contracts give a position from 0 to 2. The test
            // above keeps the range from being empty.
            const int at = random.Next(0, static_cast<int>(m.bankBusinessList.size()));
            m.bankBusinessList.erase(m.bankBusinessList.begin() + at);
            // The badge counts the contracts, so it is renewed after the entry is gone.
            m.renewBankBadge();
            return true;
        }
        case costAllCoins:
            // An empty purse skips the call and still counts as paid.
            if (m.purse().coinNum > 0) m.purse().changeCoin(coinChange::set, 0);
            return true;
        case costAllTalent:
            m.purse().changeTalent(talentChange::set, 0);
            return true;
        case costCurse:
            m.getARandomEvilEnergy(true);
            return true;
        case costEveryProfession:
            for (int i = 0; i < kHeroes; ++i)
                if (solider* s = m.heroAt(static_cast<size_t>(i))) s->changeProfession(professionId::none, false);
            return true;
        case costOneProfession: {
            // The draw covers all three slots; if the slot drawn has no hero, nobody loses a
            // profession and the cost still counts as paid.
            const int who = random.Next(0, kHeroes);
            if (solider* s = m.heroAt(static_cast<size_t>(who))) s->changeProfession(professionId::none, false);
            return true;
        }
        default:
            return false;
    }
}

// Runs after the payment and reports no failure, so whatever would make a reward impossible has to
// be caught in precheck. Missing columns read as 0, which makes 0 the level of an item whose row
// names none.
void randomRoom::giveReward(int index) {
    RunContext& m = *mg;
    const std::vector<int>* reward = rowOf(event()->reward, index);
    const int kind = entry(reward, 0);
    const int value = entry(reward, 1);
    const int level = entry(reward, 2);
    auto& random = m.battle().randomBase;
    // Skips empty slots but passes dead heroes on; a reward that treats them differently has to
    // test for it, as rewardEveryRevive does.
    auto eachHero = [&m](auto&& f) {
        for (int i = 0; i < kHeroes; ++i)
            if (solider* s = m.heroAt(static_cast<size_t>(i))) f(*s);
    };
    switch (kind) {
        case rewardCoins:
            m.purse().changeCoin(coinChange::gain, value);
            break;
        case rewardShopEquip:
            m.inventory().getALevelRandomEquip();
            break;
        case rewardPoolBlessings:
            for (int k = 0; k < value; ++k) {
                auto& pool = m.blessings().blessPool;
                if (pool.empty()) break;  // a short pool gives what it has
                // The id is copied and removed from the pool before getABless runs, so the next
                // turn finds a new front.
                const int id = pool.front();
                pool.erase(pool.begin());
                m.blessings().getABless(id, true);
            }
            break;
        case rewardPotions:
            for (int k = 0; k < value; ++k) {
                const int id = m.potions().getRandomPotionId();
                // A negative id means that no potion could be drawn, so the remaining turns are
                // dropped.
                if (id < 0) break;
                m.potions().getAMagic(id, 100);
            }
            break;
        case rewardEveryHeal:
            eachHero([value](solider& s) { s.changeBlood(hpChange::heal, value, nullptr, damageType::other, {}); });
            break;
        case rewardTalent:
            m.purse().changeTalent(talentChange::gain, value);
            break;
        case rewardSingleHeal:
            m.singleHeal(value);
            break;
        case rewardQualityEquip: {
            // `value` is the quality and picks the pool; precheck has already tested its range and
            // that the pool is not empty.
            const auto& pool = m.inventory().equipPool[static_cast<size_t>(value)];
            const int at = random.Next(0, static_cast<int>(pool.size()));
            m.inventory().getAEquip(pool[static_cast<size_t>(at)], level);
            break;
        }
        case rewardEquip:
            m.inventory().getAEquip(value, level);
            break;
        case rewardLoseCoins:
            if (m.purse().coinNum >= 1) m.purse().changeCoin(coinChange::takeToZero, value);
            break;
        case rewardLoseTalent:
            m.purse().changeTalent(talentChange::takeToZero, value);
            break;
        case rewardLiftCurse:
            // Without a curse there is nothing to draw from, and the reward passes without effect.
            if (!m.curses().evilEnergy.empty()) {
                const int at = random.Next(0, static_cast<int>(m.curses().evilEnergy.size()));
                m.curses().removeAEvilEnergy(at);
            }
            break;
        case rewardFillPotions:
            // Goes by bar slot and skips the empty ones, since changeMagicEnergy is given a slot.
            for (int i = 0; i < static_cast<int>(m.potions().magicBag.size()); ++i)
                if (m.potions().hasPotionIn(i)) m.changeMagicEnergy(2, i, 100);
            break;
        case rewardEveryRandomProfession:
            eachHero([&random](solider& s) {
                // Drawn separately for each hero, so two heroes can end up with the same
                // profession.
                const int p = random.Next(0, professionId::count);
                s.changeProfession(p, true);
            });
            break;
        case rewardBlessing:
            m.blessings().getABless(value, true);
            break;
        case rewardOneRandomProfession: {
            // Both numbers are drawn before the slot is tested, so randomBase advances equally
            // whether or not a hero stands there.
            const int who = random.Next(0, kHeroes);
            const int p = random.Next(0, professionId::count);
            if (solider* s = m.heroAt(static_cast<size_t>(who))) s->changeProfession(p, true);
            break;
        }
        case rewardTargetProfession:
            if (solider* s = m.heroAt(static_cast<size_t>(costTargetIndex))) s->changeProfession(value, true);
            break;
        case rewardEveryRevive: {
            const bool between = !m.battle().inBattle;
            eachHero([value, between](solider& s) {
                // Dead heroes are revived with the value, while living ones are healed by the same
                // value, so the reward also serves a team without losses.
                if (s.isDead())
                    s.reborn(value, false, between);
                else
                    s.changeBlood(hpChange::heal, value, nullptr, damageType::other, {});
            });
            break;
        }
        case rewardOneProfession: {
            const int who = random.Next(0, kHeroes);
            if (solider* s = m.heroAt(static_cast<size_t>(who))) s->changeProfession(value, true);
            break;
        }
        default:
            break;  // 0 and unknown kinds give nothing
    }
}

// Does nothing once an answer has been paid for, so a further click cannot pay or reward twice.
void randomRoom::makeChoice(int index) {
    RunContext* m = mg.get();
    if (!m || haveChosen || !event()) return;
    Tools& t = Tools::current();
    std::string tip;
    // A refusal with a tip is shown to the player; one without goes to the log, once per text.
    if (!precheck(index, tip)) {
        if (!tip.empty())
            t.showTips(t.getLocalString(tip));
        else
            logOnce("answer " + std::to_string(index) + " cannot be taken: its cost or its target is missing");
        return;
    }
    // The payment can still fail here, for instance for lack of coins; the buttons then stay and
    // another answer can be tried.
    if (!payCost(index)) return;
    haveChosen = true;
    giveReward(index);

    // Built like the answer keys: event 12, answer 1 reads "eventResult121".
    const std::string key = "eventResult" + std::to_string(eventID) + std::to_string(index);
    roomUi::setText(resultText.get(), "", changeDes(textOf(key, "eventResultMissing")));
    roomUi::show(sceneText.get(), false);
    roomUi::show(resultText.get(), true);
    for (auto& b : choiceButton) roomUi::show(b.get(), false);
    // Hidden since initRandomRoom unless the player was stuck; with the answer settled the room
    // can be left.
    roomUi::show(m->nextButtonNode.get(), true);
}

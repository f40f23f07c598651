// The end of a run (the end screen, its gem rows, the profile counters, the best step), the pause
// panel and the game-speed button.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "services/guide.h"
#include "services/tools.h"

namespace {

// Closes a run or suspends it. missionComplete builds the end panel, updates the profile, turns
// the run's results into gems, pays them and clears the resume flag, then reveals the panel step
// by step until a click leads through a black screen to returnHome. The pause panel stops time
// through the world's time scale, and each of its three buttons must set it back to 1. Giving up
// ends the run as a defeat, while going back home leaves the stored run in place.
void setText(engine::Node* root, const char* path, const std::string& text) {
    engine::Node* n = root ? root->find(path) : nullptr;
    if (auto* label = n ? n->getComponent<engine::Label>() : nullptr) label->text = text;
}

// Replaces whatever the button did before, so wiring it twice does not fire twice. A missing node
// or button is ignored.
void onClick(engine::Node* button, std::function<void()> fn) {
    auto* b = button ? button->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(fn));
}

// A full-screen panel at the centre of the canvas. Panel positions are screen points: placed at
// (0, 0) the panel's centre would sit on the screen's bottom-left corner, three quarters of it
// off the screen.
engine::Node& placeAtCentre(Tools& t, const char* name, engine::Node& canvas) {
    const engine::Vec3 centre = canvas.position();
    return t.setAObject(*t.loadTemplate(name), canvas, centre.x, centre.y);
}

// Fades a node's canvas group in after `delay` seconds, over `seconds`.
void fadeIn(engine::World& w, engine::Node* n, float delay, float seconds) {
    auto* g = n ? n->getComponent<engine::CanvasGroup>() : nullptr;
    if (!g) return;
    // Hidden at once rather than when the tween starts; otherwise the node would be visible during
    // the delay.
    g->alpha = 0;
    w.tweens().fade(*g, 1, seconds).setDelay(delay);
}

// The payout's sums and products stop at the int range: a huge coin balance, run modifier or
// stored gem count must not wrap into a negative payout.
int saturatedAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// (int) truncation, with values past the int range held at its ends (and NaN as 0).
int truncated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

std::array<int, 8> runEndPart::gemRows(bool win) const {
    const mainGame& m = mg_;
    std::array<int, 8> rows{};
    rows[0] = m.battleEnds.battleTimes[0];
    rows[1] = 2 * m.battleEnds.battleTimes[1];
    rows[2] = 5 * m.battleEnds.battleTimes[2];
    if (win) {
        const int coins = m.purse().coinNum;
        rows[4] = coins < 0 ? coins : truncated(m.battle().curEffectValue(1) * static_cast<float>(coins));
        int hp = 0;
        for (size_t i = 0; i < 3; ++i)
            if (const solider* s = m.heroAt(i)) hp = saturatedAdd(hp, s->bloodNow);
        rows[5] = truncated(m.battle().curEffectValue(4) * static_cast<float>(hp));
        rows[6] = truncated(m.battle().curEffectValue(5) * static_cast<float>(m.purse().talentNum));
    }
    return rows;
}

void mainGame::missionComplete(bool win, bool /*hades*/) {
    Tools& t = tools();
    engine::World& w = world();
    engine::Node* parent = battle().canvas.get();
    if (!parent || runEnd.runEnded) return;
    runEnd.runEnded = true;
    engine::SaveStore* store = t.store;
    engine::Node& end = placeAtCentre(t, "end", *parent);
    runScreen.endNode = &end;

    // The blessings held, in bag order.
    if (engine::Node* icons = end.find("bless/Viewport/Content/blessIconParent")) {
        if (engine::Node* content = end.find("bless/Viewport/Content"))
            content->rect().sizeDelta.x = 65.0f * static_cast<float>(blessings().blessBag.size());
        auto iconTemplate = t.loadTemplate("blessIcon");
        for (int id : blessings().blessBag) {
            engine::Node& icon = w.templates().instantiate(*iconTemplate, *icons);
            if (engine::Node* image = icon.find("icon"))
                if (auto* img = image->getComponent<engine::Image>()) img->sprite = "icon/" + t.blessConfig[id].icon;
            // Shown only: the end screen's icons open no tooltip.
            if (auto* b = icon.getComponent<engine::Button>()) b->interactable = false;
        }
    }
    std::array<int, 8> rows = runEnd.gemRows(win);
    setText(&end, "hardBack/hardText", t.getLocalString("hard" + std::to_string(battle().hardChoose)));

    // What a victory adds to the profile's counters, written in the payout's transaction.
    std::map<int, int> fetterPass, missions, threeCount;
    bool raisedStep = false;
    if (win) {
        t.playAudio("win");
        setText(&end, "result", t.getLocalString("win"));
        // A victory's title stands out in gold: our end panel is dark, where black would vanish.
        if (auto* l = end.find("result") ? end.find("result")->getComponent<engine::Label>() : nullptr)
            l->color = {1, 0.85f, 0.3f, 1};
        if (store) {
            // The counters are written with the payout, below.
            // Each fetter worn by any hero counts once.
            fetterPass = store->loadOr<std::map<int, int>>("fetterPassCount", {});
            std::set<int> fetters;
            for (size_t i = 0; i < 3; ++i)
                if (const solider* s = heroAt(i))
                    for (const auto& f : s->fetter) fetters.insert(f[0]);
            for (int f : fetters) fetterPass[f] = saturatedAdd(fetterPass[f], 1);
            missions = store->loadOr<std::map<int, int>>("missionCount", {});
            std::vector<int> team;
            for (size_t i = 0; i < 3; ++i)
                if (const solider* s = heroAt(i)) team.push_back(s->id);
            for (int id : team) missions[id] = saturatedAdd(missions[id], 1);
            const auto trios = store->loadOr<std::vector<std::vector<int>>>("threeofus", {});
            threeCount = store->loadOr<std::map<int, int>>("threeCount", {});
            for (size_t k = 1; k <= trios.size(); ++k) {
                const auto& trio = trios[k - 1];
                if (std::all_of(team.begin(), team.end(),
                                [&](int id) { return std::find(trio.begin(), trio.end(), id) != trio.end(); }))
                    threeCount[static_cast<int>(k)] = saturatedAdd(threeCount[static_cast<int>(k)], 1);
            }
            // A victory at the best step unlocks the next one; the run counts at it from here on.
            if (battle().hardChoose == store->loadOr<int>("hardHigh", 0)) {
                if (battle().hardChoose != 30) ++battle().hardChoose;
                raisedStep = true;
            }
        }
    } else {
        t.playAudio("loss");
        setText(&end, "result", t.getLocalString("loss"));
        if (engine::Node* back = end.find("back")) back->setActive(false);
        for (auto& e : battle().enemyGroup)
            if (PlayerObj* enemy = e.get(); enemy && !enemy->isDead()) {
                enemy->fight.inBattle = false;
                enemy->playAnimation("idle");
            }
        // A lost battle skips its clean-up, so a summoned ally may still stand: it stops too
        // rather than fight on under the end screen.
        for (size_t i = 3; i < battle().soliderGroup.size(); ++i)
            if (PlayerObj* ally = battle().soliderGroup[i].get(); ally && !ally->isDead()) {
                ally->fight.inBattle = false;
                ally->playAnimation("idle");
            }
        doBless(blessType::nextRunCoins);
    }

    // The rows, row 3 (the talent bonus on the others) last.
    engine::Node* gemList = end.find("gem");
    auto rowTemplate = t.loadTemplate("gemRewardItem");
    std::vector<engine::Node*> lines;
    int total = 0;
    auto showRow = [&](int row, int value) {
        total = saturatedAdd(total, value);
        if (!gemList) return;
        engine::Node& line = w.templates().instantiate(*rowTemplate, *gemList);
        setText(&line, "text", t.getLocalString("gemRewardItemDes" + std::to_string(row)));
        setText(&line, "num", std::to_string(value));
        lines.push_back(&line);
    };
    for (int row = 0; row < 8; ++row)
        if (row != 3 && rows[static_cast<size_t>(row)] != 0) showRow(row, rows[static_cast<size_t>(row)]);
    rows[3] = truncated(battle().curEffectValue(win ? 2 : 3) * static_cast<float>(total));
    if (rows[3] != 0) showRow(3, rows[3]);
    if (auto* layout = gemList ? gemList->getComponent<engine::VerticalLayout>() : nullptr) layout->layoutNow();

    const float ratio = t.constConfig[0].hardStepGemGetRatio * static_cast<float>(battle().hardChoose) +
                        getAllTalentSkillData(talentType::finalBattle);
    const int bonus = truncated(ratio * static_cast<float>(total));
    const int paid = saturatedAdd(total, bonus);
    std::string all = std::to_string(total);
    if (bonus >= 1) all += fmt::format("+{}(+{}%)", bonus, ratio * 100);
    if (total < 0) all += t.getLocalString("dontMinGem");
    setText(&end, "gemAll/num", all);
    setText(&end, "gemAll/title", t.getLocalString("gemAllDes"));
    setText(&end, "back", t.getLocalString("endClickToGoOn"));
    runEnd.lastGemTotal = paid;
    // One transaction: the gems, the end of the snapshot, the counters and the run record land
    // together or not at all, so a run can never be both paid and still resumable.
    auto writeEnd = [&] {
        if (store) {
            if (win) {
                store->save("fetterPassCount", fetterPass);
                store->save("missionCount", missions);
                store->save("threeCount", threeCount);
                store->save("evilEnergyCount", static_cast<int>(curses().evilEnergy.size()));
                if (raisedStep) store->save("hardHigh", battle().hardChoose);
            }
            store->save("Cny", saturatedAdd(store->loadOr<int>("Cny", 0), std::max(0, paid)));
            store->save("haveSaveData", false);
        }
        // The room entry flushes what the room before it counted; the last room has no next
        // entry, so its kills (the final boss's among them), potions and coins go in here.
        runRecord.flushRoomCounters();
        // A first run ends the tutorial, won or lost, whether or not it reached the guide's last step.
        endTutorial(t);
        runRecord.renewMissionPointData("0", std::to_string(paid), std::to_string(purse().coinNum), win ? "-1" : "-2");
    };
    if (store)
        store->batch(writeEnd);
    else
        writeEnd();
    if (raisedStep) bestStepRaised.emit(battle().hardChoose);
    // The leaderboard and the run record (the online flavours only; they wait in the profile's
    // outbox until the service takes them).
    if (win && paid <= 1999) t.postRank(paid);
    if (store) t.trackEvent("#missionData", store->loadOr<std::map<std::string, std::string>>("missionData", {}));

    // The reveal, then the whole panel takes a click that leads home.
    float at = 0.5f;
    fadeIn(w, end.find("hardBack"), at, 0.5f);
    at += 0.5f;
    if (!blessings().blessBag.empty()) {
        fadeIn(w, end.find("bless"), at + 0.5f, 0.5f);
        at += 1.0f;
    }
    for (engine::Node* line : lines) {
        fadeIn(w, line, at + 0.3f, 0.5f);
        at += 0.8f;
    }
    fadeIn(w, end.find("gemAll"), at + 0.5f, 0.3f);
    at += 0.8f;
    engine::Weak<mainGame> self(this);
    engine::Weak<engine::Node> endWeak(&end);
    w.after(this, at + 0.3f, [self, endWeak] {
        mainGame* m = self.get();
        engine::Node* panel = endWeak.get();
        if (!m || !panel) return;
        auto& button = panel->addComponent<engine::Button>();
        button.onClick.addListener([self, endWeak] {
            mainGame* g = self.get();
            if (!g) return;
            // One way home: a second click during the transition would return home twice.
            if (engine::Node* p = endWeak.get())
                if (auto* b = p->getComponent<engine::Button>()) b->interactable = false;
            g->tools().playAudio("click");
            g->tools().loadBlack(1, 1, [self] {
                if (mainGame* h = self.get()) h->returnHome();
            });
        });
    });
}

void mainGame::returnHome() {
    engine::World& w = world();
    w.time.timeScale = 1;
    if (backHome.emit() > 0) return;
    // No home screen to go back to (the headless commands): the run's resource goes.
    engine::Node* runRoot = battle().canvas.get() ? battle().canvas->parent() : nullptr;
    if (runRoot) w.destroy(runRoot);
}

// ---------------------------------------------------------------- the pause panel

void runEndPart::pauseGame() {
    Tools& t = mg_.tools();
    t.playAudio("click");
    engine::Node* parent = mg_.battle().canvas.get();
    if (!parent) return;
    engine::Weak<engine::Node>& shown = mg_.runScreen.pauseNode;
    if (!shown) {
        engine::Node& panel = placeAtCentre(t, "pause", *parent);
        shown = &panel;
        setText(&panel, "title", t.getLocalString("pauseTitle"));
        setText(&panel, "continue/text", t.getLocalString("pauseContinue"));
        setText(&panel, "giveUp/text", t.getLocalString("pauseGiveUp"));
        setText(&panel, "backHome/text", t.getLocalString("pauseBackHome"));
        engine::Weak<mainGame> self(&mg_);
        onClick(panel.find("continue"), [self] {
            if (mainGame* m = self.get()) m->runEnd.continueGame();
        });
        onClick(panel.find("giveUp"), [self] {
            if (mainGame* m = self.get()) m->runEnd.giveUp();
        });
        onClick(panel.find("backHome"), [self] {
            if (mainGame* m = self.get()) m->runEnd.backToSystem();
        });
    }
    engine::Node& panel = *shown;
    panel.setActive(true);
    panel.setAsLastSibling();
    mg_.world().time.timeScale = 0;
}

void runEndPart::continueGame() {
    mg_.tools().playAudio("click");
    if (engine::Node* p = mg_.runScreen.pauseNode.get()) p->setActive(false);
    mg_.world().time.timeScale = 1;
}

void runEndPart::giveUp() {
    mainGame& m = mg_;
    m.tools().playAudio("click");
    m.world().time.timeScale = 1;
    if (engine::Node* p = m.runScreen.pauseNode.get()) p->setActive(false);
    // Every hero dies, with no revive offer; the last death ends the run as a defeat. When no
    // death could end it (no hero was standing), it ends here; a run already ended stays so.
    m.battle().haveReborned = true;
    for (size_t i = 0; i < 3; ++i)
        if (solider* s = m.heroAt(i); s && !s->outOfPlay()) s->goDie(nullptr, false, true);
    if (!m.battle().inBattle) m.missionComplete(false, false);
}

void runEndPart::backToSystem() {
    mainGame& m = mg_;
    Tools& t = m.tools();
    t.playAudio("click");
    if (engine::Node* p = m.runScreen.pauseNode.get()) p->setActive(false);
    m.world().time.timeScale = 1;
    m.battle().inBattle = false;
    for (auto& h : m.battle().soliderGroup)
        if (PlayerObj* u = h.get()) u->fight.inBattle = false;
    for (auto& e : m.battle().enemyGroup)
        if (PlayerObj* u = e.get()) u->fight.inBattle = false;
    // The snapshot stays: the run can be resumed from the start of this room.
    engine::Weak<mainGame> self(&m);
    t.loadBlack(1, 1, [self] {
        if (mainGame* g = self.get()) g->returnHome();
    });
}

void runEndPart::bindRunButtons() {
    mainGame& m = mg_;
    engine::Weak<mainGame> self(&m);
    engine::Node* pause = m.runScreen.pauseButton.get();
    if (auto* b = pause ? pause->getComponent<engine::Button>() : nullptr) {
        b->onClick.removeAllListeners();
        b->onClick.addListener([self] {
            if (mainGame* g = self.get()) g->runEnd.pauseGame();
        });
    }
    // The speed button sits in the top bar, beside the pause button.
    engine::Node* top = m.battle().canvas.get() ? m.battle().canvas->find("top") : nullptr;
    if (top && !top->find("gameSpeedButton")) {
        engine::Node& button = m.world().templates().instantiate(*m.tools().loadTemplate("gameSpeedButton"), *top);
        engine::Weak<engine::Label>& text = m.speed.gameSpeedButtonText;
        if (engine::Node* n = button.find("text")) text = n->getComponent<engine::Label>();
        if (engine::Label* l = text.get()) l->text = m.speed.gameSpeed == 1 ? "x1" : "x2";
        if (auto* b = button.getComponent<engine::Button>())
            b->onClick.addListener([self] {
                if (mainGame* g = self.get()) g->speed.changeGameSpeed();
            });
    }
}

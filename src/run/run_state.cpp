#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/hero_drag.h"
#include "run/main_game.h"
#include "run/battle_host_adapter.h"
#include "services/tools.h"

float screenConstOf(float width, float height) { return (width / 1280.0f) / (height / 720.0f); }

Tools& mainGame::tools() const {
    return Tools::current();
}

void mainGame::awake() {
    connectBattleHost(*this);
    // Not seeded from the clock in the engine source's place: the engine source already is, in
    // the client, and tests and the headless driver stay reproducible.
    // Two draws, high word first, each into its own local: one expression would leave their order
    // to the compiler.
    const uint64_t high = world().random().nextU32();
    const uint64_t low = world().random().nextU32();
    battle().randomBase.reseed(high << 32 | low);
    engine::Node& root = node();
    auto weakNode = [&](const char* path) { return engine::Weak<engine::Node>(root.find(path)); };
    battle().canvas = &root;
    // The world-space parents are siblings of the canvas under the run's root.
    engine::Node* runRoot = root.parent() ? root.parent() : &root;
    battle().soliderParent = runRoot->find("soliderParent");
    runScreen.selfPosParent = runRoot->find("selfPosParent");
    battle().enemyParent = runRoot->find("enemyParent");
    battle().bulletParent = runRoot->find("bulletParent");
    battle().bloodBarParent = weakNode("bloodBarParent");
    battle().moveTextParent = weakNode("moveTextParent");
    for (int i = 0; i < 3; ++i)
        runScreen.showHeadModel[static_cast<size_t>(i)] = runRoot->find(("soliderParent/showHeadModel" + std::to_string(i)).c_str());
    roomNode = weakNode("roomNode");
    nextButtonNode = weakNode("nextButton");
    runScreen.pauseButton = weakNode("pauseButton");
    for (int i = 0; i < 3; ++i) battle().soliderMessageNode[static_cast<size_t>(i)] = weakNode(("bottomBack/solider" + std::to_string(i)).c_str());
    for (int i = 0; i < 3; ++i) {
        if (engine::Node* h = heroDrags.dragHandle(i).get())
            if (auto* d = h->getComponent<heroDragHandle>()) d->mg = this;
        if (engine::Node* p = battle().soliderMessageNode[static_cast<size_t>(i)].get())
            if (auto* d = p->getComponent<heroDragHandle>()) d->mg = this;
    }
    if (auto* n = root.find("top/waveText")) runScreen.waveText = n->getComponent<engine::Label>();
}

void mainGame::cancelALoan() {
    std::vector<int> loans;
    for (size_t i = 0; i < bankBusinessList.size(); ++i)
        if (bankBusinessList[i][0] == 1) loans.push_back(static_cast<int>(i));
    if (loans.empty()) return;
    RandomSortList(loans);
    bankBusinessList.erase(bankBusinessList.begin() + loans[0]);
    renewBankBadge();
}

void mainGame::update() { speed.updateGameSpeed(); }

// ---------------------------------------------------------------- pools

void mainGame::initRandomPool() {
    const Tools& t = tools();
    potions().potionPool.clear();
    for (auto& [id, p] : t.potionConfig)
        if (p.price > 0) potions().potionPool.push_back(id);
    for (auto& q : inventory().equipPool) q.clear();
    for (auto& [id, e] : t.equipConfig) {
        if (e.price <= 0 || e.quality < 0 || e.quality > 4) continue;
        if (e.fetter == 9 && battle().hardChoose <= 10) continue;
        if (e.fetter == 10 && battle().hardChoose <= 20) continue;
        inventory().equipPool[static_cast<size_t>(e.quality)].push_back(id);
    }
}

void mainGame::initNewRunPools(const std::vector<std::vector<int>>& unlockBless, bool unlockEvilEnergy) {
    const Tools& t = tools();
    const constMeta& c = t.constConfig[0];

    commonList.clear();
    for (int id : c.commonStagePool) {
        commonList.push_back(id);
        commonList.push_back(id);
    }
    RandomSortList(commonList);
    eliteList = c.eliteStagePool;
    RandomSortList(eliteList);
    bossList = c.bossStagePool;
    RandomSortList(bossList);

    // Blessings: an achievement may swap a blessing for another ({old, new}) or add one ({id}).
    // The difficulty gate reads the record of the configuration key, not of its replacement.
    blessings().blessPool.clear();
    for (auto& [key, b] : t.blessConfig) {
        if (b.price < 1) continue;
        int candidate = key;
        for (auto& entry : unlockBless)
            if (entry.size() == 2 && entry[0] == key) {
                candidate = entry[1];
                break;
            }
        bool allowed = (b.fetterTag != 9 && b.fetterTag != 10) || (b.fetterTag == 9 && battle().hardChoose > 10) ||
                       (b.fetterTag == 10 && battle().hardChoose > 20);
        if (allowed) blessings().blessPool.push_back(candidate);
    }
    for (auto& entry : unlockBless)
        if (entry.size() == 1) blessings().blessPool.push_back(entry[0]);
    RandomSortList(blessings().blessPool);

    curses().evilEnergyPool.clear();
    for (auto& [key, e] : t.evilEnergyConfig)
        if (e.id >= 0 || unlockEvilEnergy) curses().evilEnergyPool.push_back(key);
    RandomSortList(curses().evilEnergyPool);

    fillEventPool();
}

void mainGame::fillEventPool() {
    const Tools& t = tools();
    // Events, with slot machines (−1), prize wheels (−2) and event 1000 mixed in. The share
    // arithmetic is single precision on purpose: the counts depend on it.
    eventPool.clear();
    int n = 0;
    for (auto& [key, e] : t.eventConfig)
        if (e.id <= 999) {
            eventPool.push_back(key);
            ++n;
        }
    const float h = getHardData(26);
    auto m12 = battle().curEffect.find(12.0f);
    const float m = m12 == battle().curEffect.end() ? 0.0f : m12->second;
    const float denominator = 0.7f - h - 0.2f * m;
    if (!(denominator > 0.0f))
        throw DataFault("the event pool needs 0.7 - difficulty modifier 26 - 0.2 x run modifier 12 > 0");
    const float G = static_cast<float>(n) / denominator;
    const float games = G * (0.15f + 0.1f * m);
    for (int i = 0; static_cast<float>(i) < games; ++i) eventPool.push_back(-1);
    for (int i = 0; static_cast<float>(i) < games; ++i) eventPool.push_back(-2);
    const float specials = G * h;
    for (int i = 0; static_cast<float>(i) < specials; ++i) eventPool.push_back(1000);
    RandomSortList(eventPool);
}

void mainGame::renewBankBadge() {
    engine::Node* root = battle().canvas.get();
    engine::Node* red = root ? root->find("bankButton/red") : nullptr;
    if (!red) return;
    red->setActive(!bankBusinessList.empty());
    if (engine::Node* text = red->find("text"))
        if (auto* label = text->getComponent<engine::Label>()) label->text = std::to_string(bankBusinessList.size());
}

float mainGame::getHardData(int targetHard) const {
    if (battle().hardChoose < targetHard) return 0;
    const auto& data = tools().constConfig[0].hardStepData;
    if (targetHard < 1 || targetHard > static_cast<int>(data.size()))
        throw DataFault("hardStepData has no modifier " + std::to_string(targetHard));
    return data[static_cast<size_t>(targetHard - 1)];
}

bool mainGame::showRewardedVideo(std::function<void()> reward) {
    if (rewardedVideos* ads = rewardedVideo.get()) {
        ads->rewardedVideo(std::move(reward));
        return true;
    }
    // No rewarded-ads service: as with no video loaded, the player is told, nothing is granted
    // and the offer stays open to be answered otherwise.
    Tools& t = tools();
    if (t.tipsContainer)
        t.showTips(t.getLocalString("noAdv"));
    else
        engine::logWarning("no rewarded video: " + t.getLocalString("noAdv"));
    return false;
}

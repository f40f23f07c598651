#include "home/system_control.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "battle/main_player.h"
#include "data/table.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "home/profile.h"
#include "home/rewarded_video.h"
#include "home/talent_tree.h"
#include "run/run_context.h"
#include "run/snapshot_check.h"
#include "services/guide.h"
#include "services/tools.h"

namespace {

constexpr int hardStepMax = 30;
// The first chapter's forest, its middle in view.
constexpr const char* homeBackground = "map/forestGreen";
constexpr float homeBackgroundX = -8;

// A button that is not there is a fault in the template and stops here with its path, whereas
// labelOf answers nullptr and its callers go without the text.
engine::Button& buttonOf(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    engine::Button* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) throw DataFault("template \"" + root.name + "\" has no button \"" + path + "\"");
    return *b;
}

engine::Node& childOf(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault("template \"" + root.name + "\" has no child \"" + path + "\"");
    return *n;
}

engine::Label* labelOf(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    return n ? n->getComponent<engine::Label>() : nullptr;
}

// A saved run the game cannot trust is not offered: the player is told why in the log, the file
// keeps it, and the start button starts a new run, which writes over it.
bool resumable(const engine::SaveStore& store, const ConfigTables& tables) {
    const RunSnapshotCheck check = validateRunSnapshot(store, tables);
    if (!check.ok()) engine::logWarning(fmt::format("The saved run cannot be resumed: {}. A new run starts instead.", check.problem));
    return check.ok();
}

}  // namespace

void systemControl::awake() {
    engine::Node& self = node();
    canvas = self.find("Canvas");
    bubbleParent = self.find("Canvas/bubbleParent");
    hardStepLeftButton = self.find("Canvas/hardStep/left");
    hardStepRightButton = self.find("Canvas/hardStep/right");
    hardShow = labelOf(self, "Canvas/hardStep/hardShow");
    startButtonText = labelOf(self, "Canvas/startButton/text");
    if (engine::Node* music = self.find("bgm")) bgm = music->getComponent<engine::AudioSource>();

    buttonOf(self, "Canvas/startButton").onClick.addListener([this] { startButtonEvent(); });
    buttonOf(self, "Canvas/hardStep/left").onClick.addListener([this] { changeHardStep(true); });
    buttonOf(self, "Canvas/hardStep/right").onClick.addListener([this] { changeHardStep(false); });
    buttonOf(self, "Canvas/hardStep/info").onClick.addListener([this] { showStepTips(); });
    if (self.find("Canvas/settingButton"))
        buttonOf(self, "Canvas/settingButton").onClick.addListener([this] { showSetting(); });
}

engine::SaveStore& systemControl::store() const {
    if (!tools || !tools->store) throw std::logic_error("the home screen needs the profile store");
    return *tools->store;
}

int systemControl::packageType() const {
    if (!tools || !tools->settings) throw std::logic_error("the home screen needs the build settings");
    return tools->settings->packageType();
}

int systemControl::hardHigh() const { return store().load<int>("hardHigh"); }

RunContext* systemControl::run() const {
    engine::Node* n = runNode.get();
    engine::Node* c = n ? n->find("Canvas") : nullptr;
    return c ? c->getComponent<RunContext>() : nullptr;
}

void systemControl::create() {
    engine::Node* toolsNode = world().find("tools");
    tools = toolsNode ? toolsNode->getComponent<Tools>() : nullptr;
    if (!tools) throw std::logic_error("the home screen needs the service object \"tools\"");
    // An existing profile means that consent is not asked again: profileExists looks for a key
    // that startUp writes only after the yes. Declining, or closing the game at the dialog,
    // therefore brings the dialog back at the next launch.
    if (!profileExists(store()) && packageType() == 2) {
        showConsent();
        return;
    }
    startUp();
    // Flavour 3 has no leaderboard.
    if (packageType() == 3)
        if (engine::Node* rank = rankButton.get()) rank->setActive(false);
}

void systemControl::showConsent() {
    // Shown before the tables load: its texts are the template's own.
    engine::Node& c = *canvas;
    engine::Node& dialog = tools->setAObject(*tools->loadTemplate("yinsi"), c, c.position().x, c.position().y);
    engine::Weak<engine::Node> weak(&dialog);
    buttonOf(dialog, "back/yes").onClick.addListener([this, weak] {
        tools->playAudio("click");
        if (engine::Node* d = weak.get()) world().destroy(d);
        startUp();
    });
    buttonOf(dialog, "back/no").onClick.addListener([this] {
        tools->playAudio("click");
        quitRequested = true;
    });
    buttonOf(dialog, "back/xieyi").onClick.addListener([this, weak] {
        tools->playAudio("click");
        if (engine::Node* d = weak.get()) childOf(*d, "back/yonghuxieyi").setActive(true);
    });
    // This yes belongs to the inner panel and merely hides it again; start-up still waits for
    // "back/yes".
    buttonOf(dialog, "back/yonghuxieyi/yes").onClick.addListener([this, weak] {
        tools->playAudio("click");
        if (engine::Node* d = weak.get()) childOf(*d, "back/yonghuxieyi").setActive(false);
    });
}

void systemControl::startUp() {
    if (startedUp) return;  // a second press of the consent's yes in the same frame
    Tools& t = *tools;
    engine::World& w = world();
    const int flavour = packageType();
    // A home screen built again for a new language keeps what the first one loaded and started.
    if (!reloaded) t.initData(startupTables, startupArt);
    if (engine::Label* label = startButtonText.get()) label->text = t.getLocalString("startGame");
    // The rewarded videos' local stand-in, its first video loading (once per process).
    if (flavour <= 2) startRewardedVideoAds(w);

    // The store's own encryption covers every key, so the profile needs no settings object per write.
    const ProfileCopies copies =
        startProfile(store(), t, appVersionNumber(t.settings->appVersion()), w.clock());
    guideStep = copies.guideStep;
    bgmVolume = copies.bgmVolume;
    sfxVolume = copies.sfxVolume;
    versionSave = copies.versionSave;
    lastDate = copies.lastDate;
    codeDoneList = copies.codeDoneList;
    if (engine::AudioSource* music = bgm.get()) music->volume = bgmVolume;

    placeHomePanels();
    hardChoose = hardHigh();
    renewHardStep(hardChoose);
    recheckAchieveState();
    team = store().load<std::vector<int>>("team");
    placeScenery();
    placeTeam();
    playMusic();
    // The tutorial: its first chain while the profile is still in it; the guide tells when it ends.
    // Like the limiter it starts once per process, not again when a new language builds the home
    // screen anew (`reloaded`).
    guideOf(t).finished.connect(*this, [this] { guideStep = 1; });
    if (!reloaded && guideStep == 0) t.goGuide(100);
    if (!reloaded && (flavour == 1 || flavour == 2 || flavour == 5)) startLimiter();
    startedUp = true;
}

void systemControl::placeScenery() {
    // Only scenery: missing art leaves a bare backdrop (the warning names it), never a home screen
    // that will not start.
    engine::Node* parent = node().find("sceneParent");
    if (!parent) return;
    try {
        engine::Node& scene = world().templates().instantiate(*tools->loadResource(homeBackground), *parent);
        scene.setPosition({homeBackgroundX, 0, 0});
    } catch (const std::exception& e) {
        engine::logWarning(fmt::format("the home screen has no background: {}", e.what()));
    }
}

void systemControl::placeTeam() {
    Tools& t = *tools;
    engine::World& w = world();
    engine::Node& parent = childOf(node(), "threeParent");
    // teamNode has three places and newRun indexes team up to 2, so any other size must stop here.
    if (team.size() != 3) throw DataFault(fmt::format("the profile's team holds {} heroes, not 3", team.size()));
    for (size_t i = 0; i < 3; ++i) {
        const heroMeta& meta = t.heroConfig[team[i]];
        engine::Node& figure = w.templates().instantiate(*t.loadResource("KORU/KORU_Units/" + meta.model), parent);
        // Places the figures at x = -2.5, 0 and 2.5; returnedHome repeats the formula, so the two
        // must change together.
        figure.setPosition({2.5f * static_cast<float>(i) - 2.5f, -1.5f, 0});
        mainPlayer& walker = figure.addComponent<mainPlayer>();
        walker.sc = this;
        walker.id = team[i];
        walker.bubbleParent = bubbleParent;
        teamNode[i] = &figure;
    }
}

void systemControl::returnedHome() {
    engine::World& w = world();
    w.time.timeScale = 1;
    playMusic();
    recheckAchieveState();
    renewGemShow();
    const float screenConst = (w.screenWidth / 1280.0f) / (w.screenHeight / 720.0f);
    w.camera.orthographicSize = 3 / screenConst;
    w.camera.position = {0, 0, -10};
    for (size_t i = 0; i < teamNode.size(); ++i)
        if (engine::Node* f = teamNode[i].get()) {
            f->setPosition({2.5f * static_cast<float>(i) - 2.5f, -1.5f, 0});
            if (auto* walker = f->getComponent<mainPlayer>()) {
                walker->speed = 2;
                walker->state = 0;
            }
        }
}

void systemControl::playMusic(const std::string& clipName) {
    engine::AudioSource* music = bgm.get();
    if (!music) return;
    auto clip = tools->audioLoad.find(clipName);
    if (clip != tools->audioLoad.end()) music->setClip(std::make_shared<engine::AudioClip>(clip->second));
    music->clip = clipName;
    music->loop = true;
    music->play();
}

void systemControl::startLimiter() {
    engine::World& w = world();
    if (!limiter) limiter = std::make_unique<LocalPlayTimeLimiter>(w);
    // Held paused until the limiter lets the player in: one pause on the counter, so the
    // tutorial's pause (its first chain may already be shown) outlives the limiter's.
    tools->changePause(1);
    auto held = std::make_shared<bool>(true);
    limiter->configure(true, packageType() == 2);
    auto playerId = [this] { return store().loadOr<std::string>("playerId", ""); };
    auto answer = std::make_shared<std::function<void(int)>>();
    *answer = [this, playerId, held, weakAnswer = std::weak_ptr<std::function<void(int)>>(answer)](int code) {
        if (code == PlayTimeLimiter::mayPlay) {
            limiter->enterGame();
            if (*held) tools->changePause(-1);
            *held = false;
        } else if (code == PlayTimeLimiter::switchAccount || code == PlayTimeLimiter::tryAgain) {
            // Another account plays on this install: it gets a player id of its own.
            if (code == PlayTimeLimiter::switchAccount) tools->setNewPlayerId();
            if (auto again = weakAnswer.lock()) limiter->start(playerId(), *again);
        }
    };
    limiter->start(playerId(), *answer);
    limiterAnswer_ = answer;
}

std::map<float, float> systemControl::reCountAccEffect() const {
    return countAccEffect(tools->treeConfig, store().load<std::map<int, bool>>("acc"));
}

void systemControl::renewHardStep(int step) {
    const int high = hardHigh();
    // With hardHigh 5, step 0 shows only the right arrow, step 3 both and step 5 only the left;
    // with hardHigh 0 neither shows at step 0. The function draws the step it is given and leaves
    // hardChoose to the caller.
    if (engine::Node* left = hardStepLeftButton.get()) left->setActive(step != 0);
    if (engine::Node* right = hardStepRightButton.get()) right->setActive(!(step == high || step == hardStepMax));
    if (engine::Label* label = hardShow.get())
        label->text = tools->getLocalString("stepNum", {"{0}"}, {std::to_string(step)});
}

void systemControl::changeHardStep(bool left) {
    tools->playAudio("click");
    // The step moves first and is clamped to 0..hardHigh afterwards, so a press at either end
    // changes nothing: with hardHigh 5, 5 + 1 = 6 comes back to 5.
    hardChoose += left ? -1 : 1;
    const int high = hardHigh();
    if (hardChoose < 0) hardChoose = 0;
    if (hardChoose >= high) hardChoose = high;
    renewHardStep(hardChoose);
}

void systemControl::showStepTips() {
    Tools& t = *tools;
    t.playAudio("click");
    engine::Node& c = *canvas;
    engine::Node& panel = t.setAObject(*t.loadTemplate("stepTips"), c, c.position().x, c.position().y);
    engine::Node& layout = childOf(panel, "scrollView/Viewport/Content/layout");
    const auto line = t.loadTemplate("stepTipsText");
    for (int i = 1; i <= hardStepMax; ++i) {
        engine::Node& row = world().templates().instantiate(*line, layout);
        engine::Label* label = row.getComponent<engine::Label>();
        if (!label) throw DataFault("template \"stepTipsText\" has no Label");
        // Rows up to the chosen step are white and the rest grey: with hardChoose 3, rows 1 to 3
        // are white and 4 to 30 grey; with 0 all are grey.
        label->text = std::string(i <= hardChoose ? "<color=#ffffff>" : "<color=#808080>") +
                      t.getLocalString("stepDes" + std::to_string(i)) + "</color>";
    }
    engine::Weak<engine::Node> weak(&panel);
    buttonOf(panel, "close").onClick.addListener([this, weak] {
        tools->playAudio("click");
        if (engine::Node* p = weak.get()) world().destroy(p);
    });
}

void systemControl::startButtonEvent() {
    Tools& t = *tools;
    t.playAudio("click");
    if (!store().load<bool>("haveSaveData") || !resumable(store(), t)) {
        newRun();
        return;
    }
    t.setAAsk(*canvas, t.getLocalString("askLoadSaveData"), {t.getLocalString("yes"), t.getLocalString("no")},
              {[this](engine::Node& dialog) {
                   world().destroy(&dialog);
                   resumeRun();
               },
               [this](engine::Node& dialog) {
                   newRun();
                   world().destroy(&dialog);
               }});
}

void systemControl::resumeRun() {
    Tools& t = *tools;
    engine::World& w = world();
    engine::Weak<engine::Node> home(&node());
    t.loadBlack(0, 1, [this, &w, home] {
        engine::Node* self = home.get();
        if (!self) return;
        RunContext& mg = placeRun(w, *self);
        mg.initGame(this, {}, 0, true);
        self->setActive(false);
    });
}

RunContext& systemControl::placeRun(engine::World& w, engine::Node& home) {
    Tools& t = *tools;
    engine::Node* beside = home.parent() ? home.parent() : &w.root();
    engine::Node& runRoot = w.templates().instantiate(*t.loadTemplate("mainGame"), *beside);
    runNode = &runRoot;
    RunContext* mg = run();
    if (!mg) throw DataFault("template \"mainGame\" has no run controller on \"Canvas\"");
    // The run's way back: its resource goes, the home screen shows again with its figures.
    engine::Weak<engine::Node> homeWeak(&home);
    // The home controller lives for the whole process; the run's signals go with the run.
    mg->backHome.connect(*this, [this, homeWeak] {
        engine::World& world = this->world();
        if (engine::Node* r = runNode.get()) world.destroy(r);
        runNode.reset();
        if (engine::Node* h = homeWeak.get()) h->setActive(true);
        returnedHome();
    });
    mg->musicChanged.connect(*this, [this](const std::string& clip) { playMusic(clip); });
    // The run's videos (the revive, the chapter chest, the start wheel) play through the same service.
    if (rewardedVideoAds* ads = rewardedVideoAdsOf(w)) mg->rewardedVideo.provide(*ads, *ads);
    mg->bestStepRaised.connect(*this, [this](int step) {
        renewHardStep(step);
        hardChoose = step;
    });
    return *mg;
}

void systemControl::newRun() {
    Tools& t = *tools;
    engine::World& w = world();
    // An abandoned snapshot is discarded before the new run writes its first one.
    store().save("haveSaveData", false);
    for (auto& figure : teamNode)
        if (engine::Node* f = figure.get())
            if (auto* walker = f->getComponent<mainPlayer>()) {
                walker->speed = 8;
                walker->walkTo({100, f->position().y, 0});
            }
    engine::Weak<engine::Node> home(&node());
    t.loadBlack(0, 1, [this, &t, &w, home] {
        engine::Node* self = home.get();
        if (!self) return;
        RunContext* mg = &placeRun(w, *self);
        const std::vector<int> heroes{team[2], team[1], team[0]};
        // The run's modifiers and the new run's first writes: one commit.
        store().batch([&] {
            store().save("curEffect", reCountAccEffect());
            mg->initGame(this, heroes, hardChoose, false);
        });
        self->setActive(false);
    });
}

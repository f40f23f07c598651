/*
 * Gives the game rules one object for configuration tables, localised text, sounds, templates,
 * dialogs, tips, bubbles, screen fades and the pause level. Construction makes the object current
 * for its thread, awake picks up the tips container and the black cover from the scene, and
 * initData then fills tables, atlases and sounds in an order its later steps depend on. Dialogs,
 * tips and bubbles are instantiated from templates, and timed effects run on the world's timers
 * and tweens. The cover and the tips container are held weakly, so their users fetch them again
 * and check for null.
 */
#include "services/tools.h"

#include <fmt/format.h>

#include "data/config_loader.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/desktop_language.h"
#include "services/online_services.h"
#include "engine/subtree.h"

thread_local Tools* Tools::tools = nullptr;

Tools& Tools::current() {
    if (!tools) throw DataFault("the game rules need the service object \"tools\", and this world has none");
    return *tools;
}

// Objects on one thread nest: make A, then B, and current() gives B until B is destroyed, then A
// again.
Tools::Tools() {
    previous_ = tools;
    tools = this;
}

// Emptying the shared slot comes first, so a store report arriving from now on finds no object.
// The log observer is let go before the client that its reports go to.
Tools::~Tools() {
    *self_ = nullptr;
    errorHook_.reset();
    online_.reset();  // joins its worker while the world is still whole
    if (tools == this) tools = previous_;
}

// A missing node is not an error here: the field stays empty, and showTips or loadBlack throws
// when it is first needed.
void Tools::awake() {
    if (auto* n = node().find("toolsCanvas/tipsContainer")) tipsContainer = n;
    if (auto* n = node().find("toolsCanvas/black")) black = n->getComponent<engine::Image>();
}

// ---------------------------------------------------------------- start-up

void Tools::initData(const ConfigTables* parsed, const SpriteArt* art) {
    // The saved language wins; otherwise the build's base language, or on the desktop the desktop's.
    language = "sch";
    if (store && store->exists("language"))
        language = store->load<std::string>("language");
    else if (settings && settings->packageType() == 3)
        language = desktopLanguage();
    // Assigning through the base reference replaces only the tables and leaves the rest of this
    // object alone. The tables must be in place before loadAllAudio, which reads the voice pool
    // from them.
    if (parsed)
        static_cast<ConfigTables&>(*this) = *parsed;
    else
        loadAllJson();
    if (art) {
        iconImage = art->icons;
        equipImage = art->equipment;
    } else {
        loadAllSprite();
    }
    engine::World& w = world();
    // Keeps size times aspect ratio constant, so narrower screens get a larger size. At 1920x1080
    // the ratio is 1.5 / 1.5 = 1 and the size 3; at 1280x960 it is 1 / 1.333 = 0.75 and the size
    // 4.
    float screenConst = (w.screenWidth / 1280.0f) / (w.screenHeight / 720.0f);
    w.camera.orthographicSize = 3.0f / screenConst;
    loadAllAudio();
    watchSaving();
    if (settings && settings->packageType() <= 2) {
        startOnline();
        startOnlineServices.emit(*this);
    }
}

// A full disk does not stop the game: the store keeps what it cannot write and tries again. The
// player reads it once as a tip in their language (the store logs the reason).
void Tools::watchSaving() {
    if (!store) return;
    store->onWriteProblem([self = self_](bool failing, const std::string&) {
        if (Tools* t = *self) t->showTips(t->getLocalString(failing ? "saveFailed" : "saveRecovered"));
    });
}

// Loads into a local set and moves it over only when no problem was found, so a failed load leaves
// the current tables untouched. The exception lists every reported problem at once.
void Tools::loadAllJson() {
    std::vector<DataProblem> problems;
    ConfigTables loaded;
    loadAllTables(world().resources(), loaded, problems);
    if (!problems.empty()) {
        std::string all;
        for (auto& p : problems) all += "\n  " + p.text();
        throw DataFault(fmt::format("the game data has {} problem(s):{}", problems.size(), all));
    }
    static_cast<ConfigTables&>(*this) = std::move(loaded);
}

std::optional<std::string> Tools::getJsonFile(const std::string& path) const { return world().resources().text(path); }

SpriteArt Tools::parseSpriteArt(const engine::Resources& resources) {
    auto load = [&](const char* name) {
        auto text = resources.text(name);
        if (!text) throw DataFault(fmt::format("sprite atlas \"{}\" is missing", name));
        return engine::SpriteAtlas::parse(name, *text);
    };
    SpriteArt art{load("icon/icon"), load("KORU/KORU_Sprites/equip")};
    return art;
}

void Tools::loadAllSprite() {
    SpriteArt art = parseSpriteArt(world().resources());
    iconImage = std::move(art.icons);
    equipImage = std::move(art.equipment);
}

// Clips are stored under the bare pool name, without the "voice/" prefix, and playAudio looks them
// up by that name. Needs at least one constConfig row.
void Tools::loadAllAudio() {
    for (const std::string& n : constConfig[0].voicePool) {
        std::string res = "voice/" + n;
        auto text = world().resources().text(res);
        if (!text) throw DataFault(fmt::format("sound \"{}\" is missing", res));
        audioLoad[n] = engine::describeClip(n, *text);
        audioPlaying[n] = false;
    }
}

// ---------------------------------------------------------------- text

std::string Tools::getLocalString(const std::string& key, const std::vector<std::string>* zhuanyiKey,
                                  const std::vector<std::string>* zhuanyiText) const {
    // An unknown key comes back as itself, and a language code other than the three tested gets
    // the English text. Placeholders given without replacement texts are replaced by nothing.
    const localMeta* row = localConfig.find(key);
    if (!row) return key;
    const std::string& text = language == "sch"   ? row->sch
                              : language == "tch" ? row->tch
                              : language == "jp"  ? row->jp
                                                  : row->en;
    if (zhuanyiKey) return changeString(text, *zhuanyiKey, zhuanyiText ? *zhuanyiText : std::vector<std::string>{});
    return text;
}

// Only the first occurrence of each placeholder is replaced, and what follows a second occurrence
// is dropped: the text is split at the placeholder and only the first two pieces are kept.
std::string Tools::changeString(std::string ori, const std::vector<std::string>& key, const std::vector<std::string>& num) {
    // With text "a#b#c", key "#" and value "5", the matches are at 1 and 3, the pieces are "a" and
    // "b", and the result is "a5b". Keys apply in turn to the text already changed, so a later key
    // can also match inside an earlier replacement. A key without a value is replaced by nothing.
    for (size_t i = 0; i < key.size(); ++i) {
        const std::string& k = key[i];
        // An empty key would match at position 0 both times, leave two empty pieces and so wipe
        // out the text before the value.
        if (k.empty()) continue;
        size_t first = ori.find(k);
        if (first == std::string::npos) continue;
        size_t second = ori.find(k, first + k.size());
        std::string piece1 = ori.substr(0, first);
        std::string piece2 = ori.substr(first + k.size(), second == std::string::npos ? std::string::npos : second - first - k.size());
        ori = piece1 + (i < num.size() ? num[i] : std::string()) + piece2;
    }
    return ori;
}

void Tools::changeTextMeshOutLine(engine::Label& mr) const {
    mr.ownMaterial = true;
    mr.outlineWidth = 0.12f;
    mr.faceDilate = 0.1f;
}

void Tools::changeGrid(engine::Image& mr, float cutWidth, float gridWidth) const {
    mr.setMaterialFloat("PerSplitWidth", std::max(cutWidth, 1.0f));
    mr.setMaterialFloat("Width", gridWidth);
}

// ---------------------------------------------------------------- sound

float Tools::sfxVolume() const {
    if (store && store->exists("sfxVolume")) return store->load<float>("sfxVolume");
    return 1.0f;
}

void Tools::playAudio(const std::string& key, float volume) {
    auto clip = audioLoad.find(key);
    if (clip == audioLoad.end()) return;
    engine::World& w = world();
    // The same sound cannot start twice within 0.1 s of game time; while paused the check is off.
    if (audioPlaying[key] && w.time.timeScale != 0) return;
    audioPlaying[key] = true;
    w.audio().playEffect(clip->second, sfxVolume() * volume);
    // The flag is cleared on game time, which stands still during a pause; if the check above
    // stayed on then, a sound could play only once until the game resumed.
    w.after(this, 0.1f, [this, key] { audioPlaying[key] = false; });
}

// ---------------------------------------------------------------- templates and objects

std::shared_ptr<const engine::TemplateNode> Tools::loadResource(const std::string& path) const {
    return world().templates().get(path);
}

std::shared_ptr<const engine::TemplateNode> Tools::loadTemplate(const std::string& path) const {
    return loadResource("prefab/" + path);
}

engine::Node& Tools::setAObject(const engine::TemplateNode& t, engine::Node& parent, float x, float y) {
    engine::Node& n = world().templates().instantiate(t, parent);
    n.setPosition({x, y, 0});
    return n;
}

// ---------------------------------------------------------------- dialogs, tips, bubbles, fades

namespace {
// Accepts a label below the named node too, whereas buttonAt wants the button on the node itself.
// Both throw instead of returning null, so callers use the result directly.
engine::Label* labelAt(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault(fmt::format("template \"{}\" has no child \"{}\"", root.name, path));
    auto* l = engine::getComponentInChildren<engine::Label>(*n);
    if (!l) throw DataFault(fmt::format("\"{}/{}\" has no label", root.name, path));
    return l;
}
engine::Button* buttonAt(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) throw DataFault(fmt::format("\"{}/{}\" is not a button", root.name, path));
    return b;
}
}  // namespace

// Answer and callback 0 belong to "yes", 1 to "no"; missing answers leave an empty caption. A
// click does not close the dialog here: the callback receives the node and has to deal with it,
// and a button without a callback only plays the click.
engine::Node& Tools::setAAsk(engine::Node& t, const std::string& des, const std::vector<std::string>& answer,
                             const std::vector<askCallback>& callback) {
    auto tpl = loadTemplate("askNode");
    engine::Vec3 at = t.position();
    engine::Node& ask = setAObject(*tpl, t, at.x, at.y);
    labelAt(ask, "des")->text = des;
    labelAt(ask, "yes")->text = answer.size() > 0 ? answer[0] : std::string();
    labelAt(ask, "no")->text = answer.size() > 1 ? answer[1] : std::string();
    engine::Weak<engine::Node> weak(&ask);
    const char* paths[2] = {"yes", "no"};
    for (int i = 0; i < 2; ++i) {
        askCallback cb = i < static_cast<int>(callback.size()) ? callback[i] : askCallback{};
        buttonAt(ask, paths[i])->onClick.addListener([this, weak, cb] {
            playAudio("click");
            if (engine::Node* d = weak.get(); d && cb) cb(*d);
        });
    }
    return ask;
}

// The tip rises for 0.3 s, starts fading at 1.0 s and is destroyed at 1.5 s, when the 0.5 s fade
// has run.
void Tools::showTips(const std::string& s) {
    engine::Node* parent = tipsContainer.get();
    if (!parent) throw DataFault("the tips container is missing");
    engine::World& w = world();
    engine::Node& tip = w.templates().instantiate(*loadTemplate("tips"), *parent);
    labelAt(tip, "text")->text = s;
    tip.rect().anchoredPosition = {0, 100};
    w.tweens().moveLocalY(tip, 200, 0.3f);
    engine::Node* tipNode = &tip;
    w.after(tipNode, 1.0f, [&w, tipNode] {
        if (auto* g = tipNode->getComponent<engine::CanvasGroup>()) w.tweens().fade(*g, 0, 0.5f);
        w.after(tipNode, 0.5f, [&w, tipNode] { w.destroy(tipNode); });
    });
}

engine::Node& Tools::showBubble(const std::string& dialog, engine::Node& parent, float time, bool mirror) {
    engine::World& w = world();
    engine::Node& bubble = w.templates().instantiate(*loadTemplate("bubble"), parent);
    bubble.setLocalPosition({0, 0, 0});
    bubble.setLocalScale({0, 0, 0});
    // Mirroring flips the whole bubble with an x scale of -1; the same flip on "des" below cancels
    // it for the text, which stays readable.
    w.tweens().scale(bubble, {mirror ? -1.0f : 1.0f, 1, 1}, 0.3f);
    engine::Node* des = bubble.find("des");
    if (!des) throw DataFault("template \"bubble\" has no child \"des\"");
    if (mirror) des->setLocalScale({-1, 1, 1});
    labelAt(bubble, "des")->text = dialog;
    engine::Node* b = &bubble;
    // The extra 0.3 s covers the growing, so the bubble stands at full size for `time`. With time
    // 2 it starts shrinking at 2.3 s and is destroyed at 2.6 s.
    w.after(b, time + 0.3f, [&w, b] { w.tweens().scale(*b, {0, 0, 0}, 0.3f).onComplete([&w, b] { w.destroy(b); }); });
    return bubble;
}

// With 0.2 before and 0.3 after, the cover starts darkening at 0.2 s, the callback runs at 0.7 s,
// the light returns from 1.2 s, and at 2.0 s the cover is switched off and allEndCallback runs.
// justChangeLight skips the darkening and runs the callback before this method returns.
// justChangeBlack stops after the callback: the cover stays active and allEndCallback is not
// called.
void Tools::loadBlack(float cantTouchTimeBefore, float cantTouchTimeAfter, DelegateDone callback, DelegateDone allEndCallback,
                      bool justChangeLight, bool justChangeBlack) {
    engine::Image* img = black.get();
    if (!img) throw DataFault("the black cover is missing");
    engine::World& w = world();
    img->node().setActive(true);
    img->node().setAsLastSibling();
    // The steps after the callback: back to the light, then let the player touch again.
    auto toLight = [this, &w, cantTouchTimeAfter, allEndCallback] {
        w.after(this, 0.5f, [this, &w, cantTouchTimeAfter, allEndCallback] {
            // The cover is fetched anew in each delayed step because it may have gone meanwhile;
            // here that ends the sequence without allEndCallback.
            engine::Image* im = black.get();
            if (!im) return;
            w.tweens().fade(*im, 0, 0.5f);
            w.after(this, cantTouchTimeAfter + 0.5f, [this, allEndCallback] {
                if (engine::Image* im2 = black.get()) im2->node().setActive(false);
                if (allEndCallback) allEndCallback();
            });
        });
    };
    auto atBlack = [callback, justChangeBlack, toLight] {
        if (callback) callback();
        if (!justChangeBlack) toLight();
    };
    if (justChangeLight) {
        atBlack();
        return;
    }
    w.after(this, cantTouchTimeBefore, [this, &w, atBlack] {
        engine::Image* im = black.get();
        if (!im) return;
        w.tweens().fade(*im, 1, 0.5f);
        w.after(this, 0.5f, atBlack);
    });
}

// ---------------------------------------------------------------- pause counter

void Tools::changePause(float num) {
    // Requests add up, so each caller must later subtract what it added. Two full pauses make 2;
    // releasing one leaves 1 and the game still stands, releasing the other gives 0 and normal
    // speed. A sum of 0.3 runs the game at 0.7. Resetting negative sums to 0 keeps a surplus
    // release from weakening the next pause.
    pauseNum += num;
    float& scale = world().time.timeScale;
    if (pauseNum <= 0) {
        pauseNum = 0;
        scale = 1;
    } else if (pauseNum >= 1) {
        scale = 0;
    } else {
        scale = 1 - pauseNum;
    }
}

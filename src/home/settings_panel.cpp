/*
 * Opens the settings panel over the home screen, connects its controls and applies what the player
 * changes. init fills the controls from the home controller and the service object, then adds
 * listeners that lead to the change methods; these write the store and the running copies straight
 * away, so closing has nothing left to save. update carries the state of the drop-down and the
 * text field over to the nodes that draw them. A new language asks for a reload of the home
 * screen, and a gift code ends in a tip or a reward window.
 */
#include "home/settings_panel.h"

#include <fmt/format.h>

#include "data/table.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "home/gift_codes.h"
#include "home/system_control.h"
#include "services/tools.h"

namespace {

constexpr const char* bgmPath = "settingGroup/bgm";
constexpr const char* sfxPath = "settingGroup/sfx";
constexpr const char* dropPath = "settingGroup/languageGroup/languageDrop";
constexpr const char* listPath = "settingGroup/languageGroup/languageDrop/list";
constexpr const char* inputPath = "settingGroup/codeGroup/codeInput";
// The list's entry names, each in its own script.
constexpr const char* languageNameKeys[3] = {"languageSch", "languageTch", "languageEn"};

// For controls the panel cannot work without: a missing node and a node without the component both
// throw, naming template and path, while setText passes over either.
template <class C>
C& part(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    C* c = n ? n->getComponent<C>() : nullptr;
    if (!c) throw DataFault(fmt::format("template \"{}\" has no control at \"{}\"", root.name, path));
    return *c;
}

engine::Button& buttonAt(engine::Node& root, const std::string& path) { return part<engine::Button>(root, path); }

void setText(engine::Node& root, const std::string& path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* l = n->getComponent<engine::Label>()) l->text = text;
}

}  // namespace

void systemControl::showSetting() {
    Tools& t = *tools;
    t.playAudio("click");
    engine::Node& c = *canvas;
    engine::Node& panel = t.setAObject(*t.loadTemplate("setting"), c, c.position().x, c.position().y);
    panel.addComponent<settingPanel>().init(*this);
}

// Only raises a flag, so nothing is rebuilt inside the click that asks for it.
void systemControl::reloadHome() { reloadRequested = true; }

void settingPanel::init(systemControl& home) {
    sc_ = &home;
    Tools& t = *home.tools;
    engine::Node& root = node();
    engine::Weak<settingPanel> self(this);

    auto& bgm = part<engine::Slider>(root, bgmPath);
    auto& sfx = part<engine::Slider>(root, sfxPath);
    // Showing the saved values is not a change by the player, so it must not reach the handlers
    // that save. Without that event the fill and the handle are placed by hand below.
    bgm.setValueWithoutNotify(home.bgmVolume);
    sfx.setValueWithoutNotify(home.sfxVolume);
    showVolume(bgm.node(), bgm.normalizedValue());
    showVolume(sfx.node(), sfx.normalizedValue());
    bgm.onValueChanged.addListener([self](float f) {
        if (settingPanel* p = self.get()) p->changeBgmVolume(f);
    });
    sfx.onValueChanged.addListener([self](float f) {
        if (settingPanel* p = self.get()) p->changeSfxVolume(f);
    });

    auto& drop = part<engine::Dropdown>(root, dropPath);
    drop.clearOptions();
    std::vector<std::string> names;
    for (const char* key : languageNameKeys) names.push_back(t.getLocalString(key));
    drop.addOptions(names);
    // One index ties together the drop-down option, the nodes item0 to item2, the name and the
    // language code; reordering languageNameKeys alone would put a name beside another language's
    // code.
    for (int i = 0; i < 3; ++i) {
        if (t.language == languageCodes[i]) drop.setValueWithoutNotify(i);
        setText(root, fmt::format("{}/item{}/text", listPath, i), names[static_cast<size_t>(i)]);
        // The language in use stands out in the list.
        if (t.language == languageCodes[i])
            if (engine::Node* item = root.find(fmt::format("{}/item{}", listPath, i)))
                if (auto* img = item->getComponent<engine::Image>()) img->color = {0.3f, 0.36f, 0.52f, 1};
        buttonAt(root, fmt::format("{}/item{}", listPath, i)).onClick.addListener([self, i] {
            if (settingPanel* p = self.get()) p->changeLanguage(i);
        });
    }
    // Japanese has no entry: the list keeps its first one, and its caption names the language in use.
    if (t.language == "jp") setText(root, std::string(dropPath) + "/text", "日本語");

    part<engine::TextInput>(root, inputPath).placeholder = t.getLocalString("settingCodeHint");

    buttonAt(root, "settingGroup/close").onClick.addListener([self] {
        if (settingPanel* p = self.get()) p->close();
    });
    buttonAt(root, "settingGroup/codeGroup/match").onClick.addListener([self] {
        settingPanel* p = self.get();
        if (!p) return;
        // Read at the press, so the code is what the field holds then, not when the panel opened.
        const auto& input = part<engine::TextInput>(p->node(), inputPath);
        p->matchCode(input.text());
    });
}

void settingPanel::update() {
    engine::Node& root = node();
    engine::Node* drop = root.find(dropPath);
    engine::Node* list = root.find(listPath);
    if (drop && list) {
        const auto* d = drop->getComponent<engine::Dropdown>();
        const bool open = d && d->expanded();
        if (list->activeSelf() != open) list->setActive(open);
    }
    // The code input: its hint dimmed while empty, a caret while it has the keyboard.
    engine::Node* input = root.find(inputPath);
    const auto* field = input ? input->getComponent<engine::TextInput>() : nullptr;
    engine::Node* shown = input ? input->find("text") : nullptr;
    auto* label = shown ? shown->getComponent<engine::Label>() : nullptr;
    if (!field || !label) return;
    // An empty field with the keyboard shows just the caret, not the hint; "AB" shows as "AB_"
    // with the keyboard and "AB" without.
    const bool hint = field->text().empty() && !field->focused();
    label->text = hint ? field->placeholder : field->text() + (field->focused() ? "_" : "");
    label->color = hint ? engine::Color{0.6f, 0.6f, 0.68f, 1} : engine::Color{0.96f, 0.94f, 0.86f, 1};
}

// The value is a share from 0 to 1: at 0.25 on a slider 200 wide the fill is a quarter and the
// handle stands at x 50. A slider without rect data counts as 0 wide.
void settingPanel::showVolume(engine::Node& slider, float value) {
    if (engine::Node* fill = slider.find("fill"))
        if (auto* img = fill->getComponent<engine::Image>()) img->fillAmount = value;
    if (engine::Node* handle = slider.find("handle")) {
        const float width = slider.rectData() ? slider.rectData()->sizeDelta.x : 0;
        handle->rect().anchoredPosition.x = value * width;
    }
}

// The number serves both as the volume and as the share drawn, so the slider has to run from 0 to
// 1; repairProfile puts a saved volume outside that range back to 1. The music source may be gone
// already and is then skipped.
void settingPanel::changeBgmVolume(float f) {
    systemControl* home = sc_.get();
    if (!home) return;
    home->bgmVolume = f;
    home->tools->store->save("bgmVolume", f);
    if (engine::AudioSource* music = home->bgm.get()) music->volume = f;
    world().audio().setMusicVolume(f);
    if (engine::Node* s = node().find(bgmPath)) showVolume(*s, f);
}

void settingPanel::changeSfxVolume(float f) {
    systemControl* home = sc_.get();
    if (!home) return;
    home->sfxVolume = f;
    home->tools->store->save("sfxVolume", f);
    if (engine::Node* s = node().find(sfxPath)) showVolume(*s, f);
}

void settingPanel::changeLanguage(int entry) {
    systemControl* home = sc_.get();
    if (!home || entry < 0 || entry > 2) return;
    Tools& t = *home->tools;
    t.playAudio("click");
    part<engine::Dropdown>(node(), dropPath).hide();
    const std::string code = languageCodes[entry];
    // The store and the running service both hold the new code before the reload is asked for;
    // texts already on the panel are not redrawn here.
    t.store->save("language", code);
    t.language = code;
    home->reloadHome();
}

void settingPanel::matchCode(const std::string& text) {
    systemControl* home = sc_.get();
    if (!home) return;
    Tools& t = *home->tools;
    t.playAudio("click");
    const engine::GiftCodeHashes none;
    const engine::GiftCodeHashes& codes = t.settings ? t.settings->giftCodes() : none;
    switch (redeemGiftCode(*t.store, codes, text, home->codeDoneList)) {
        case GiftCodeOutcome::noMatch:
            t.showTips(t.getLocalString("cantMatch"));
            return;
        case GiftCodeOutcome::alreadyRedeemed:
            t.showTips(t.getLocalString("haveMatched"));
            return;
        case GiftCodeOutcome::redeemed: {
            const GiftReward reward = giftRewardOf(text);
            showReward(reward.shown, reward.gems);
            t.playAudio("drawStartSkill");
            return;
        }
    }
}

// Switches on the child of the "getNode" template that `shown` names; 300 gems read "x300", and
// with 0 the label stays as the template has it. It only displays and writes nothing to the store.
// The controller is used unchecked, so a caller must know it is alive, as matchCode does.
void settingPanel::showReward(const char* shown, int gems) {
    systemControl* home = sc_.get();
    Tools& t = *home->tools;
    engine::Node& c = *home->canvas;
    engine::Node& got = t.setAObject(*t.loadTemplate("getNode"), c, c.position().x, c.position().y);
    engine::Node* part = got.find(shown);
    if (!part) throw DataFault(fmt::format("template \"getNode\" has no child \"{}\"", shown));
    part->setActive(true);
    if (gems > 0) setText(*part, "stoneNum", fmt::format("x{}", gems));
    engine::Weak<engine::Node> weak(&got);
    buttonAt(got, "").onClick.addListener([weak] {
        if (engine::Node* g = weak.get()) g->world().destroy(g);
    });
}

// The panel goes even if the controller is gone already; only the click sound needs it.
void settingPanel::close() {
    if (systemControl* home = sc_.get()) home->tools->playAudio("click");
    world().destroy(&node());
}

/*
 * Runs the team picking panel, where heroes are viewed, unlocked with keys and put into a team of
 * three. Opening it copies the home screen's team into a working list, builds one grid head per
 * configured hero and wires the buttons; a click on a head shows that hero, and the shown hero is
 * what the pick and unlock buttons act on. Picks change only the working list until confirming
 * writes it to the home screen and the store, while an unlock is saved at once. Confirming and
 * closing both end by restoring the home canvas and destroying the panel.
 */
#include "home/team_select.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "home/system_control.h"
#include "services/tools.h"

// The order of the checks decides the answer: an open hero reports alreadyOpen even at a hidden
// position, and a hidden one is refused before any key is looked at. An id missing from "heroLock"
// counts as locked.
keyUnlock unlockHeroByKey(engine::SaveStore& store, int heroId, int gridPosition) {
    auto locks = store.load<std::map<int, bool>>("heroLock");
    if (auto it = locks.find(heroId); it != locks.end() && it->second) return keyUnlock::alreadyOpen;
    if (hiddenHeroSlot(gridPosition)) return keyUnlock::hidden;
    // Stays noKey when the batch returns early, so only a completed payment reports unlocked. With
    // 2 keys the store ends at 1 and the hero open; with 0 nothing is written.
    keyUnlock result = keyUnlock::noKey;
    // The key and the hero in one commit.
    store.batch([&] {
        const int keys = store.load<int>("key");
        if (keys <= 0) return;
        store.save("key", keys - 1);
        locks[heroId] = true;
        store.save("heroLock", locks);
        result = keyUnlock::unlocked;
    });
    return result;
}

namespace {

// For parts the panel can't work without: a missing child throws and names its path, while
// setText, setSprite and show skip a missing one silently.
engine::Node& childAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault("template \"chooseHero\" has no child \"" + path + "\"");
    return *n;
}

engine::Button& buttonAt(engine::Node& root, const std::string& path) {
    engine::Button* b = childAt(root, path).getComponent<engine::Button>();
    if (!b) throw DataFault("template \"chooseHero\" has no button \"" + path + "\"");
    return *b;
}

void setText(engine::Node& root, const std::string& path, const std::string& text) {
    engine::Node* n = root.find(path);
    if (auto* l = n ? n->getComponent<engine::Label>() : nullptr) l->text = text;
}

void setSprite(engine::Node& root, const std::string& path, const std::string& sprite, engine::Color colour = {1, 1, 1, 1}) {
    engine::Node* n = root.find(path);
    if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) {
        img->sprite = sprite;
        img->color = colour;
    }
}

void show(engine::Node& root, const std::string& path, bool on) {
    if (engine::Node* n = root.find(path)) n->setActive(on);
}

// The home canvas draws through the main camera while the panel shows a hero model.
void canvasThroughCamera(systemControl& sc, bool camera) {
    // The canvas is held weakly, so a canvas that is gone leaves nothing to switch.
    engine::Node* c = sc.canvas.get();
    if (auto* canvas = c ? c->getComponent<engine::Canvas>() : nullptr) {
        canvas->mode = camera ? engine::Canvas::Mode::Camera : engine::Canvas::Mode::Screen;
        canvas->sortingOrder = camera ? 99 : 0;
    }
}

}  // namespace

// A hero absent from the map is locked, the same reading as in unlockHeroByKey.
bool chooseHero::available(int h) const {
    auto it = heroLock.find(h);
    return it != heroLock.end() && it->second;
}

void chooseHero::open(systemControl* sC) {
    sc = sC;
    Tools& t = Tools::current();
    engine::World& w = world();
    engine::Node& self = node();
    // A copy, so closing without confirming leaves the home team as it was. It and heroLock must
    // be filled before the grid loop, which may already call showHero.
    chosen = sc->team;
    heroLock = t.store->load<std::map<int, bool>>("heroLock");
    canvasThroughCamera(*sc, true);
    setText(self, "title", t.getLocalString("chooseHeroTitle"));
    setText(self, "key/name", t.getLocalString("heroKeyCount"));
    setText(self, "key/text", std::to_string(t.store->load<int>("key")));
    setText(self, "start/text", t.getLocalString("confirmTeam"));
    setText(self, "unlock/text", t.getLocalString("unlockByKey"));
    setText(self, "achieveUnlock", t.getLocalString("achieveUnlockDes"));
    // Listeners hold the panel weakly, so a click that arrives after its destruction does nothing.
    engine::Weak<chooseHero> weak(this);
    buttonAt(self, "close").onClick.addListener([weak] {
        if (chooseHero* p = weak.get()) p->close();
    });
    buttonAt(self, "start").onClick.addListener([weak] {
        if (chooseHero* p = weak.get()) p->confirm();
    });

    const std::vector<int>& heroList = t.constConfig[0].heroList;
    // The scroll content and the layout inside it get the same height, computed from the number of
    // heroes.
    childAt(self, "heros/Viewport/Content").rect().sizeDelta.y = static_cast<float>(teamGridHeight(heroList.size()));
    engine::Node& grid = childAt(self, "heros/Viewport/Content/layout");
    grid.rect().sizeDelta.y = static_cast<float>(teamGridHeight(heroList.size()));
    const auto headTemplate = t.loadTemplate("head");
    for (size_t j = 0; j < heroList.size(); ++j) {
        const int h = heroList[j];
        const heroMeta& meta = t.heroConfig[h];
        engine::Node& entry = w.templates().instantiate(*headTemplate, grid);
        entry.name = fmt::format("head{}", j);
        // The index in heroList is the grid position, which decides whether a locked hero is
        // hidden; it is not the hero id.
        const int p = static_cast<int>(j);
        // An open hero shows its real name and icon even at a hidden position; only one both
        // locked and hidden gets the question marks.
        if (available(h) || !hiddenHeroSlot(p)) {
            setSprite(entry, "icon", "icon/" + meta.icon);
            setText(entry, "name", t.getLocalString(fmt::format("heroName{}", h)));
        } else {
            setText(entry, "name", t.getLocalString("????"));
            setSprite(entry, "icon", "icon/" + meta.icon + "_unlock");
        }
        if (available(h)) show(entry, "lock", false);
        engine::Weak<engine::Node> entryWeak(&entry);
        if (auto* b = entry.getComponent<engine::Button>())
            b->onClick.addListener([weak, h, entryWeak, p] {
                if (chooseHero* panel = weak.get()) {
                    Tools::current().playAudio("click");
                    panel->showHero(h, entryWeak.get(), p);
                }
            });
        // The panel starts on the first team member. With an empty team no hero is shown until a
        // head is clicked.
        if (!sc->team.empty() && h == sc->team[0]) showHero(h, &entry, p);
    }
    refreshChosen();
}

void chooseHero::showHero(int h, engine::Node* entry, int p) {
    Tools& t = Tools::current();
    engine::World& w = world();
    engine::Node& self = node();
    // The previous model goes first, otherwise each viewed hero would leave its model in the
    // container.
    if (engine::Node* m = shownModel.get()) w.destroy(m);
    shownModel.reset();
    const heroMeta& meta = t.heroConfig[h];
    engine::Node& container = childAt(self, "modelContainer");
    // The unit visual, mirrored, for the front end that draws models here; the detail icon shows
    // the hero on every front end.
    engine::Node& model = w.templates().instantiate(*t.loadResource("KORU/KORU_Units/" + meta.model), container);
    model.name = "model";
    model.setLocalScale({-500, 500, 1});
    shownModel = &model;
    const bool open = available(h);
    const bool keyable = !hiddenHeroSlot(p);
    // At most one of the three shows: pick for an open hero, unlock for a locked one a key can
    // open, the achievement hint for a locked hidden one.
    show(self, "choose", open);
    show(self, "unlock", !open && keyable);
    show(self, "achieveUnlock", !open && !keyable);
    setText(self, "choose/text", t.getLocalString("pick"));
    for (const char* part : {"name", "story", "skillDes"}) show(self, part, true);
    if (open || keyable) {
        setText(self, "name", t.getLocalString(fmt::format("heroName{}", h)));
        setText(self, "story", t.getLocalString(fmt::format("heroStory{}", h)));
        setText(self, "skillDes", t.getLocalString(fmt::format("heroSkillDes{}", h)));
        setSprite(self, "modelContainer/icon", "icon/" + meta.icon);
    } else {
        for (const char* part : {"name", "story", "skillDes"}) setText(self, part, "????");
        setSprite(self, "modelContainer/icon", "icon/" + meta.icon + "_unlock", {0, 0, 0, 1});
        if (engine::Node* m = shownModel.get())
        {
            // The model of a hidden hero is tinted black throughout, so only its outline shows.
            std::vector<engine::SpriteRig*> rigs;
            engine::getComponentsInChildren(*m, rigs);
            for (auto* rig : rigs) rig->color = {0, 0, 0, 1};
        }
    }
    auto at = std::find(chosen.begin(), chosen.end(), h);
    // Index in the working team, or -1 when not picked; with a team of 7, 4, 9, hero 4 gives 1 and
    // the button reads "remove".
    chosenIndex = at == chosen.end() ? -1 : static_cast<int>(at - chosen.begin());
    if (chosenIndex >= 0) setText(self, "choose/text", t.getLocalString("remove"));
    shownId = h;
    shownEntry = entry;
    shownPosition = p;
    engine::Weak<chooseHero> weak(this);
    engine::Button& choose = buttonAt(self, "choose");
    // This runs for every hero shown, so the old listener must go; with two of them one press
    // would pick the hero and remove it again.
    choose.onClick.removeAllListeners();
    choose.onClick.addListener([weak] {
        if (chooseHero* panel = weak.get()) panel->pickOrRemove();
    });
    engine::Button& unlockButton = buttonAt(self, "unlock");
    unlockButton.onClick.removeAllListeners();
    unlockButton.onClick.addListener([weak] {
        if (chooseHero* panel = weak.get()) panel->unlock();
    });
}

void chooseHero::pickOrRemove() {
    Tools& t = Tools::current();
    t.playAudio("click");
    const int h = shownId;
    // Nothing shown yet, or a locked hero: neither may enter the team.
    if (h == -1 || !available(h)) return;
    auto at = std::find(chosen.begin(), chosen.end(), h);
    if (at == chosen.end()) {
        // A full team refuses a fourth hero instead of replacing one.
        if (chosen.size() >= 3) {
            t.showTips(t.getLocalString("chooseHeroFull"));
            return;
        }
        chosen.push_back(h);
        setText(node(), "choose/text", t.getLocalString("remove"));
        chosenIndex = static_cast<int>(chosen.size()) - 1;
    } else {
        // Later heroes move up one slot, so removing the second of three puts the third in slot 1.
        chosen.erase(at);
        setText(node(), "choose/text", t.getLocalString("pick"));
        chosenIndex = -1;
    }
    refreshChosen();
}

void chooseHero::unlock() {
    Tools& t = Tools::current();
    t.playAudio("click");
    const int h = shownId;
    if (h == -1) return;
    const keyUnlock result = unlockHeroByKey(*t.store, h, shownPosition);
    if (result == keyUnlock::noKey) {
        t.showTips(t.getLocalString("noKey"));
        return;
    }
    if (result != keyUnlock::unlocked) return;
    // The panel's own copy of the locks must follow the store, or available() would still refuse
    // the hero in pickOrRemove.
    heroLock[h] = true;
    engine::Node& self = node();
    setText(self, "key/text", std::to_string(t.store->load<int>("key")));
    // The entry is null when the hero was shown from a team slot, so the grid head then keeps its
    // lock mark.
    if (engine::Node* e = shownEntry.get()) show(*e, "lock", false);
    show(self, "choose", true);
    show(self, "unlock", false);
}

// Redraws the three team slots from the working list; call it after each change to that list. With
// two heroes, slots 0 and 1 are filled and slot 2 is blank and does nothing when pressed.
void chooseHero::refreshChosen() {
    Tools& t = Tools::current();
    engine::Node& self = node();
    engine::Weak<chooseHero> weak(this);
    for (size_t j = 0; j < 3; ++j) {
        const std::string slot = fmt::format("chooseHead{}", j);
        engine::Button& press = buttonAt(self, slot);
        press.onClick.removeAllListeners();
        const bool filled = j < chosen.size();
        show(self, slot + "/icon", filled);
        show(self, slot + "/name", filled);
        if (!filled) continue;
        const int h = chosen[j];
        setSprite(self, slot + "/icon", "icon/" + t.heroConfig[h].icon);
        setText(self, slot + "/name", t.getLocalString(fmt::format("heroName{}", h)));
        // Captures the hero id rather than the slot index, since slots shift on removal. No grid
        // entry or position is passed on.
        press.onClick.addListener([weak, h] {
            if (chooseHero* panel = weak.get()) {
                Tools::current().playAudio("click");
                panel->showHero(h, nullptr, -1);
            }
        });
    }
}

void chooseHero::leave() {
    if (sc) canvasThroughCamera(*sc, false);
    if (sc)
        if (engine::Node* cave = sc->node().find("caveGray")) cave->setActive(true);
    world().destroy(&node());
}

void chooseHero::confirm() {
    Tools& t = Tools::current();
    t.playAudio("click");
    // The list never grows past three by picking, so this lets only a full team through; the panel
    // stays open otherwise.
    if (chosen.size() < 3) {
        t.showTips(t.getLocalString("needChoose3"));
        return;
    }
    sc->team = chosen;
    t.store->save("team", sc->team);
    // Taken before leave(), which destroys this panel's node, so the last call doesn't touch a
    // member of the panel.
    systemControl* home = sc;
    leave();
    home->renewTeamFigures();
}

// Drops the working team, but heroes unlocked meanwhile stay unlocked because unlock() has already
// saved them.
void chooseHero::close() {
    Tools::current().playAudio("click");
    leave();
}

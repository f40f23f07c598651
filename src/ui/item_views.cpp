/*
 * Draws the item side of a run: methods are told that something changed, read the current state
 * back through the run's ItemContext, and bring icons, labels and panels into line with it. The
 * component has to wake on the node that carries ItemContext, because awake() stores the handle
 * that run() hands to the drawing methods. Nodes are held as weak handles and looked up again at
 * use, so a destroyed icon or panel reads as null instead of dangling. The item bar and the
 * tooltip are built on first need and then reused, while the curse offer, the potion choice and
 * the drink effect are built anew for each showing. Callbacks put on widgets reach back through
 * weak handles and ask for the state when they fire, not when they were bound.
 */
#include "ui/item_views.h"

#include <algorithm>
#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "ui/item_widgets.h"
#include "ui/tooltip_rules.h"
#include "items/prize_wheel.h"
#include "services/tools.h"
#include "ui/equip_icon_input.h"

namespace {

// A path that finds no node, or a node without a Label, is skipped without an error, so a template
// may omit the part. A misspelt path therefore shows up only as text that does not change.
void setLabel(engine::Node& root, const char* path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* l = n->getComponent<engine::Label>()) l->text = text;
}

void setSprite(engine::Node& root, const char* path, const std::string& sprite) {
    if (engine::Node* n = root.find(path))
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = sprite;
}

void setColour(engine::Node& root, const char* path, engine::Color c) {
    if (engine::Node* n = root.find(path))
        if (auto* img = n->getComponent<engine::Image>()) img->color = c;
}

void showCount(const engine::Weak<engine::Label>& label, int value) {
    if (engine::Label* l = label.get()) l->text = std::to_string(value);
}


}  // namespace

// Binds the pointer widget the icon's template carries (a fault of the template when it has none).
void bindItemIcon(engine::Node& icon, float longCheckTime, call touchcall, call longTouchCall, call longTouchEndCall,
                  call beginDragCall, call onDragCall, call endDragCall, bool battleChangeLongTouch) {
    // The callbacks are moved into the widget, so the caller's copies are used up here. A null
    // callback stands for a gesture the icon does not handle, as the curse icons do for dragging.
    itemIconInput* input = widgetOf<itemIconInput>(icon);
    if (!input) throw DataFault("item icon \"" + icon.name + "\" has no buttonEvent");
    input->initButton(longCheckTime, std::move(touchcall), std::move(longTouchCall), std::move(longTouchEndCall),
                      std::move(beginDragCall), std::move(onDragCall), std::move(endDragCall), battleChangeLongTouch);
}


runItemViews* itemViewsOf(const ItemContext& m) {
    // The cast yields nullptr when the registered views are not a runItemViews, so callers have to
    // test the result.
    return dynamic_cast<runItemViews*>(m.views.get());
}

// Any negative soliderIndex means the bag. For example (-1, 4) looks up
// "bottomBack/equipBag/equip4" and (1, 2) looks up "bottomBack/solider1/equip2". The result is
// also null when the canvas exists but has no node at that path.
engine::Node* equipPlaceAnchor(const ItemContext& m, int soliderIndex, int equipIndex) {
    engine::Node* canvas = m.battle().canvas.get();
    if (!canvas) return nullptr;
    if (soliderIndex < 0) return canvas->find("bottomBack/equipBag/equip" + std::to_string(equipIndex));
    return canvas->find("bottomBack/solider" + std::to_string(soliderIndex) + "/equip" +
                        std::to_string(equipIndex));
}

ItemContext* runItemViews::run() const { return mg_.get(); }

// Registers this view with the run and looks up the fixed nodes. A missing ItemContext throws,
// since nothing could be drawn without it; a missing coin or talent label only leaves its handle
// empty, and showCount then does nothing.
void runItemViews::awake() {
    ItemContext* m = node().getComponent<ItemContext>();
    if (!m) throw DataFault("the item views \"itemViews\" sit on the run controller's node");
    mg_ = m;
    m->views.provide(*this, *this);
    engine::Node& root = node();
    sellNode = root.find("sellNode");
    if (auto* n = root.find("top/coinText")) coinText = n->getComponent<engine::Label>();
    if (auto* n = root.find("top/talentText")) talentText = n->getComponent<engine::Label>();
}

// ---------------------------------------------------------------- equipment

void runItemViews::renewEquipIcon(int soliderIndex, int equipIndex) {
    ItemContext* m = run();
    if (!m) return;
    engine::World& w = world();
    // The slot is taken by reference so that the new or cleared handle is written straight back
    // into the array. at() throws on an index outside the six bag places or the three heroes' four
    // slots, even when there is no anchor to draw on.
    engine::Weak<engine::Node>& slot =
        soliderIndex < 0 ? equipBagNode.at(static_cast<size_t>(equipIndex))
                         : soliderEquipNode.at(static_cast<size_t>(soliderIndex)).at(static_cast<size_t>(equipIndex));
    engine::Node* anchor = equipPlaceAnchor(*m, soliderIndex, equipIndex);
    const ItemPair item = m->inventory().equipAt(soliderIndex, equipIndex);
    // Item id -2 marks a locked hero slot and any other value hides the lock. This runs before the
    // early return below, because a locked slot has a negative id and would leave there.
    if (soliderIndex >= 0 && anchor)
        if (engine::Node* lock = anchor->find("lock")) lock->setActive(item[0] == -2);
    engine::Node* icon = slot.get();
    // An icon already marked for destruction still answers through its handle. Treating it as
    // absent makes the code below build a fresh one instead of filling a node that is about to
    // vanish.
    if (icon && icon->destroyPending()) icon = nullptr;
    // Every negative id, empty or locked, ends with no icon in the place. The handle is cleared at
    // once so that later calls do not find the dying node.
    if (item[0] < 0 || !anchor) {
        if (icon) w.destroy(icon);
        slot.reset();
        return;
    }
    if (!icon) {
        icon = &w.templates().instantiate(*Tools::current().loadTemplate("equipIcon"), *anchor);
        slot = icon;
    } else {
        // An existing icon is put back under its anchor and, just below, back to the anchor's
        // origin and scale, so redrawing a place also undoes any move the icon has made.
        icon->setParent(anchor, false);
    }
    icon->rect().anchoredPosition = {0, 0};
    icon->setLocalScale({1.1f, 1.1f, 1});
    renewEquipIconShow(*icon, item[0], item[1]);
    // The icon's own component is told which place it stands for, and its drag flag is cleared, so
    // a reused icon does not keep an old place or a half-finished drag.
    if (auto* e = icon->getComponent<equipIcon>()) {
        e->mg = m;
        e->soliderIndex = soliderIndex;
        e->equipIndex = equipIndex;
        e->dragging = false;
    }
}

// Works on any node with the icon's child names, not only on icons held in the slot arrays. It
// reads the equipment record alone and needs no run, and it sets every part again because the icon
// may have shown another item before.
void runItemViews::renewEquipIconShow(engine::Node& icon, int id, int level) {
    Tools& t = Tools::current();
    const equipMeta& e = t.equipConfig[id];
    const std::vector<float>& colour = t.fetterConfig[e.fetter].fetterColor;
    if (colour.size() < 3)
        throw DataFault("fetter " + std::to_string(e.fetter) + ": fetterColor needs three components");
    // The configured colour runs from 0 to 255 and the image wants 0 to 1, so a component of 51
    // becomes 0.2. The size check above keeps the three reads inside the vector.
    setColour(icon, "mask/back", {colour[0] / 255, colour[1] / 255, colour[2] / 255, 1});

    if (engine::Node* n = icon.find("mask/icon")) {
        // Body armour is a whole rig part, named by its path; the rest are sprites of the
        // equipment atlas, named by the last part of the path.
        const size_t slash = e.image.rfind('/');
        // A path such as "a/b/sword" becomes "equip/sword", unless the position is 2, where the
        // whole path is kept. A name without a slash is used unchanged.
        const std::string name = e.position == 2 || slash == std::string::npos
                                     ? e.image
                                     : std::string("equip/") + e.image.substr(slash + 1);
        // The atlas is searched by the last path part alone, also for position 2. When there is no
        // slash the substring starts at 0, because npos + 1 must not be relied on here. An image
        // not found falls back to 96 by 96 before the limit is applied.
        const engine::Sprite* art =
            t.equipImage.find(e.image.substr(slash == std::string::npos ? 0 : slash + 1));
        // Three screen pixels per art pixel, as the units are drawn; weapons lie diagonally.
        float width = art ? static_cast<float>(art->width) * 3 : 96,
              height = art ? static_cast<float>(art->height) * 3 : 96;
        const float bound = e.weaponType != 0 ? 150.0f : 80.0f;
        // Shrinks the longer side to the limit and keeps the proportions; smaller art is not
        // enlarged. Art of 32 by 16 gives 96 by 48: under the limit of 80 that becomes 80 by 40,
        // while under a weapon's 150 it stays as it is.
        if (std::max(width, height) > bound) {
            if (width >= height) {
                // The other side has to be scaled first, since the formula needs the old width;
                // setting width to the limit beforehand would make the ratio 1.
                height = height * bound / width;
                width = bound;
            } else {
                width = width * bound / height;
                height = bound;
            }
        }
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = name;
        n->rect().sizeDelta = {width, height};
        n->setLocalRotation(e.weaponType != 0 ? -45.0f : 0.0f);
    }

    static constexpr engine::Color borders[5] = {
        {1, 1, 1, 1}, {0.76f, 1, 0.35f, 1}, {0.3f, 0.74f, 1, 1}, {0.84f, 0.2f, 1, 1}, {1, 0.6f, 0, 1}};
    // The border table has five entries, so this check has to come before the lookup that follows.
    if (e.quality < 0 || e.quality > 4)
        throw DataFault("equipment " + std::to_string(id) + ": quality is 0..4");
    setColour(icon, "mask/border", borders[e.quality]);

    // All stars are switched off first because a reused icon may still show the stars of its
    // former level.
    for (const char* s : {"star0", "star1", "star2", "star10", "star11"})
        if (engine::Node* n = icon.find(s)) n->setActive(false);
    auto show = [&](const char* s) {
        if (engine::Node* n = icon.find(s)) n->setActive(true);
    };
    // Level 0 lights one star, level 1 the separate pair star10 and star11, and level 2 the three
    // stars star0 to star2. Any other level leaves the icon without stars.
    if (level == 0) show("star0");
    if (level == 1) {
        show("star10");
        show("star11");
    }
    if (level == 2) {
        show("star0");
        show("star1");
        show("star2");
    }
}

namespace {

void showUp(engine::Weak<engine::Node>& icon, bool show) {
    if (engine::Node* n = icon.get())
        if (engine::Node* up = n->find("up")) up->setActive(show);
}

}  // namespace

// The marker belongs to the icon and not to the place, so an empty place shows nothing. An index
// outside the arrays throws through at().
void runItemViews::showMergeMarker(int soliderIndex, int equipIndex, bool show) {
    showUp(soliderIndex < 0 ? equipBagNode.at(static_cast<size_t>(equipIndex))
                            : soliderEquipNode.at(static_cast<size_t>(soliderIndex)).at(static_cast<size_t>(equipIndex)),
           show);
}

void runItemViews::hideMergeMarkers() {
    for (auto& icon : equipBagNode) showUp(icon, false);
    for (auto& hero : soliderEquipNode)
        for (auto& icon : hero) showUp(icon, false);
}

// ---------------------------------------------------------------- the item bar

engine::Node* runItemViews::itemBarPart(const char* part) {
    // Finds the bar by name on each call and builds it only when the canvas has none. The three
    // handles and the button's click are set only in that building step, so the click listener is
    // added once per bar. A null result means no canvas or no part of that name.
    ItemContext* m = run();
    engine::Node* canvas = m ? m->battle().canvas.get() : nullptr;
    if (!canvas) return nullptr;
    engine::Node* bar = canvas->find("itemBar");
    if (!bar) {
        Tools& t = Tools::current();
        bar = &t.setAObject(*t.loadTemplate("itemBar"), *canvas, 0, 0);
        bar->rect().anchoredPosition = {0, 0};
        // Just above the room panels: under the road map, the dialogs and the tooltip, whenever
        // the first item of the bar comes.
        if (engine::Node* rooms = canvas->find("roomNode")) bar->setSiblingIndex(rooms->siblingIndex() + 1);
        blessIconParent = bar->find("blessIconParent");
        evilEnergyButton = bar->find("evilEnergyButton");
        evilEnergyListNode = bar->find("evilEnergyList");
        // The button keeps this listener for as long as it lives, so the listener holds a weak
        // handle to the view and does nothing once the view is gone.
        engine::Weak<runItemViews> self(this);
        if (engine::Node* b = evilEnergyButton.get())
            if (auto* button = b->getComponent<engine::Button>())
                button->onClick.addListener([self] {
                    if (runItemViews* v = self.get()) {
                        Tools::current().playAudio("click");
                        v->openEvilEnergyList();
                    }
                });
    }
    return bar->find(part);
}

// ---------------------------------------------------------------- blessings

void runItemViews::blessingAdded(int id) {
    // Without a canvas an empty handle is still appended. blessingRemoved erases by bag position,
    // so the list must keep one entry per blessing or later removals would hit the wrong icon.
    engine::Node* parent = itemBarPart("blessIconParent");
    if (!parent) {
        blessIconList.emplace_back();
        return;
    }
    Tools& t = Tools::current();
    const blessMeta& meta = t.blessConfig[id];
    blessIconParent = parent;
    engine::Node& icon = t.setAObject(*t.loadTemplate("blessIcon"), *parent, 0, 0);
    blessIconList.emplace_back(&icon);
    if (engine::Node* art = icon.find("icon"))
        if (auto* img = art->getComponent<engine::Image>()) img->sprite = "icon/" + meta.icon;

    // Press-and-hold shows the tooltip; the icon drags only onto a prize wheel that asks for a
    // blessing as its price.
    engine::Weak<engine::Node> weakIcon(&icon);
    engine::Weak<runItemViews> self(this);
    // Asked again at each drag event, because the wheel can appear, go or stop asking for a
    // blessing after the icon was bound. With no such wheel the begin and move steps do nothing
    // and the icon stays put.
    auto dragging = [self] {
        runItemViews* v = self.get();
        ItemContext* m = v ? v->run() : nullptr;
        if (!m) return false;
        const prizeWheelPrice* w = m->prizeWheel.get();
        return w && w->wheelAsksBlessing();
    };
    bindItemIcon(
        icon, 0, nullptr,
        [self, id, weakIcon](engine::PointerEvent*) {
            if (runItemViews* v = self.get()) v->showItemTips(id, "bless", 0, weakIcon.get());
        },
        [self](engine::PointerEvent*) {
            if (runItemViews* v = self.get()) v->hideItemTips();
        },
        [self, dragging](engine::PointerEvent*) {
            if (runItemViews* v = self.get(); v && dragging()) v->hideItemTips();
        },
        [dragging, weakIcon](engine::PointerEvent* e) {
            engine::Node* n = weakIcon.get();
            if (!n || !e || !dragging()) return;
            // The icon's centre follows the pointer, whatever its pivot.
            const engine::Vec2 size = n->rectSize(), pivot = n->rect().pivot;
            // Shifts the pointer position by the distance from the icon's centre to its pivot.
            // With pivot (0, 1) and a size of 52 by 52 the node is set 26 to the left of the
            // pointer and 26 above it, which puts the centre under the pointer.
            n->setPosition({e->position.x + (pivot.x - 0.5f) * size.x, e->position.y + (pivot.y - 0.5f) * size.y, 0});
        },
        [self, id, weakIcon](engine::PointerEvent*) {
            runItemViews* v = self.get();
            ItemContext* m = v ? v->run() : nullptr;
            engine::Node* n = weakIcon.get();
            if (!m || !n) return;
            // The wheel judges the drop by where the icon is; the bag gives the blessing up.
            prizeWheelPrice* w = m->prizeWheel.get();
            // The order of the conditions matters: the wheel is offered the blessing only if it is
            // asking for one, and the bag loses it only after the wheel has taken it. In every
            // other case the layout call below just returns the icon to its row.
            if (w && w->wheelAsksBlessing() && w->wheelTakesBlessing(*n, id)) m->blessings().loseBless(id);
            v->layoutBlessIcons();
        });
    layoutBlessIcons();
}

// Takes the bag position of the removed blessing, not its id. A position past the end removes
// nothing, but the row is still laid out again. Erasing the entry keeps the list parallel to the
// bag.
void runItemViews::blessingRemoved(size_t at) {
    if (at < blessIconList.size()) {
        if (engine::Node* icon = blessIconList[at].get()) world().destroy(icon);
        blessIconList.erase(blessIconList.begin() + static_cast<long>(at));
    }
    layoutBlessIcons();
}

void runItemViews::layoutBlessIcons() {
    // In bag order; the names give the autoplay bot stable paths.
    int shown = 0;
    // Empty handles and icons about to be destroyed take no place, so the row closes up over them.
    // The counter rises only for live icons; both the names and the positions come from it and are
    // renumbered after each change.
    for (auto& w : blessIconList) {
        engine::Node* icon = w.get();
        if (!icon || icon->destroyPending()) continue;
        icon->name = "blessIcon" + std::to_string(shown);
        icon->rect().anchorMin = icon->rect().anchorMax = {0, 1};
        icon->rect().pivot = {0, 1};
        // Three to a row under the map button, clear of it, of the room panels and of the potion
        // bar for 18 blessings; a longer bag goes on downwards.
        icon->rect().anchoredPosition = {static_cast<float>(shown % 3) * 52.0f, -static_cast<float>(shown / 3) * 52.0f};
        ++shown;
    }
}

// ---------------------------------------------------------------- curses

bool runItemViews::listOpen() const {
    const engine::Node* list = evilEnergyListNode.get();
    return list && list->activeSelf();
}

void runItemViews::showEvilEnergyButton() {
    ItemContext* m = run();
    if (!m) return;
    // Called for its effect: it builds the bar if needed, and that fills evilEnergyButton, which
    // is read next.
    itemBarPart("evilEnergyButton");
    engine::Node* b = evilEnergyButton.get();
    if (!b) return;
    const std::vector<int>& held = m->curses().evilEnergy;
    b->setActive(!held.empty());
    setLabel(*b, "num", std::to_string(held.size()));
}

void runItemViews::cursesChanged() {
    ItemContext* m = run();
    if (!m) return;
    // openEvilEnergyList is a toggle, so the first call closes the open list and the second opens
    // it again with the new contents. When the last curse has gone the second call is left out and
    // the list stays closed.
    if (listOpen()) {
        openEvilEnergyList();
        if (!m->curses().evilEnergy.empty()) openEvilEnergyList();
    }
    showEvilEnergyButton();
}

// Toggles the list: an open one is hidden together with the tooltip, which may belong to one of
// its icons. A closed one is emptied and filled afresh from the curses held, so it needs no
// updating while it is hidden.
void runItemViews::openEvilEnergyList() {
    ItemContext* m = run();
    if (!m) return;
    itemBarPart("evilEnergyList");
    engine::Node* list = evilEnergyListNode.get();
    if (!list) return;
    if (list->activeSelf()) {
        list->setActive(false);
        hideItemTips();
        return;
    }
    list->setActive(true);
    engine::Node* layout = list->find("layout");
    if (!layout) throw DataFault("the curse list panel has no \"layout\"");
    engine::World& w = world();
    // The index walks forward over the children, which works only while destroy leaves them in the
    // list until later. If they were removed at once, the loop would skip every second icon.
    for (size_t i = 0; i < layout->childCount(); ++i) w.destroy(layout->child(i));
    const std::vector<int>& held = m->curses().evilEnergy;
    const int count = static_cast<int>(held.size());
    // The height grows by one row step of 70 for each full five curses, by integer division: 4
    // curses give 100, 7 give 170 and 12 give 240.
    list->rect().sizeDelta = {450, static_cast<float>((count / 5) * 70 + 100)};
    Tools& t = Tools::current();
    engine::Weak<runItemViews> self(this);
    for (int i = 0; i < count; ++i) {
        const int id = held[static_cast<size_t>(i)];
        engine::Node& icon = t.setAObject(*t.loadTemplate("blessIcon"), *layout, 0, 0);
        icon.name = "blessIcon" + std::to_string(i);
        icon.rect().anchorMin = icon.rect().anchorMax = {0, 1};
        icon.rect().pivot = {0, 1};
        // Five to a row from the top left corner, with the same row step as the panel's height:
        // icon 7 sits in column 2 of row 1, at (160, -70).
        icon.rect().anchoredPosition = {static_cast<float>(i % 5) * 80.0f, -static_cast<float>(i / 5) * 70.0f};
        setSprite(icon, "icon", "icon/evilEnergy" + std::to_string(id));
        if (engine::Node* back = icon.find("back"))
            if (auto* img = back->getComponent<engine::Image>()) img->color = {1, 0, 0, 1};
        engine::Weak<engine::Node> weakIcon(&icon);
        // Holding shows the tooltip and letting go hides it, as with blessings, but the three drag
        // callbacks are null, so a curse icon takes no part in the wheel's drag.
        bindItemIcon(
            icon, 0, nullptr,
            [self, id, weakIcon](engine::PointerEvent*) {
                if (runItemViews* v = self.get()) v->showItemTips(id, "evilEnergy", 0, weakIcon.get());
            },
            [self](engine::PointerEvent*) {
                if (runItemViews* v = self.get()) v->hideItemTips();
            },
            nullptr, nullptr, nullptr);
    }
}

// A panel marked for destruction counts as gone, so the answer is already false right after
// closeCurseOffer, although the handle is not cleared there.
bool runItemViews::curseOfferShown() const {
    const engine::Node* offer = curseOffer_.get();
    return offer && !offer->destroyPending();
}

void runItemViews::closeCurseOffer() {
    if (engine::Node* offer = curseOffer_.get()) world().destroy(offer);
}

// Returns false when there is no canvas to show the offer on, in which case neither callback will
// run, and true once the panel is up. A click only plays the sound and calls the matching
// callback; it does not close the panel, so that is left to the callback's side through
// closeCurseOffer.
bool runItemViews::showCurseOffer(int id, bool redraw, std::function<void()> accepted, std::function<void()> redrawn) {
    ItemContext* m = run();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!parent) return false;
    Tools& t = Tools::current();
    t.playAudio("curse");
    engine::Node& panel = t.setAObject(*t.loadTemplate("getEvilEnergy"), *parent, parent->position().x,
                                       parent->position().y);
    setSprite(panel, "icon/icon", "icon/evilEnergy" + std::to_string(id));
    setLabel(panel, "name", t.getLocalString("evilEnergyName" + std::to_string(id)));
    setLabel(panel, "des", t.getLocalString("evilEnergyDes" + std::to_string(id)));
    curseOffer_ = &panel;
    engine::Weak<engine::Node> weakPanel(&panel);
    // A panel already on its way out takes no second click in the same frame.
    auto answer = [weakPanel](const std::function<void()>& then) {
        // The callback is captured by value because the click comes long after showCurseOffer has
        // returned and its parameters are gone.
        return [weakPanel, then] {
            engine::Node* p = weakPanel.get();
            if (!p || p->destroyPending()) return;
            Tools::current().playAudio("click");
            if (then) then();
        };
    };
    // The accept button is on the panel's root node, and the redraw button is its child "re". That
    // child is hidden, and gets no listener, when no redraw is offered.
    if (auto* accept = panel.getComponent<engine::Button>()) accept->onClick.addListener(answer(accepted));
    engine::Node* re = panel.find("re");
    if (re) re->setActive(redraw);
    if (!re || !redraw) return true;
    setLabel(*re, "text", t.getLocalString("refresh"));
    if (auto* button = re->getComponent<engine::Button>()) button->onClick.addListener(answer(redrawn));
    return true;
}

// ---------------------------------------------------------------- potions

void runItemViews::placePotionBar() {
    ItemContext* m = run();
    engine::Node* root = m ? m->battle().canvas.get() : nullptr;
    // A bar that is already on the canvas is left alone, so a repeated call neither adds a second
    // bar nor redraws the first.
    if (!root || root->find("potionBar")) return;
    engine::Node& bar = world().templates().instantiate(*Tools::current().loadTemplate("potionBar"), *root);
    for (size_t i = 0; i < magicIcon.size(); ++i) {
        magicIcon[i] = bar.find("magic" + std::to_string(i) + "/potionIcon");
        // The slot handles are checked here because the later methods skip an empty handle without
        // a word; a template lacking a slot fails at once instead.
        if (!magicIcon[i]) throw DataFault("prefab/potionBar has no magic" + std::to_string(i) + "/potionIcon");
    }
    showMagicBag();
}

void runItemViews::showMagicBag() {
    ItemContext* m = run();
    if (!m) return;
    // The icon sits on its slot's button: an empty slot shows the bare frame.
    for (size_t i = 0; i < magicIcon.size(); ++i) showPotionSlot(static_cast<int>(i));
    checkMagicUse();
}

// Redraws one slot from the bag, where id -1 means empty and hides the icon. An index outside the
// bar or the bag changes nothing. The "cantUse" marks are not touched here; checkMagicUse sets
// them.
void runItemViews::showPotionSlot(int index) {
    ItemContext* m = run();
    if (!m || index < 0 || static_cast<size_t>(index) >= magicIcon.size()) return;
    const std::vector<ItemPair>& bag = m->potions().magicBag;
    engine::Node* icon = magicIcon[static_cast<size_t>(index)].get();
    if (!icon || static_cast<size_t>(index) >= bag.size()) return;
    if (bag[static_cast<size_t>(index)][0] != -1) showMagicIcon(*icon, bag[static_cast<size_t>(index)]);
    else icon->setActive(false);
}

// The pair holds the potion id and its energy, so an energy of 60 reads "60%". The copy choice
// draws its icons with this method too. The id must be that of a real potion, so callers sort out
// empty slots first.
void runItemViews::showMagicIcon(engine::Node& go, const ItemPair& magic) {
    Tools& t = Tools::current();
    if (engine::Node* n = go.find("icon")) {
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = "icon/" + t.potionConfig[magic[0]].icon;
    }
    if (engine::Node* n = go.find("energy/num"))
        if (auto* label = n->getComponent<engine::Label>()) label->text = std::to_string(magic[1]) + "%";
    go.setActive(true);
}

void runItemViews::checkMagicUse() {
    ItemContext* m = run();
    if (!m) return;
    Tools& t = Tools::current();
    const potionState& p = m->potions();
    for (size_t i = 0; i < magicIcon.size(); ++i) {
        engine::Node* icon = magicIcon[i].get();
        engine::Node* mark = icon ? icon->find("cantUse") : nullptr;
        if (!mark) continue;
        const bool empty = i >= p.magicBag.size() || p.magicBag[i][0] == -1;
        // The empty test has to stand on the left: it also covers a slot beyond the bag's end, and
        // short-circuiting then keeps the bag and the potion table from being read with a bad
        // index.
        mark->setActive(empty || !p.potionUsableNow(t.potionConfig[p.magicBag[i][0]].useType));
    }
}

// The drink's visual: the potion's icon in the middle of the screen, growing, then fading.
void runItemViews::showDrinkEffect(const std::string& icon) {
    ItemContext* m = run();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!parent) return;
    engine::World& w = world();
    engine::Node& effect = w.templates().instantiate(*Tools::current().loadTemplate("otherGfx/potionEffect"), *parent);
    engine::Weak<engine::Image> image;
    if (engine::Node* n = effect.find("icon"))
        if (auto* img = n->getComponent<engine::Image>()) {
            img->sprite = "icon/" + icon;
            image = img;
        }
    // The timings fit together: the icon grows for 0.5 seconds, starts to fade at 0.3, and the
    // fade of 0.2 ends at 0.5, when the node is destroyed. Changing one of them means changing the
    // others.
    w.tweens().scale(effect, {20, 20, 20}, 0.5f);
    engine::Node* e = &effect;
    w.after(e, 0.3f, [&w, e, image] {
        if (engine::Image* img = image.get()) w.tweens().fade(*img, 0, 0.2f);
        w.after(e, 0.2f, [&w, e] { w.destroy(e); });
    });
}

void runItemViews::choosePotionCopy(int copyIndex, std::function<void(int)> copyFrom) {
    ItemContext* m = run();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!parent) return;
    Tools& t = Tools::current();
    engine::World& w = world();
    engine::Node& panel = w.templates().instantiate(*t.loadTemplate("choosePotion"), *parent);
    setLabel(panel, "name", t.getLocalString("choosePotionCopy"));
    setLabel(panel, "purchaseButton/text", t.getLocalString("potionCopy"));
    engine::Node* layout = panel.find("layout");
    if (!layout) throw DataFault("prefab/choosePotion has no layout");
    // The confirm button stays hidden until a potion is picked, since it has no choice to act on
    // before that.
    if (engine::Node* n = panel.find("purchaseButton")) n->setActive(false);

    engine::Weak<runItemViews> self(this);
    engine::Weak<engine::Node> weakPanel(&panel);
    // A way out: closing keeps the copy potion as it was, at its energy.
    if (engine::Node* close = panel.find("close"))
        if (auto* b = close->getComponent<engine::Button>()) {
            close->setActive(true);
            b->onClick.removeAllListeners();
            // Leaves without calling copyFrom. The tooltip is hidden separately because it sits on
            // the canvas and not inside this panel.
            b->onClick.addListener([self, weakPanel] {
                runItemViews* v = self.get();
                if (!v) return;
                Tools::current().playAudio("click");
                v->hideItemTips();
                if (engine::Node* p = weakPanel.get()) v->world().destroy(p);
            });
        }
    auto iconTemplate = t.loadTemplate("potionIcon");
    const std::vector<ItemPair>& bag = m->potions().magicBag;
    for (int j = 0; j < static_cast<int>(bag.size()); ++j) {
        // Leaves out the copy potion itself and the slots without a potion. The loop index j stays
        // the bag position, so the node names can have gaps, and j is what copyFrom finally
        // receives.
        if (j == copyIndex || !m->hasPotionIn(j)) continue;
        engine::Node& icon = w.templates().instantiate(*iconTemplate, *layout);
        icon.name = "potion" + std::to_string(j);
        showMagicIcon(icon, bag[static_cast<size_t>(j)]);
        if (engine::Node* n = icon.find("cantUse")) n->setActive(false);
        if (engine::Node* n = icon.find("choose")) n->setActive(false);
        auto* button = icon.getComponent<engine::Button>();
        if (!button) button = &icon.addComponent<engine::Button>();
        engine::Weak<engine::Node> weakIcon(&icon);
        // The slot number is fixed at binding, but the potion's id is read from the bag at the
        // click, so the tooltip tells what the slot holds at that moment.
        button->onClick.addListener([self, weakPanel, weakIcon, j, copyFrom] {
            runItemViews* v = self.get();
            ItemContext* r = v ? v->run() : nullptr;
            engine::Node* p = weakPanel.get();
            engine::Node* chosen = weakIcon.get();
            if (!r || !p || !chosen) return;
            Tools::current().playAudio("click");
            if (engine::Node* l = p->find("layout"))
                for (auto& c : l->children())
                    if (engine::Node* mark = c->find("choose")) mark->setActive(c.get() == chosen);
            v->showItemTips(r->potions().magicBag[static_cast<size_t>(j)][0], "potion", 0, chosen);
            // Has to follow showItemTips, which creates and fills the tooltip and places it beside
            // the icon; this call then overrides that position.
            v->placeItemTipsBelow(*p);
            engine::Node* confirm = p->find("purchaseButton");
            if (!confirm) return;
            confirm->setActive(true);
            auto* b = confirm->getComponent<engine::Button>();
            if (!b) return;
            // Each pick replaces the confirm listener. Without the removal, picking slot 0 and
            // then slot 2 would leave both listeners in place, and one confirm could copy twice.
            b->onClick.removeAllListeners();
            b->onClick.addListener([self, weakPanel, j, copyFrom] {
                runItemViews* v2 = self.get();
                if (!v2 || !v2->run()) return;
                Tools::current().playAudio("click");
                v2->hideItemTips();
                // The tooltip and the panel are dismissed before copyFrom runs, so whatever the
                // callback draws does not find this choice still open.
                if (engine::Node* p2 = weakPanel.get()) v2->world().destroy(p2);
                if (copyFrom) copyFrom(j);
            });
        });
    }
}

// ---------------------------------------------------------------- coins and talent points

void runItemViews::showCoins(int coins) { showCount(coinText, coins); }

void runItemViews::showTalent(int points) { showCount(talentText, points); }

// ---------------------------------------------------------------- the item tooltip

void runItemViews::showItemTips(int id, const std::string& type, int level, engine::Node* near) {
    ItemContext* m = run();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!parent) return;
    Tools& t = Tools::current();
    engine::Node* panel = blessTips.get();
    if (!panel) {
        panel = &t.setAObject(*t.loadTemplate("blessTips"), *parent, 0, 0);
        panel->name = "blessTips";
        blessTips = panel;
    }
    panel->setActive(true);
    // Being the last sibling draws the tooltip above the rest of the canvas. It is repeated at
    // each showing because panels added since then would otherwise cover it.
    panel->setAsLastSibling();
    // An open question covers it like everything else: nothing shows over its answers.
    for (auto& c : parent->children())
        if (c->name == "askNode" && c->activeSelf() && !c->destroyPending()) {
            // Taking the question's own index pushes the question one place up, so it is drawn
            // over the tooltip. The loop ends right after the move, which reorders the children
            // being walked.
            panel->setSiblingIndex(c->siblingIndex());
            break;
        }
    itemTipsView* view = widgetOf<itemTipsView>(*panel);
    if (!view) throw DataFault("the tooltip panel \"blessTips\" has no tips");
    view->initTips(*m, id, type, level);
    // Beside the icon, inside the screen: below an icon in the upper half, above one in the lower.
    const engine::Vec2 size = panel->rectSize();
    const engine::Vec3 centre = parent->position();
    const engine::Vec2 screen = parent->rectSize();
    engine::Vec3 at = centre;
    if (near && near->isRect()) {
        const engine::Vec2 c = engine::screenRect(*near).centre();
        at = {c.x, c.y, 0};
    }
    const float gap = 40 + size.y / 2;
    // The distance is 40 plus half the tooltip's height, measured from centre to centre. With a
    // height of 200 and a screen centre at y 540, an icon at 700 puts the tooltip at 560 and one
    // at 300 puts it at 440. Without an icon it starts from the screen centre and goes up.
    at.y += at.y > centre.y ? -gap : gap;
    const float halfW = size.x / 2, halfH = size.y / 2;
    const float left = centre.x - screen.x / 2, bottom = centre.y - screen.y / 2;
    // Keeps the whole tooltip on the screen: 400 wide on a screen running from 0 to 1920, a centre
    // at 1850 is drawn back to 1720. If it is larger than the screen, the right and top edges win.
    at.x = std::min(std::max(at.x, left + halfW), left + screen.x - halfW);
    at.y = std::min(std::max(at.y, bottom + halfH), bottom + screen.y - halfH);
    // Never over the button that answers what is shown (a purchase, a question), nor over the item.
    engine::ScreenRect nearRect;
    if (near && near->isRect()) nearRect = engine::screenRect(*near);
    const engine::Vec2 place = tooltipPlace(*panel, {left, bottom, screen.x, screen.y}, {at.x, at.y},
                                            near && near->isRect() ? &nearRect : nullptr, answerButtons(*parent, *panel));
    panel->setPosition({place.x, place.y, 0});
    // It goes when the item or the panel that showed it goes.
    auto* watch = panel->getComponent<tipsOwnerWatch>();
    // The tooltip node is reused, so its watcher is reused as well and pointed at the new item
    // rather than adding one per showing.
    if (!watch) watch = &panel->addComponent<tipsOwnerWatch>();
    watch->watch(near);
}

// Moves a tooltip that already exists and does nothing before the first showItemTips. It is
// centred under the panel with a gap of 8: a panel 300 high centred at y 600 and a tooltip 200
// high give 600 - 150 - 8 - 100 = 342. Only the bottom edge of the screen is guarded, where the
// tooltip may move up over the panel.
void runItemViews::placeItemTipsBelow(engine::Node& panel) {
    ItemContext* m = run();
    engine::Node* tip = blessTips.get();
    engine::Node* parent = m ? m->battle().canvas.get() : nullptr;
    if (!tip || !parent || !panel.isRect()) return;
    const engine::Vec2 size = tip->rectSize();
    const float bottom = parent->position().y - parent->rectSize().y / 2;
    const engine::Vec2 c = engine::screenRect(panel).centre();
    const float y = std::max(c.y - panel.rectSize().y / 2 - 8 - size.y / 2, bottom + size.y / 2);
    tip->setPosition({c.x, y, 0});
}

// Only switches the tooltip off; the node is kept, and the next showItemTips fills it again.
// Calling this with no tooltip, or with a hidden one, does no harm.
void runItemViews::hideItemTips() {
    if (engine::Node* panel = blessTips.get()) panel->setActive(false);
}

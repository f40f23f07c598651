/*
 * Builds and fills two panels on the run's canvas: a hero's details, and the shop's odds with the
 * equipment families. At awake heroTipsPanels finds its RunContext among its parents and binds the
 * hero panels and the top bar buttons to the methods that open them. The hero panel is made once,
 * then hidden and refilled, while the odds panel is built anew each time and destroyed on closing.
 * Button actions hold weak references and look their targets up when pressed, so they do nothing
 * once a target is gone.
 */
#include "ui/hero_tips.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/battle_stats.h"
#include "ui/item_widgets.h"
#include "items/solider.h"
#include "run/run_context.h"
#include "services/tools.h"
#include "ui/profession_roll.h"

namespace {

// Gives nullptr when the root, the path or the label on it is missing, so setText leaves such a
// place unchanged without an error.
engine::Label* labelAt(engine::Node* root, const std::string& path) {
    engine::Node* n = root ? root->find(path) : nullptr;
    return n ? n->getComponent<engine::Label>() : nullptr;
}

void setText(engine::Node* root, const std::string& path, const std::string& text) {
    if (engine::Label* l = labelAt(root, path)) l->text = text;
}

// For nodes a panel can't work without: a missing one throws a DataFault naming the prefab and the
// path, where setText and setSprite would pass over it in silence.
engine::Node* need(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault(fmt::format("prefab/{} has no \"{}\"", root.name, path));
    return n;
}

// Replaces every action of the node's button by this one.
void bind(engine::Node* n, std::function<void()> action) {
    // A node without a Button is left alone, so callers that need one add it first.
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(action));
}

void setSprite(engine::Node* n, const std::string& sprite) {
    if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) img->sprite = sprite;
}

// In this text showRatioTips fills {0} with the piece counts and {1} with the family's name.
const char* const kFetterSkillKey = "fetterSkillTips";

}  // namespace

// Reads attribute[0] to attribute[6], so the array needs at least seven values. Each gets its own
// line under the life line, the last without a line break, and numbers 5 and 6 are shown as
// percentages.
std::string soliderAttrText(int bloodNow, int bloodMax, const int* attribute) {
    const Tools& t = Tools::current();
    std::string s = t.getLocalString("life") + ":" + std::to_string(bloodNow) + "/" + std::to_string(bloodMax) + "\n";
    for (int i = 0; i <= 6; ++i) {
        s += t.getLocalString("attribute" + std::to_string(i)) + ":" + std::to_string(attribute[i]);
        if (i == 5 || i == 6) s += "%";
        if (i < 6) s += "\n";
    }
    return s;
}

// When several pieces match, the last one in the table's order wins. Pieces with a price of 0 or
// less are passed over, and 0 means that none was found.
int ratioEquipId(int fetter, int quality) {
    int id = 0;
    for (const auto& [key, e] : Tools::current().equipConfig)
        if (e.fetter == fetter && e.quality == quality && e.price > 0) id = key;
    return id;
}

// Shows one of the three layers and marks its tab; a layer outside 0 to 2 hides them all. Parts
// that the panel lacks are skipped.
void showRatioLayer(engine::Node& ratioTips, int layer) {
    for (int n = 0; n < 3; ++n) {
        const bool on = n == layer;
        if (engine::Node* l = ratioTips.find("layer" + std::to_string(n))) l->setActive(on);
        engine::Node* tab = ratioTips.find("label" + std::to_string(n));
        if (!tab) continue;
        if (auto* img = tab->getComponent<engine::Image>())
            img->color = on ? engine::Color{88 / 255.0f, 73 / 255.0f, 44 / 255.0f, 1} : engine::Color{248 / 255.0f, 236 / 255.0f, 175 / 255.0f, 1};
        if (engine::Label* text = labelAt(tab, "text")) text->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        // An unselected tab shrinks to 0.8 and its text grows by 1 / 0.8 = 1.25, which multiply
        // back to 1.
        const float s = on ? 1.0f : 0.8f;
        tab->setLocalScale({s, s, 1});
        // The text keeps its size: the pixel font loses columns when scaled by a fraction.
        if (engine::Node* text = tab->find("text")) text->setLocalScale({1 / s, 1 / s, 1});
    }
}

heroTipsPanels* heroTipsOf(RunContext& mg) {
    engine::Node* canvas = mg.battle().canvas.get();
    engine::Node* n = canvas ? canvas->find("heroTips") : nullptr;
    return n ? n->getComponent<heroTipsPanels>() : nullptr;
}

void heroTipsPanels::awake() {
    RunContext* run = nullptr;
    // Stops at the nearest parent that carries a RunContext, so this node has to be in place under
    // the run before awake.
    for (engine::Node* p = node().parent(); p && !run; p = p->parent()) run = p->getComponent<RunContext>();
    if (!run) throw DataFault("the heroTips node belongs under the run controller's canvas");
    mg = run;
    engine::Weak<heroTipsPanels> self(this);
    // A tap on a hero's panel opens its detail panel: on the panel itself, and on a strip over
    // its name ("tipsButton"), which nothing else in the panel covers.
    for (int i = 0; i < 3; ++i) {
        engine::Node* portrait = run->battle().soliderMessageNode[static_cast<size_t>(i)].get();
        if (!portrait) continue;
        auto open = [self, i] {
            if (heroTipsPanels* p = self.get()) p->showSoliderTips(i);
        };
        // Added before bind, which would otherwise find no button and attach nothing.
        if (!portrait->getComponent<engine::Button>()) portrait->addComponent<engine::Button>();
        bind(portrait, open);
        engine::Node* strip = portrait->find("tipsButton");
        // A strip the panel already has is reused as it stands; only a new one is given a place, a
        // size and a button.
        if (!strip) {
            strip = &world().createNode("tipsButton", portrait);
            engine::Node* name = portrait->find("name");
            // A new strip sits where the name is, or at (0, 58) when there is no name node or it
            // has no rectangle.
            strip->rect().anchoredPosition = name && name->rectData() ? name->rectData()->anchoredPosition : engine::Vec2{0, 58};
            strip->rect().sizeDelta = {200, 32};
            // Alpha 0 keeps the strip from hiding the name under it.
            strip->addComponent<engine::Image>().color = {1, 1, 1, 0};
            strip->addComponent<engine::Button>();
        }
        bind(strip, open);
    }
    bind(node().find("ratioButton"), [self] {
        if (heroTipsPanels* p = self.get()) p->showRatioTips(0);
    });
    // The top bar's statistics button slides the battle statistics panel out or back.
    engine::Weak<RunContext> weakRun(run);
    // The statistics panel is looked up at each press, and a world without one simply ignores the
    // button.
    bind(node().find("battleDataButton"), [weakRun] {
        if (RunContext* r = weakRun.get())
            if (battleDataPanel* p = battleDataOf(*r)) p->showOrCloseBattleData();
    });
}

// Opens the details of hero `index`, 0 to 2; any other index, or a place without a hero, returns
// before the click sound. The texts are read from the hero at this moment, so later changes show
// only when the panel is opened again.
void heroTipsPanels::showSoliderTips(int index) {
    RunContext* m = mg.get();
    if (!m || index < 0 || index > 2) return;
    solider* hero = m->heroAt(static_cast<size_t>(index));
    if (!hero) return;
    Tools& t = Tools::current();
    t.playAudio("click");
    engine::Node* canvas = m->battle().canvas.get();
    if (!canvas) return;
    engine::Weak<heroTipsPanels> self(this);
    engine::Node* panel = soliderTips.get();
    // Made on the first opening and kept. The close actions are bound just this once because they
    // don't depend on the hero shown.
    if (!panel) {
        panel = &world().templates().instantiate(*t.loadTemplate("soliderTips"), *canvas);
        soliderTips = panel;
        auto close = [self] {
            if (heroTipsPanels* p = self.get()) {
                Tools::current().playAudio("click");
                p->closeSoliderTips();
            }
        };
        bind(panel, close);
        bind(need(*panel, "soliderTips/close"), close);
    }
    shownIndex = index;
    panel->setActive(true);
    // Brings the reused panel in front of whatever was added to the canvas since it was last
    // shown.
    panel->setAsLastSibling();
    engine::Node* box = need(*panel, "soliderTips");
    if (engine::Node* portrait = m->battle().soliderMessageNode[static_cast<size_t>(index)].get()) {
        const engine::Vec3 at = box->position();
        // Only x follows the hero: the box stands 100 to the right of the portrait and keeps its
        // own height.
        box->setPosition({portrait->position().x + 100, at.y, at.z});
    }
    setText(box, "name", t.getLocalString("heroName" + std::to_string(hero->id)));
    setText(box, "attr", soliderAttrText(hero->bloodNow, hero->bloodMax, hero->stats.attribute.data()));
    const std::string p = std::to_string(hero->profession);
    setText(box, "profession",
            "<i>[" + t.getLocalString("professionName" + p) + "]</i>" + t.getLocalString("professionDes" + p));
    setText(box, "skill", t.getLocalString("heroSkillDes" + std::to_string(hero->talentSkillId)));
    if (engine::Node* dearer = box->find("re/image2")) dearer->setActive(m->getHardData(12) > 0);
    // The price is 1 plus the whole part of the hard data: 2.5 gives 3. rollProfession works out
    // the same sum again, so the two must change together or the price shown won't be the price
    // paid.
    setText(box, "re/num", std::to_string(1 + static_cast<int>(m->getHardData(12))));
    engine::Node* icon = need(*box, "professionIcon");
    // The icon is switched both ways, because the hero shown before may have had a profession when
    // this one has none.
    icon->setActive(hero->profession != professionId::none);
    if (hero->profession != professionId::none) setSprite(icon, "icon/professionIcon" + p);
    // Bound again at each opening, since the action carries the index of the hero it rolls for.
    bind(need(*box, "re"), [self, index] {
        if (heroTipsPanels* panels = self.get()) panels->rollProfession(index);
    });
    // Four places: blessings 114 and 116 can make a fifth entry, which is not shown.
    for (int n = 0; n < 4; ++n)
        if (engine::Node* f = box->find("fetterLayout/fetter" + std::to_string(n))) f->setActive(false);
    // Fills the places from the front after all four were hidden, so a hero with two entries shows
    // none left over from the hero before.
    for (size_t n = 0; n < hero->fetter.size() && n < 4; ++n) {
        engine::Node* f = need(*box, "fetterLayout/fetter" + std::to_string(n));
        const auto& entry = hero->fetter[n];
        f->setActive(true);
        // The skill table is read at ten times the family's skillId: 12 looks up 120.
        const int skill = t.fetterConfig[entry[0]].skillId * 10;
        if (const skillMeta* s = t.skillConfig.find(skill)) setSprite(f->find("icon"), "icon/" + s->icon);
        // The stored level counts from 0, so 0 is shown as LV1.
        setText(f, "num", "LV" + std::to_string(entry[1] + 1));
    }
}

// Hides the panel without destroying it, so showSoliderTips can use it again.
void heroTipsPanels::closeSoliderTips() {
    if (engine::Node* panel = soliderTips.get()) panel->setActive(false);
}

// Pays for a new profession and hands the hero to a reel that rolls it; nothing is changed on the
// hero here. During a battle it returns before any sound or payment.
void heroTipsPanels::rollProfession(int index) {
    RunContext* m = mg.get();
    if (!m || m->battle().inBattle) return;
    Tools& t = Tools::current();
    t.playAudio("click");
    const int price = 1 + static_cast<int>(m->getHardData(12));
    // A refused payment ends the roll, so neither the count below nor the reel is reached without
    // the price being paid.
    if (!m->purse().changeTalent(talentChange::spend, price)) return;
    ++m->purse().battleTalentSkillUpCount;
    engine::Node* canvas = m->battle().canvas.get();
    if (!canvas) return;
    engine::Node& roll = world().templates().instantiate(*t.loadTemplate("randomProfession"), *canvas);
    auto* reel = roll.getComponent<randomProfession>();
    if (!reel) throw DataFault("prefab/randomProfession has no randomProfession");
    reel->initRandomProfession(*m, index);
}

// Builds the whole panel and opens it on tab showLayer. The rows come from the prefab, so it must
// have an element and a fetter node for each family listed, or need throws.
void heroTipsPanels::showRatioTips(int showLayer) {
    RunContext* m = mg.get();
    engine::Node* canvas = m ? m->battle().canvas.get() : nullptr;
    if (!canvas) return;
    Tools& t = Tools::current();
    t.playAudio("click");
    engine::Node* pool = canvas->find("windowPool");
    // The pool is made by whoever needs it first and shared from then on; moving it to the end
    // brings its windows to the front.
    if (!pool) {
        pool = &world().createNode("windowPool", canvas);
        pool->rect();
    }
    pool->setAsLastSibling();
    engine::Node& panel = world().templates().instantiate(*t.loadTemplate("ratioTips"), *pool);
    panel.rect().anchoredPosition = {0, 0};
    // Each mask goes once hardChoose passes its limit: 10 keeps both, 15 removes mask0, 25 removes
    // both.
    if (m->battle().hardChoose > 10) need(panel, "layer0/mask0")->setActive(false);
    if (m->battle().hardChoose > 20) need(panel, "layer0/mask1")->setActive(false);

    engine::Weak<RunContext> run(m);
    const auto iconTemplate = t.loadTemplate("equipIcon");
    // The last entry of the table gets no row: 11 entries fill rows 0 to 9.
    const int families = static_cast<int>(t.fetterConfig.size()) - 1;
    for (int i = 0; i < families; ++i) {
        const std::string element = "layer0/layout/element" + std::to_string(i);
        engine::Node* row = need(panel, element);
        setText(row, "waveText", t.getLocalString("fetter" + std::to_string(i)));
        for (int q = 0; q < 5; ++q) {
            const int id = ratioEquipId(i, q);
            engine::Node& icon = world().templates().instantiate(*iconTemplate, *row);
            icon.name = "equipIcon" + std::to_string(q);
            // Five places 58 apart, at x = −92, −34, 24, 82 and 140, one for each quality.
            icon.rect().anchoredPosition = {-92.0f + 58.0f * static_cast<float>(q), 0};
            icon.setLocalScale({0.82f, 0.82f, 1});
            // A family with no piece of a quality (equipment 0, which the table may lack) shows
            // an empty place.
            if (!t.equipConfig.contains(id)) {
                icon.setActive(false);
                continue;
            }
            m->itemView().renewEquipIconShow(icon, id, 0);
            engine::Weak<engine::Node> at(&icon);
            // Held down, the piece's tooltip shows; released, it goes.
            bindItemIcon(
                icon, 0, [](engine::PointerEvent*) {},
                [run, id, at](engine::PointerEvent*) {
                    if (RunContext* g = run.get()) g->itemView().showItemTips(id, "equip", 0, at.get());
                },
                [run](engine::PointerEvent*) {
                    if (RunContext* g = run.get()) g->itemView().hideItemTips();
                },
                [](engine::PointerEvent*) {}, [](engine::PointerEvent*) {}, [](engine::PointerEvent*) {}, true);
        }
        const fetterMeta& f = t.fetterConfig[i];
        std::string counts;
        // Joins the counts with a slash before all but the first: 2, 4 and 6 become "2/4/6".
        for (size_t k = 0; k < f.fetterNum.size(); ++k) counts += (k ? "/" : "") + std::to_string(f.fetterNum[k]);
        const std::string line = "layer1/scrollView/Viewport/Content/layout/fetter" + std::to_string(i);
        engine::Node* entry = need(panel, line);
        setText(entry, "num",
                "<i>[" + t.getLocalString(kFetterSkillKey, {"{0}", "{1}"}, {counts, t.getLocalString("fetter" + std::to_string(i))}) +
                    "]</i>" + t.getLocalString("skillDes" + std::to_string(f.skillId * 10)));
        if (const skillMeta* s = t.skillConfig.find(f.skillId * 10)) setSprite(entry->find("icon"), "icon/" + s->icon);
    }
    const auto& ratios = t.constConfig[0].autoChessRatio;
    // Shop levels count from 1 and the rows of the table from 0. A level below 1 is raised to 1
    // first, as a negative number would turn into a huge size_t.
    const size_t level = static_cast<size_t>(std::max(1, m->inventory().equipShopLevel) - 1);
    for (int q = 0; q < 5; ++q) {
        float r = 0;
        // A level or quality beyond the table keeps the 0 set above, so it shows as 0%.
        if (level < ratios.size() && static_cast<size_t>(q) < ratios[level].size()) r = ratios[level][static_cast<size_t>(q)];
        setText(&panel, "layer0/ratio" + std::to_string(q), fmt::format("{}%", r * 100));
        // The price of a quality is taken from one piece, numbers 100, 110, 120, 130 and 140 in
        // turn; a piece the table lacks shows 0.
        const equipMeta* e = t.equipConfig.find(100 + 10 * q);
        setText(&panel, "layer0/coin" + std::to_string(q) + "/num", std::to_string(e ? e->price : 0));
    }
    engine::Weak<engine::Node> self(&panel);
    bind(need(panel, "close"), [self, run] {
        Tools::current().playAudio("click");
        // The tooltip goes first, because it may have been opened for an icon of the panel that is
        // destroyed next.
        if (RunContext* g = run.get()) g->itemView().hideItemTips();
        if (engine::Node* p = self.get()) p->world().destroy(p);
    });
    for (int n = 0; n < 3; ++n)
        bind(need(panel, "label" + std::to_string(n)), [self, run, n] {
            Tools::current().playAudio("click");
            // Switching tabs may hide the icon whose tooltip is open, so the tooltip is closed as
            // well.
            if (RunContext* g = run.get()) g->itemView().hideItemTips();
            if (engine::Node* p = self.get()) showRatioLayer(*p, n);
        });
    // Run last so that the opening tab gets the same visibility, colours and scales as a tab the
    // player presses.
    showRatioLayer(panel, showLayer);
}

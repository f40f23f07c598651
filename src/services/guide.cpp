#include "services/guide.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "services/tools.h"

namespace {

// The step whose end is the tutorial's end.
constexpr int lastStep = 605;
// Room the speech panel keeps from the screen's edges and from the highlight.
constexpr float margin = 8;

engine::Node& childOf(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault(fmt::format("template \"guide\" has no child \"{}\"", path));
    return *n;
}

engine::Label& labelOf(engine::Node& root, const char* path) {
    auto* l = childOf(root, path).getComponent<engine::Label>();
    if (!l) throw DataFault(fmt::format("\"guide/{}\" has no label", path));
    return *l;
}

engine::Button& buttonOf(engine::Node& root, const char* path) {
    auto* b = childOf(root, path).getComponent<engine::Button>();
    if (!b) throw DataFault(fmt::format("\"guide/{}\" is not a button", path));
    return *b;
}

void collectCanvases(engine::Node& n, const engine::Node& skip, std::vector<std::pair<int, engine::Node*>>& out) {
    if (!n.activeSelf() || n.destroyPending() || &n == &skip) return;
    if (auto* c = n.getComponent<engine::Canvas>()) out.emplace_back(c->sortingOrder, &n);
    for (auto& ch : n.children()) collectCanvases(*ch, skip, out);
}

bool shown(const engine::Node* n) { return n && n->activeInHierarchy() && !n->destroyPending(); }

// Where an element is on the screen, in logical pixels: an interface element's rectangle; for a
// world object, the box around its shown children (the run's warning marks), or its own place.
struct Spot {
    engine::Vec2 centre, size;
    float rotation = 0;
};
Spot spotOf(const engine::Node& e) {
    engine::World& w = e.world();
    if (e.isRect()) {
        const engine::ScreenRect r = engine::screenRect(e);
        return {r.centre(), {r.w, r.h}, e.rotation()};
    }
    bool any = false;
    engine::Vec2 lo{}, hi{};
    for (auto& c : e.children()) {
        if (!shown(c.get())) continue;
        const engine::Vec2 p = w.worldToScreen(c->position());
        lo = any ? engine::Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
        hi = any ? engine::Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
        any = true;
    }
    if (!any) return {w.worldToScreen(e.position()), {0, 0}, 0};
    return {(lo + hi) * 0.5f, hi - lo, 0};
}

bool overlaps(engine::Vec2 aCentre, engine::Vec2 aSize, engine::Vec2 bCentre, engine::Vec2 bSize) {
    return std::fabs(aCentre.x - bCentre.x) * 2 < aSize.x + bSize.x &&
           std::fabs(aCentre.y - bCentre.y) * 2 < aSize.y + bSize.y;
}

// Clicks an element as the pointer would: its button (which keeps its own refusal when it is not
// interactable), or else the first of its handlers, and its ancestors', that takes a click.
void clickElement(engine::Node& e) {
    engine::PointerEvent ev;
    ev.position = ev.pressPosition = e.isRect() ? engine::screenRect(e).centre() : engine::Vec2{};
    if (auto* b = e.getComponent<engine::Button>()) {
        ev.target = &e;
        b->onPointerClick(ev);
        return;
    }
    for (engine::Node* n = &e; n; n = n->parent()) {
        ev.target = n;
        for (auto& c : n->components()) {
            auto* h = dynamic_cast<engine::PointerHandler*>(c.get());
            if (h && c->enabled && !c->destroyPending() && h->onPointerClick(ev)) return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- the panel

void guideStepView::update() {
    engine::Node* frame = node().find("guideLight/frame");
    if (!frame || !frame->activeInHierarchy()) return;
    const float a = 0.7f + 0.3f * std::sin(static_cast<float>(world().time.unscaledTime) * 5.0f);
    for (auto& bar : frame->children())
        if (auto* img = bar->getComponent<engine::Image>()) img->color.a = a;
}

// ---------------------------------------------------------------- the guide

Tools& tutorialGuide::tools() const {
    auto* t = node().getComponent<Tools>();
    if (!t) throw DataFault("the tutorial guide needs the service object on its node");
    return *t;
}

int tutorialGuide::shownStep() const { return panel_ ? step_ : -1; }
engine::Node* tutorialGuide::shownPanel() const { return panel_.get(); }

void tutorialGuide::go(int step) {
    Tools& t = tools();
    if (!t.guideRunning()) return;
    // A chain asked for while another is on screen would tear it down: it waits for its end.
    // One asked for during a fade waits for the light: its pause would freeze the fade, whose
    // cover takes every press, for ever.
    if (chainOpen_ || screenCovered() || !waiting_.empty()) {
        waiting_.push_back(step);
        startWaiting();
        return;
    }
    // The game stands still while a chain is shown; only this chain's own pause is undone at its
    // end, so a dialog's or the pause panel's pause stays.
    open(step);
}

void tutorialGuide::open(int step) {
    chainOpen_ = true;
    tools().changePause(1);
    show(step);
}

engine::Node* tutorialGuide::findElement(const std::string& path) const {
    engine::World& w = world();
    engine::Node* serviceCanvas = node().find("toolsCanvas");
    std::vector<std::pair<int, engine::Node*>> canvases;
    collectCanvases(w.root(), serviceCanvas ? *serviceCanvas : node(), canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [order, c] : canvases)
        if (engine::Node* e = c->find(path); shown(e)) return e;
    for (auto& [order, c] : canvases)
        if (engine::Node* owner = c->parent())
            if (engine::Node* e = owner->find(path); shown(e)) return e;
    return nullptr;
}

void tutorialGuide::show(int step) {
    Tools& t = tools();
    // The chain walks from step to step; a step that cannot be shown is passed over, so the walk
    // is bounded by the table's size.
    for (size_t hops = 0; step != -1 && hops <= t.guideConfig.size(); ++hops) {
        const guideMeta* g = t.guideConfig.find(step);
        if (!g) {
            engine::logWarning(fmt::format("guide: there is no step {}; the chain ends", step));
            break;
        }
        const std::string button = t.getLocalString("guideTalkButtonText" + std::to_string(step));
        engine::Node* element = g->attachUI.empty() ? nullptr : findElement(g->attachUI);
        const bool clickThrough = button.empty();
        if (!g->attachUI.empty() && !element) {
            engine::logWarning(fmt::format("guide: step {} points at \"{}\", which is not on the screen; the step is skipped",
                                           step, g->attachUI));
            step = g->next;
            continue;
        }
        if (clickThrough && !element) {
            engine::logWarning(fmt::format("guide: step {} has neither a continue button nor an element; the step is skipped", step));
            step = g->next;
            continue;
        }
        engine::Node* canvas = node().find("toolsCanvas");
        if (!canvas) throw DataFault("the service object has no toolsCanvas for the guide");
        engine::Node& panel = t.setAObject(*t.loadTemplate("guide"), *canvas, canvas->position().x, canvas->position().y);
        // Under the tips and the black cover: a fade still hides the guide, a tip still reads.
        panel.setSiblingIndex(0);
        panel_ = &panel;
        step_ = step;
        auto& view = panel.addComponent<guideStepView>();
        view.step = step;
        view.element = element;

        engine::Node& light = childOf(panel, "guideButton");
        light.setActive(false);
        buttonOf(panel, "talk/button").onClick.removeAllListeners();

        // The speaker is uncovered; -1: all three speak.
        for (int i = 0; i < 3; ++i)
            childOf(panel, fmt::format("talk/heroShadow{}", i).c_str()).setActive(g->say != i && g->say != -1);

        place(panel, *g, element);
        labelOf(panel, "talk/text").text = t.getLocalString("guideTalkText" + std::to_string(step));

        engine::Weak<engine::Node> weakPanel(&panel);
        engine::Weak<tutorialGuide> self(this);
        engine::Node& talkButton = childOf(panel, "talk/button");
        talkButton.setActive(!clickThrough);
        if (!clickThrough) {
            labelOf(panel, "talk/button/text").text = button;
            buttonOf(panel, "talk/button").onClick.addListener([self, weakPanel] {
                tutorialGuide* guide = self.get();
                if (guide && guide->panel_ == weakPanel.get() && weakPanel) guide->finishStep();
            });
        } else {
            light.setActive(true);
            engine::Weak<engine::Node> weakElement(element);
            buttonOf(panel, "guideButton").onClick.addListener([self, weakPanel, weakElement] {
                tutorialGuide* guide = self.get();
                if (!guide || !weakPanel || guide->panel_ != weakPanel.get()) return;
                // The element's own action first; it may have moved the guide on (or ended it).
                if (engine::Node* e = weakElement.get()) clickElement(*e);
                if (guide->panel_ == weakPanel.get() && weakPanel) guide->finishStep();
            });
        }
        return;
    }
    endChain();
}

void tutorialGuide::place(engine::Node& panel, const guideMeta& g, engine::Node* element) {
    engine::World& w = world();
    const float screenConst = (w.screenWidth / 1280.0f) / (w.screenHeight / 720.0f);
    auto two = [](const std::vector<int>& v) {
        return engine::Vec2{v.size() > 0 ? static_cast<float>(v[0]) : 0.0f, v.size() > 1 ? static_cast<float>(v[1]) : 0.0f};
    };
    const engine::Vec2 pos = two(g.pos), size = two(g.size), talkPos = two(g.talkPos);
    engine::Node& light = childOf(panel, "guideLight");
    engine::Node& button = childOf(panel, "guideButton");
    engine::Node& talk = childOf(panel, "talk");
    engine::Vec2 lightCentre, lightSize, talkCentre;
    if (element) {
        // The middle of the element, whatever its pivot: the highlight frames what is seen.
        const Spot s = spotOf(*element);
        lightCentre = s.centre + engine::Vec2{screenConst * pos.x, pos.y};
        lightSize = s.size + engine::Vec2{screenConst * size.x, size.y};
        talkCentre = s.centre + talkPos * screenConst;
        for (engine::Node* n : {&light, &button}) {
            n->setPosition({lightCentre.x, lightCentre.y, 0});
            n->rect().sizeDelta = lightSize;
            n->setLocalRotation(s.rotation);
        }
    } else {
        const engine::Vec2 middle{w.screenWidth / 2, w.screenHeight / 2};
        lightCentre = middle + pos;
        lightSize = size;
        talkCentre = middle + talkPos;
        for (engine::Node* n : {&light, &button}) {
            n->rect().anchoredPosition = pos;
            n->rect().sizeDelta = size;
            n->setLocalRotation(0);
        }
    }
    // Nothing to point at: the whole screen is veiled evenly instead of around a highlight.
    const bool lit = lightSize.x > 0 && lightSize.y > 0;
    light.setActive(lit);
    childOf(panel, "dim").setActive(!lit);

    // The speech stays whole on the screen and clear of what it points at.
    const engine::Vec2 half = talk.rectSize() * 0.5f;
    auto clampX = [&](float x) { return std::clamp(x, half.x + margin, std::max(half.x + margin, w.screenWidth - half.x - margin)); };
    auto clampY = [&](float y) { return std::clamp(y, half.y + margin, std::max(half.y + margin, w.screenHeight - half.y - margin)); };
    talkCentre = {clampX(talkCentre.x), clampY(talkCentre.y)};
    if (lit && overlaps(talkCentre, talk.rectSize(), lightCentre, lightSize)) {
        const float above = lightCentre.y + lightSize.y / 2 + margin + half.y;
        const float below = lightCentre.y - lightSize.y / 2 - margin - half.y;
        if (above + half.y <= w.screenHeight - margin)
            talkCentre.y = above;
        else if (below - half.y >= margin)
            talkCentre.y = below;
    }
    talk.setPosition({talkCentre.x, talkCentre.y, 0});
}

void tutorialGuide::closePanel() {
    if (engine::Node* p = panel_.get()) world().destroy(p);
    panel_.reset();
    step_ = -1;
}

void tutorialGuide::finishStep() {
    Tools& t = tools();
    const int step = step_;
    const guideMeta* g = t.guideConfig.find(step);
    t.playAudio("click");
    const int next = g ? g->next : -1;
    closePanel();
    if (step == lastStep) {
        endTutorial();
        if (next == -1) return;
    }
    if (next == -1)
        endChain();
    else
        show(next);
}

void tutorialGuide::endChain() {
    panel_.reset();
    step_ = -1;
    if (chainOpen_) {
        chainOpen_ = false;
        tools().changePause(-1);
    }
    startWaiting();
}

bool tutorialGuide::screenCovered() const {
    const engine::Image* black = tools().black.get();
    return black && black->node().activeInHierarchy();
}

void tutorialGuide::startWaiting() {
    if (waiting_.empty() || chainOpen_) return;
    if (screenCovered()) {
        // Looked at again in real time: the game may be paused by someone else meanwhile.
        if (!waitArmed_) {
            waitArmed_ = true;
            world().afterUnscaled(this, 0.1f, [this] {
                waitArmed_ = false;
                startWaiting();
            });
        }
        return;
    }
    const int step = waiting_.front();
    waiting_.pop_front();
    if (tools().guideRunning()) open(step);
}

void tutorialGuide::endTutorial() {
    Tools& t = tools();
    const bool wasRunning = t.guideRunning();
    if (t.store) t.store->save("guideStep", 1);
    waiting_.clear();
    closePanel();
    if (chainOpen_) {
        chainOpen_ = false;
        t.changePause(-1);
    }
    if (wasRunning) finished.emit();
}

tutorialGuide& guideOf(Tools& tools) {
    if (auto* g = tools.node().getComponent<tutorialGuide>()) return *g;
    return tools.node().addComponent<tutorialGuide>();
}

void endTutorial(Tools& tools) {
    if (tools.guideRunning()) guideOf(tools).endTutorial();
}

// ---------------------------------------------------------------- the service object's side

bool Tools::guideRunning() const {
    return store && store->loadOr<int>("guideStep", 1) == 0;
}

void Tools::goGuide(int guideNum) { guideOf(*this).go(guideNum); }

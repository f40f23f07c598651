#pragma once
// The tutorial guide: chains of steps shown over the service canvas while the profile is still in
// the tutorial ("guideStep" 0). A step is one row of the guide table: a speech panel with the three
// portraits (the speaker uncovered), a highlight over an interface element and either a continue
// button or a click-through on the highlighted element, which runs the element's own action first.
//
// The guide lives on the service object's node, so it outlives the home screen and the run. It
// sees no folder above services: an element is found by its path below the world's canvases, the
// tutorial's end is saved in the profile store and told through `finished`, which the home screen
// listens to for its own copy of "guideStep".
#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {
class Node;
}
class Tools;
struct guideMeta;

// The step a shown guide panel belongs to (on the panel's root node, for whoever reads the screen).
class guideStepView : public engine::Component {
public:
    const char* typeName() const override { return "guideStepView"; }
    bool wantsUpdate() const override { return true; }
    void update() override;  // the highlight's frame breathes, in real time (the game is paused)

    int step = -1;
    engine::Weak<engine::Node> element;  // the highlighted element; empty for a step without one
};

class tutorialGuide : public engine::Component {
public:
    const char* typeName() const override { return "tutorialGuide"; }
    bool wantsUpdate() const override { return false; }

    // Tools::goGuide's work. A chain asked for while another one is shown waits for its end.
    void go(int step);
    // The step shown now (-1: none) and its panel.
    int shownStep() const;
    engine::Node* shownPanel() const;
    // True from a chain's first step until its last one is finished (it holds one pause).
    bool chainRunning() const { return chainOpen_; }

    // Finishes the step shown, as its continue button does (the click-through first runs the
    // element's action): the next step of the chain, or the chain's end.
    void finishStep();
    // The tutorial is over for good: "guideStep" 1 in the profile, any step shown closed with its
    // pause, no chain waiting, and `finished` told. Step 605 and the end of the first run call it.
    void endTutorial();

    // The element at `path`: below each active canvas of the world (the topmost first, the
    // service canvas left out), then below the object each canvas belongs to (a world object such
    // as the run's warning marks). Only an element shown now counts.
    engine::Node* findElement(const std::string& path) const;

    // Told once, when the tutorial ends.
    engine::Signal<> finished;

private:
    void open(int step);  // a chain's first step, with the chain's pause
    void show(int step);
    void place(engine::Node& panel, const guideMeta& g, engine::Node* element);
    void closePanel();
    void endChain();
    bool screenCovered() const;  // the black fade's cover is up
    // The first chain waiting starts once no chain is shown and the screen is clear.
    void startWaiting();
    Tools& tools() const;

    engine::Weak<engine::Node> panel_;
    int step_ = -1;
    bool chainOpen_ = false;
    std::deque<int> waiting_;
    bool waitArmed_ = false;
};

// The guide of this service object, made on first use.
tutorialGuide& guideOf(Tools& tools);
// Ends the tutorial where the run ends (won or lost): a first run that never reached the last
// step does not keep the tutorial's rules for ever. Nothing happens once it has ended.
void endTutorial(Tools& tools);

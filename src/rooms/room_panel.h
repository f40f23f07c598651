#pragma once
// What every room panel shares: the run it belongs to and, until a room's own panel is built,
// the stand-in that shows the room's title and the run's next button.
#include <string>

#include "engine/component.h"

class mainGame;

class roomPanel : public engine::Component {
public:
    mainGame* mg = nullptr;
    bool wantsUpdate() const override { return false; }

protected:
    // Moves the panel to (0, 0), shows the localised title in its "title" label and the run's
    // next button, so the room can be left.
    void openPanel(mainGame& run, const std::string& titleKey);
    // A room not built yet: its panel opened with nothing else in it.
    void openStandIn(mainGame& run, const std::string& titleKey) { openPanel(run, titleKey); }
};

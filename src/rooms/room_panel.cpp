#include "rooms/room_panel.h"

#include "engine/node.h"
#include "engine/ui.h"
#include "run/main_game.h"
#include "services/tools.h"

void roomPanel::openPanel(mainGame& run, const std::string& titleKey) {
    mg = &run;
    node().rect().anchoredPosition = {0, 0};
    if (engine::Node* title = node().find("title"))
        if (auto* label = title->getComponent<engine::Label>()) label->text = Tools::current().getLocalString(titleKey);
    if (engine::Node* next = run.nextButtonNode.get()) next->setActive(true);
}

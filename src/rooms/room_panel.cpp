/*
 * Opens a room panel and reaches its child nodes by path. A node or component that isn't found is
 * skipped without an error, so a panel whose template lacks a label still opens.
 */
#include "rooms/room_panel.h"

#include <charconv>

#include "engine/node.h"
#include "engine/ui.h"
#include "run/run_context.h"
#include "services/tools.h"

void roomPanel::openPanel(RunContext& run, const std::string& titleKey) {
    mg = &run;
    node().rect().anchoredPosition = {0, 0};
    roomUi::setText(&node(), "title", Tools::current().getLocalString(titleKey));
    if (engine::Node* next = run.nextButtonNode.get()) next->setActive(true);
}

namespace roomUi {

engine::Label* label(engine::Node* root, const char* path) {
    if (!root) return nullptr;
    engine::Node* n = *path ? root->find(path) : root;
    return n ? n->getComponent<engine::Label>() : nullptr;
}

void setText(engine::Node* root, const char* path, const std::string& text) {
    if (engine::Label* l = label(root, path)) l->text = text;
}

// The old actions are cleared first, so binding a button again doesn't make one click act twice.
void bind(engine::Node* button, std::function<void()> action) {
    if (!button) return;
    if (auto* b = button->getComponent<engine::Button>()) {
        b->onClick.removeAllListeners();
        b->onClick.addListener(std::move(action));
    }
}

void unbind(engine::Node* button) {
    if (auto* b = button ? button->getComponent<engine::Button>() : nullptr) b->onClick.removeAllListeners();
}

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

// Reads the leading integer only: "12 x" gives 12. A missing label, text that doesn't start with a
// number, or a number too big for an int gives 0.
int shownNumber(const engine::Label* l) {
    if (!l) return 0;
    int v = 0;
    const std::string& s = l->text;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() ? v : 0;
}

}  // namespace roomUi

/*
 * Looks up a key through the current Tools object and writes the result to a label, on awake and
 * whenever setLocal is called.
 */
#include "services/local_label.h"

#include "engine/node.h"
#include "engine/ui.h"
#include "services/tools.h"

void localLabel::awake() {
    if (!text) text = node().getComponent<engine::Label>();
    setLocal();
}

void localLabel::setLocal(const std::vector<std::string>& zhuanyiKey, const std::vector<std::string>& zhuanyiText) {
    engine::Label* l = text.get();
    // With no label or no service object the text stays unchanged.
    if (!l || !Tools::tools) return;
    l->text = zhuanyiKey.empty() ? Tools::tools->getLocalString(key)
                                 : Tools::tools->getLocalString(key, zhuanyiKey, zhuanyiText);
}

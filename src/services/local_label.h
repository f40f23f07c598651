#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Label;
}

// A label that shows the text of its key in the current language.
class localLabel : public engine::Component {
public:
    const char* typeName() const override { return "localLabel"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;
    void setLocal(const std::vector<std::string>& zhuanyiKey = {}, const std::vector<std::string>& zhuanyiText = {});

    std::string key;
    engine::Weak<engine::Label> text;
};

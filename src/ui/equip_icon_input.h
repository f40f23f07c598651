#pragma once
// The pointer actions of an equipment icon: the click / long-press widget (0.3 s) reporting to the
// inventory rules of the place the icon shows, and the pulse of its merge marker.
#include "engine/component.h"
#include "engine/object.h"

class breathEffect;

class equipIconInput : public engine::Component {
  public:
    const char* typeName() const override { return "equipIconInput"; }
    void awake() override;
    void update() override;

  private:
    engine::Weak<breathEffect> up_;
    bool pulsing_ = false;
};

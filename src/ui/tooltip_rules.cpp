#include "ui/tooltip_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/node.h"
#include "engine/ui.h"

namespace {

bool overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::ScreenRect unite(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void coverOf(const engine::Node& n, engine::ScreenRect& out) {
    for (auto& c : n.children()) {
        if (!c->activeSelf() || c->destroyPending() || !c->isRect()) continue;
        if (c->getComponent<engine::Image>()) out = unite(out, engine::screenRect(*c));
        coverOf(*c, out);
    }
}

// An answer button counts while its panel is shown, even before it shows itself: a shop shows
// the chosen place's tooltip first, then its purchase button.
void collectAnswers(const engine::Node& n, const engine::Node& tooltip, std::vector<engine::ScreenRect>& out) {
    if (&n == &tooltip || n.destroyPending()) return;
    static constexpr std::array<const char*, 4> names = {"purchaseButton", "yes", "no", "choose"};
    if (n.isRect() && std::any_of(names.begin(), names.end(), [&](const char* s) { return n.name == s; }))
        if (const auto* b = n.getComponent<engine::Button>(); b && b->enabled) out.push_back(engine::screenRect(n));
    if (!n.activeSelf()) return;
    for (auto& c : n.children()) collectAnswers(*c, tooltip, out);
}

}  // namespace

engine::ScreenRect coveredRect(const engine::Node& panel) {
    engine::ScreenRect r = engine::screenRect(panel);
    coverOf(panel, r);
    return r;
}

std::vector<engine::ScreenRect> answerButtons(const engine::Node& root, const engine::Node& tooltip) {
    std::vector<engine::ScreenRect> out;
    collectAnswers(root, tooltip, out);
    return out;
}

engine::Vec2 tooltipPlace(const engine::Node& tooltip, const engine::ScreenRect& screen, engine::Vec2 preferred,
                          const engine::ScreenRect* near, const std::vector<engine::ScreenRect>& keepClear) {
    // The covered rectangle where the tooltip stands now, moved with its centre.
    const engine::ScreenRect cover = coveredRect(tooltip);
    const engine::Vec2 now = engine::screenRect(tooltip).centre();
    const engine::Vec2 size = tooltip.rectSize();
    auto inside = [&](engine::Vec2 c) {
        // Kept inside the screen by the whole covered rectangle, not just the panel.
        const float left = c.x - now.x + cover.x, right = left + cover.w;
        const float bottom = c.y - now.y + cover.y, top = bottom + cover.h;
        if (left < screen.x) c.x += screen.x - left;
        else if (right > screen.x + screen.w) c.x -= right - (screen.x + screen.w);
        if (bottom < screen.y) c.y += screen.y - bottom;
        else if (top > screen.y + screen.h) c.y -= top - (screen.y + screen.h);
        return c;
    };
    auto clear = [&](engine::Vec2 c) {
        const engine::ScreenRect r{cover.x + c.x - now.x, cover.y + c.y - now.y, cover.w, cover.h};
        if (near && overlaps(r, *near)) return false;
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const engine::ScreenRect& b) { return overlaps(r, b); });
    };
    // Below (or above) the item as asked, then just clear of its edge on that side, then on its
    // other side; on each, where it was asked and slid sideways just clear of each answer button;
    // last, left and right of the item.
    std::vector<float> rows{preferred.y};
    if (near) {
        // Measured from the item's edges (the asked place is measured from its centre).
        const engine::Vec2 c = near->centre();
        const float gapY = 8 + size.y / 2;
        const float below = c.y - near->h / 2 - gapY, above = c.y + near->h / 2 + gapY;
        rows.push_back(preferred.y < c.y ? below : above);
        rows.push_back(preferred.y < c.y ? above : below);
    }
    const float coverLeft = cover.x - now.x;  // the covered rectangle's left edge from the centre
    std::vector<engine::Vec2> candidates;
    for (float y : rows) {
        candidates.push_back(inside({preferred.x, y}));
        for (const engine::ScreenRect& b : keepClear) {
            candidates.push_back(inside({b.x - 8 - coverLeft - cover.w, y}));
            candidates.push_back(inside({b.x + b.w + 8 - coverLeft, y}));
        }
    }
    if (near) {
        const engine::Vec2 c = near->centre();
        candidates.push_back(inside({near->x - 8 - coverLeft - cover.w, c.y}));
        candidates.push_back(inside({near->x + near->w + 8 - coverLeft, c.y}));
    }
    for (engine::Vec2 c : candidates)
        if (clear(c)) return c;
    return candidates.front();
}

void tipsOwnerWatch::watch(engine::Node* owner) {
    owner_ = owner;
    watching_ = owner != nullptr;
    setProcessing(watching_);
}

void tipsOwnerWatch::update() {
    if (!watching_) {
        setProcessing(false);
        return;
    }
    engine::Node* owner = owner_.get();
    if (owner && !owner->destroyPending() && owner->activeInHierarchy()) return;
    watching_ = false;
    node().setActive(false);
    setProcessing(false);
}

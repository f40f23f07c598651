/*
 * Moves properties of nodes, images, labels and canvas groups to an end value over time. The
 * public methods create a Tween through make() and return it, so that the caller can chain ease,
 * delay and completion before it first runs. update() then takes each tween through its delay,
 * reads the start value, applies the eased value and finally removes it. Tweens made during
 * update() wait in added_, so the list being walked does not change.
 */
#include "engine/tween.h"

#include <algorithm>

#include "engine/dispatch.h"
#include "engine/node.h"
#include "engine/ui.h"

namespace engine {

// Maps progress from 0 to 1 to an eased fraction, and each curve starts at 0 and ends at 1. At
// 0.5, InQuad gives 0.25 and OutQuad 0.75. The two Back curves leave that range on the way, so
// apply() can receive values beyond either end.
float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The halves meet at t = 0.5: 2 × 0.25 and -1 + (4 - 1) × 0.5 are both 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            // s sets the size of the overshoot; with this value the curve rises about a tenth past
            // the end before it settles.
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InBack: {
            const float s = 1.70158f;
            return t * t * ((s + 1) * t - s);
        }
    }
    return t;
}

// The tween lives in a unique_ptr, so the reference survives growth of the lists and the move from
// added_ to tweens_. It ends with the update() that erases the tween, so callers should not keep
// it.
Tween& Tweens::make(TweenKind kind, Object& target, Vec3 to, float seconds) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->target = Weak<Object>(&target);
    t->to = to;
    t->duration = seconds;
    Tween& ref = *t;
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return ref;
}

Tween& Tweens::move(Node& n, Vec3 to, float s) { return make(TweenKind::Move, n, to, s); }
Tween& Tweens::moveLocal(Node& n, Vec3 to, float s) { return make(TweenKind::MoveLocal, n, to, s); }
// The tween drives all three coordinates, with x and z read now. If other code changes them before
// the end, they are led back to these values.
Tween& Tweens::moveLocalY(Node& n, float y, float s) {
    Vec3 to = n.localPosition();
    to.y = y;
    return make(TweenKind::MoveLocal, n, to, s);
}
Tween& Tweens::moveAnchored(Node& n, Vec2 to, float s) { return make(TweenKind::MoveAnchored, n, {to.x, to.y, 0}, s); }
Tween& Tweens::scale(Node& n, Vec3 to, float s) { return make(TweenKind::Scale, n, to, s); }
// An angle travels in z and an alpha in x; startValue() and apply() must read the same component
// back.
Tween& Tweens::rotate(Node& n, float deg, float s) { return make(TweenKind::Rotate, n, {0, 0, deg}, s); }
Tween& Tweens::fade(Image& img, float a, float s) { return make(TweenKind::FadeImage, img, {a, 0, 0}, s); }
Tween& Tweens::fade(Label& l, float a, float s) { return make(TweenKind::FadeLabel, l, {a, 0, 0}, s); }
Tween& Tweens::fade(CanvasGroup& g, float a, float s) { return make(TweenKind::FadeGroup, g, {a, 0, 0}, s); }

// Only marks the tweens, so a completion callback may call it while update() walks the list;
// erasing waits until the walk is over. added_ is searched as well, for tweens made during the
// same update.
void Tweens::kill(const Object* target) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->target.get() == target) t->killed = true;
}

// The start value is read when the tween first runs, so a tween made right after a move starts
// from where the object really is.
void Tweens::startValue(Tween& t) {
    // The casts hold because each public method pairs a kind with its matching target type.
    // update() has already made sure that the target is alive.
    Object* o = t.target.get();
    switch (t.kind) {
        case TweenKind::Move: t.from = static_cast<Node*>(o)->position(); break;
        case TweenKind::MoveLocal: t.from = static_cast<Node*>(o)->localPosition(); break;
        case TweenKind::MoveAnchored: {
            Vec2 a = static_cast<Node*>(o)->rect().anchoredPosition;
            t.from = {a.x, a.y, 0};
            break;
        }
        case TweenKind::Scale: t.from = static_cast<Node*>(o)->localScale(); break;
        case TweenKind::Rotate: t.from = {0, 0, static_cast<Node*>(o)->localRotation()}; break;
        case TweenKind::FadeImage: t.from = {static_cast<Image*>(o)->color.a, 0, 0}; break;
        case TweenKind::FadeLabel: t.from = {static_cast<Label*>(o)->color.a, 0, 0}; break;
        case TweenKind::FadeGroup: t.from = {static_cast<CanvasGroup*>(o)->alpha, 0, 0}; break;
    }
}

void Tweens::apply(Tween& t, Vec3 v) {
    Object* o = t.target.get();
    switch (t.kind) {
        case TweenKind::Move: static_cast<Node*>(o)->setPosition(v); break;
        case TweenKind::MoveLocal: static_cast<Node*>(o)->setLocalPosition(v); break;
        case TweenKind::MoveAnchored: static_cast<Node*>(o)->rect().anchoredPosition = {v.x, v.y}; break;
        case TweenKind::Scale: static_cast<Node*>(o)->setLocalScale(v); break;
        case TweenKind::Rotate: static_cast<Node*>(o)->setLocalRotation(v.z); break;
        case TweenKind::FadeImage: static_cast<Image*>(o)->color.a = v.x; break;
        case TweenKind::FadeLabel: static_cast<Label*>(o)->color.a = v.x; break;
        case TweenKind::FadeGroup: static_cast<CanvasGroup*>(o)->alpha = v.x; break;
    }
}

void Tweens::update(float scaledDelta, float unscaledDelta) {
    updating_ = true;
    for (auto& tp : tweens_) {
        Tween& t = *tp;
        Object* o = t.target.get();
        if (t.killed || !o || o->destroyPending()) {
            t.killed = true;
            continue;
        }
        float dt = t.unscaled ? unscaledDelta : scaledDelta;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // Time beyond the delay counts towards the tween: with 0.02 s of delay left and a
            // frame of 0.05 s, it starts with 0.03 s elapsed.
            dt = -t.delay;
            t.delay = 0;
        }
        if (!t.started) {
            startValue(t);
            t.started = true;
        }
        t.elapsed += dt;
        // A duration of zero or less finishes at once and is not divided by.
        float k = t.duration <= 0 ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
        if (k >= 1.0f) {
            // The end value itself: from + (to - from) × 1 can miss it by a rounding step.
            apply(t, t.to);
            // The end value is set and the tween marked before the callback runs, so the callback
            // sees the finished state and a tween it makes goes to added_.
            t.killed = true;
            if (t.complete) guarded("tween completion", t.complete);
        } else {
            apply(t, t.from + (t.to - t.from) * applyEase(t.ease, k));
        }
    }
    updating_ = false;
    // Runs after the walk. Tweens waiting in added_ join only now and first move in the next
    // update().
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine

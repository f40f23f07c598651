#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Node;
class Image;
class Label;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, OutCubic, InCubic };
float applyEase(Ease ease, float t);

enum class TweenKind { Move, MoveLocal, MoveAnchored, Scale, Rotate, FadeImage, FadeLabel, FadeGroup };

// One tween: a value driven from its start to its end over a duration in scaled time (or unscaled).
// Dies with its target; the completion callback runs once, after the final value is set.
class Tween {
public:
    Tween& setEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        complete = std::move(fn);
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& setUnscaled(bool u = true) {
        unscaled = u;
        return *this;
    }
    void kill() { killed = true; }

    TweenKind kind;
    Weak<Object> target;
    Vec3 from{}, to{};
    float duration = 0;
    float elapsed = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool killed = false;
    bool started = false;
    std::function<void()> complete;
};

class Tweens {
public:
    Tween& move(Node& n, Vec3 to, float seconds);
    Tween& moveLocal(Node& n, Vec3 to, float seconds);
    Tween& moveLocalY(Node& n, float y, float seconds);
    Tween& moveAnchored(Node& n, Vec2 to, float seconds);
    Tween& scale(Node& n, Vec3 to, float seconds);
    Tween& rotate(Node& n, float degrees, float seconds);
    Tween& fade(Image& img, float alpha, float seconds);
    Tween& fade(Label& label, float alpha, float seconds);
    Tween& fade(CanvasGroup& group, float alpha, float seconds);

    // Kills every tween of this target (no completion callbacks).
    void kill(const Object* target);
    void update(float scaledDelta, float unscaledDelta);
    size_t active() const { return tweens_.size(); }

private:
    Tween& make(TweenKind kind, Object& target, Vec3 to, float seconds);
    void startValue(Tween& t);
    void apply(Tween& t, Vec3 v);
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;
    bool updating_ = false;
};

}  // namespace engine

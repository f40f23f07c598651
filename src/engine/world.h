#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scheduler.h"
#include "engine/templates.h"
#include "engine/tween.h"

namespace engine {

class Clock;

// Game time. deltaTime is scaled by timeScale; fixed steps of fixedDeltaTime run physics.
struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since the world began
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    uint64_t frameCount = 0;
};

// Orthographic main camera: the screen height shows 2 × orthographicSize world units.
struct Camera {
    Vec3 position{0, 0, -10};
    float orthographicSize = 5.0f;
};

// What a frame's update pass visited: the behaviours on the update list when it began, and those
// that ran (the others were disabled or not yet awake).
struct FrameVisits {
    size_t listed = 0, updated = 0;
};

// One self-contained game world: the node tree and every engine service it uses. Several worlds
// can run side by side on different threads; nothing here is process-wide.
class World {
public:
    explicit World(std::filesystem::path assetsRoot, uint64_t randomSeed = 1);
    ~World();
    // Faults the dispatcher caught while this world was the newest on its thread (the one whose
    // callbacks run there): a headless command reads it to fail loudly.
    int faultCount() const { return faults_; }
    // The newest world of this thread, or nullptr; the fault dispatcher counts into it.
    static World* current();
    void countFault() { ++faults_; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Node& root() { return *root_; }
    Node* find(std::string_view path) const { return root_->find(path); }
    Node& createNode(std::string name, Node* parent = nullptr);

    // Deferred: the object goes at the end of the frame (onDestroy runs then, children first).
    void destroy(Node* node);
    void destroy(Component* component);
    // Runs the end-of-frame destruction now (the frame does this itself; tests may call it).
    void flushDestroyed();
    // Destroys at once. Only for a tree nothing can refer to yet, such as a half-built template.
    void destroyImmediately(Node* node);

    // One frame of dt real seconds, in the fixed order:
    //   posted completions → input → fixed steps with trigger contacts → update → due timed waits
    //   → tweens → deferred destroys.
    // Rendering is the front end's business after step() returns.
    void step(float dt);
    FrameVisits lastVisits() const { return visits_; }

    // Timed waits in scaled game time (or real time). The wait dies with its owner; a wait
    // without an owner belongs to the world.
    void after(Object* owner, float seconds, std::function<void()> fn);
    void afterUnscaled(Object* owner, float seconds, std::function<void()> fn);
    // Runs fn on the main thread at the start of the next frame (worker threads call this).
    void post(std::function<void()> fn);

    Time time;
    Camera camera;
    float screenWidth = 1280, screenHeight = 720;
    Vec2 worldToScreen(Vec3 p) const;
    Vec3 screenToWorld(Vec2 p) const;

    Tweens& tweens() { return tweens_; }
    Input& input() { return input_; }
    Triggers& triggers() { return triggers_; }
    Scheduler& scheduler() { return scheduler_; }
    Resources& resources() { return resources_; }
    Templates& templates() { return templates_; }
    // The rules' source: combat rolls, reach jitter, the next room's seeds. A run re-seeds it at
    // every room entry from a seed it stores, so a resumed room draws what the original drew.
    Random& random() { return random_; }
    // What only changes the picture (background offsets, floating texts, flying icons, the home
    // screen's walkers) draws here, so a watched, a headless and a resumed run draw the same rules.
    Random& cosmetic() { return cosmetic_; }
    // The fixed-step accumulator starts empty again: a battle's physics does not depend on the
    // frames that came before it.
    void resetFixedStepPhase() { fixedAccumulator_ = 0; }
    AudioBackend& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioBackend> backend) { audio_ = std::move(backend); }
    // The wall clock the rules read (the machine's unless a test or tool sets another).
    Clock& clock() { return *clock_; }
    void setClock(std::unique_ptr<Clock> clock);
    Registry& registry() { return registry_; }

private:
    // The engine's own calls into its world: the node tree, the components and the templates.
    friend class Node;
    friend class Component;
    friend class Templates;
    // Called by Node when a component is attached.
    void componentAttached(Component& c);
    // Component::setProcessing's work: off leaves the update list, on rejoins it at its place.
    void setProcessing(Component& c, bool on);
    // Node's report that a node's active-in-hierarchy state turned: the behaviours of the part of
    // its subtree that turned with it leave the update list, or rejoin it at their places.
    void activityChanged(Node& n);
    void nodeCreated(Node& n);
    // While > 0, new components wait for awake (template instantiation runs awake at the end).
    int deferAwake = 0;
    void awakeComponent(Component& c);

    int faults_ = 0;
    void runFixedSteps();
    void runUpdates();
    void destroyNow(Node& n);
    void releaseComponent(Component& c);
    void list(Component& c);    // onto the update list at its place by creation order
    void unlist(Component& c);  // off it at once

    Registry registry_;
    Resources resources_;
    Templates templates_;
    Tweens tweens_;
    Scheduler scheduler_;
    Triggers triggers_;
    Input input_;
    Random random_;
    Random cosmetic_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Node> root_;
    double fixedAccumulator_ = 0;

    struct Listed {
        Weak<Component> component;
        uint64_t sequence;
    };
    std::vector<Listed> behaviours_;                // creation order (by sequence)
    std::vector<Weak<Component>> fixedBehaviours_;  // those that override fixedUpdate, same order
    std::vector<Weak<Component>> joining_;          // made during this frame, join after the update pass
    uint64_t nextSequence_ = 0;
    size_t updating_ = 0;  // index of the behaviour the update pass is running
    bool inUpdatePass_ = false;
    FrameVisits visits_;
    std::vector<Weak<Node>> destroyNodes_;
    std::vector<Node*> destroyStack_;
    std::vector<Node*> activityStack_;
    std::vector<Weak<Component>> destroyComponents_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;  // swapped with posted_ each frame: no allocation
};

}  // namespace engine

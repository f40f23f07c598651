#pragma once
// Scenes and the one loop that moves between them. A scene is what the world holds between two
// switches (the home screen, a run, a battle on its own); the loop runs its frames through a
// frame function (the headless driver's plain 1/60 s step, or the window's frame with its events
// and drawing), asks the scene after each frame where to go, and switches at the frame boundary.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class World;

class Scene {
  public:
    virtual ~Scene() = default;
    // Builds the scene into the world.
    virtual void enter(World& world) = 0;
    // After every frame: the name of the scene to move to, "" to stay, or Scene::quit.
    virtual std::string next(World& world) = 0;
    // Takes what the scene built out of the world (deferred destruction runs on the next frame).
    virtual void leave(World& /*world*/) {}
    // The exit status of a loop that this scene ended.
    virtual int status() const { return 0; }

    static constexpr const char* quit = "quit";
};

class SceneSwitcher {
  public:
    using Maker = std::function<std::unique_ptr<Scene>()>;
    using Frame = std::function<bool(World&)>;  // false: stop (the window was closed)

    void add(const std::string& name, Maker make) { makers_[name] = std::move(make); }

    // Runs from scene `first` until a scene answers quit, the frame function answers false, or
    // `frameCap` frames have run (0: no cap). Returns the status of the last scene. Throws
    // std::invalid_argument for a scene name nobody added.
    int run(World& world, const std::string& first, const Frame& frame, long frameCap = 0);

    // The scene running now, or nullptr between runs.
    Scene* current() const { return current_.get(); }
    const std::string& currentName() const { return currentName_; }
    long frames() const { return frames_; }

  private:
    std::unique_ptr<Scene> make(const std::string& name) const;

    std::map<std::string, Maker> makers_;
    std::unique_ptr<Scene> current_;
    std::string currentName_;
    long frames_ = 0;
};

}  // namespace engine

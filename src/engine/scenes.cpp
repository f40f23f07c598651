/*
 * Runs one scene at a time: after a frame the current scene names its successor, which is built by
 * name and swapped in, until something ends the loop.
 */
#include "engine/scenes.h"

#include <stdexcept>

#include "engine/world.h"

namespace engine {

std::unique_ptr<Scene> SceneSwitcher::make(const std::string& name) const {
    auto it = makers_.find(name);
    if (it == makers_.end()) throw std::invalid_argument("there is no scene \"" + name + "\"");
    return it->second();
}

int SceneSwitcher::run(World& world, const std::string& first, const Frame& frame, long frameCap) {
    current_ = make(first);
    currentName_ = first;
    current_->enter(world);
    while (true) {
        // Checked before the frame runs; a cap of zero or less means no limit.
        if (frameCap > 0 && frames_ >= frameCap) break;
        const bool goOn = frame(world);
        ++frames_;
        // Asked even when the frame returned false; an empty answer keeps the current scene.
        const std::string to = current_->next(world);
        if (!goOn) break;
        if (to.empty()) continue;
        if (to == Scene::quit) {
            current_->leave(world);
            break;
        }
        // The next scene is made before the old one goes, so a bad name leaves the old one intact.
        std::unique_ptr<Scene> nextScene = make(to);
        current_->leave(world);
        current_ = std::move(nextScene);
        currentName_ = to;
        current_->enter(world);
    }
    // current_ still holds the last scene, even after leave() on quit.
    return current_->status();
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file_read.h"

namespace engine {

// Resources by the game's own names: "prefab/tips" is <root>/prefab/tips.json. Names are relative,
// with no ".." and no absolute paths, so a name from data can only ever read inside the assets.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // The text of a resource, or nothing when it is missing or the name is not a resource name.
    // Throws FileReadError (engine/file_read.h) when it is there but no regular file, or too large.
    std::optional<std::string> text(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Full path of a resource (".json" added when the name has no extension); nothing for a bad name.
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;
    static bool validName(std::string_view name);

private:
    std::filesystem::path root_;
};

}  // namespace engine

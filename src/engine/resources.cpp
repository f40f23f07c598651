/*
 * Turns resource names into paths under the root and reads them. Both text and exists go through
 * pathOf, which refuses a bad name before the file system is touched.
 */
#include "engine/resources.h"

#include "engine/file_read.h"

namespace engine {

bool Resources::validName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // A drive letter ("C:/...") is an absolute path elsewhere.
    if (name.find(':') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // Whole parts are compared, so "a/../b" is refused but "a..b" passes.
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::pathOf(std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    std::filesystem::path p = root_ / std::filesystem::path(std::string(name));
    // Any extension counts: "v1.2" already has ".2" and gets no ".json".
    if (!p.has_extension()) p += ".json";
    return p;
}

std::optional<std::string> Resources::text(std::string_view name) const {
    auto p = pathOf(name);
    if (!p) return std::nullopt;
    return readGameFile(*p);
}

bool Resources::exists(std::string_view name) const {
    auto p = pathOf(name);
    std::error_code ec;
    // With the error code, a file system failure reads as false instead of throwing.
    return p && std::filesystem::is_regular_file(*p, ec);
}

}  // namespace engine

#pragma once
// The one way the game reads a file of its own (tables, templates, atlases, sounds, settings):
// only regular files, and only up to a size limit, so a FIFO cannot hang start-up and a link to
// a device cannot eat memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// Far above the largest file the game ships (well under 1 MiB): only a file that is no game file
// at all comes near it.
inline constexpr std::uintmax_t kGameFileLimit = std::uintmax_t{64} << 20;

// A file that is there but will not be read. what() names the path; reason() is the rest.
class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::filesystem::path& path, std::string reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// The bytes of the file; nothing when it does not exist. Throws FileReadError when it is not a
// regular file (a FIFO, a device, a folder), holds more than `limit` bytes, or will not read.
// Never waits: a FIFO is refused without waiting for a writer.
std::optional<std::string> readGameFile(const std::filesystem::path& path, std::uintmax_t limit = kGameFileLimit);

}  // namespace engine

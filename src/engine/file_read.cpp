#include "engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

FileReadError::FileReadError(const std::filesystem::path& path, std::string reason)
    : std::runtime_error(fmt::format("{}: {}", path.string(), reason)), reason_(std::move(reason)) {}

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes >= (std::uintmax_t{1} << 20)) return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / (1 << 20));
    return fmt::format("{} bytes", bytes);
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> readGameFile(const std::filesystem::path& path, std::uintmax_t limit) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; what
    // it is gets checked on the open file, so nothing can swap it in between.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw FileReadError(path, fmt::format("cannot be opened ({})", std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw FileReadError(path, fmt::format("cannot be read ({})", std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) throw FileReadError(path, fmt::format("is {}, not a regular file", kindOf(st.st_mode)));
    const auto tooLarge = [&](std::uintmax_t bytes) {
        return FileReadError(path, fmt::format("is {}, above the {} limit of a game file", sizeText(bytes), sizeText(limit)));
    };
    if (static_cast<std::uintmax_t>(st.st_size) > limit) throw tooLarge(static_cast<std::uintmax_t>(st.st_size));
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    // The file may grow while it is read; one byte past the limit is enough to know it is too large.
    for (;;) {
        if (have == text.size()) {
            if (text.size() > limit) throw tooLarge(text.size());
            text.resize(std::min<std::uintmax_t>(limit + 1, text.size() * 2 + 4096));
        }
        ssize_t got = ::read(f.fd, text.data() + have, text.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(path, fmt::format("cannot be read ({})", std::strerror(errno)));
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    if (have > limit) throw tooLarge(have);
    text.resize(have);
    return text;
}

}  // namespace engine

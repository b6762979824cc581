#include "engine/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kMissing = "no such file";

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

std::optional<std::string> WholeFile::read(const std::string& path, std::size_t maxBytes, std::string& why) {
    // Without blocking, so that a pipe with no writer does not hold the open up; the file's kind is
    // then checked on what was opened, not on what the name said a moment before.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        why = errno == ENOENT ? kMissing : std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        why = tooLarge;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    // The file may grow while it is read; one byte past the bound is enough to tell.
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) {
                why = tooLarge;
                return std::nullopt;
            }
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t count = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

bool WholeFile::isMissing(const std::string& why) {
    return why == kMissing;
}

}  // namespace engine

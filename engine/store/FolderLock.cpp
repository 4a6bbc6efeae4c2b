/*
 * Turns a non-blocking flock on an open descriptor into an owning object: the lock is held through
 * that descriptor and goes when the destructor closes it.
 */
#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& dir, Result* result) {
    const std::filesystem::path file = dir / "lock";
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        *result = Result::NotPossible;
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *result = errno == EWOULDBLOCK ? Result::HeldByAnother : Result::NotPossible;
        // Closed only after errno was examined, since close may overwrite it.
        close(fd);
        return nullptr;
    }
    *result = Result::Locked;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    close(fd_);
}

}  // namespace engine

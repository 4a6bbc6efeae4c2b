#pragma once
// FolderLock: one copy of the game at a time writes to a save folder. The lock is an advisory lock on the
// folder's file "lock", held while the object lives and released by the system when the process ends, however
// it ends, so a killed game never leaves the folder locked.
#include <filesystem>
#include <memory>

namespace engine {

class FolderLock {
public:
    enum class Result { Locked, HeldByAnother, NotPossible };

    // Takes the lock of dir without waiting. NotPossible (a read-only folder, a system without locks) leaves
    // the caller to go on without one.
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& dir, Result* result);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

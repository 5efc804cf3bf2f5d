// RunLock: one running game per data directory. Two instances on one
// directory would each save over the other's progress (the last writer wins
// and a run's coins are lost), so a run takes this lock before it opens the
// preference store, and one that cannot get it plays without saving.
//
//     ks::RunLock lock(dataDir);
//     if (!lock.Held()) { /* say so, keep progress in memory only */ }
//
// The lock is an advisory lock on DIR/kickstand.lock held while the object
// lives; the system drops it when the process ends in any way, so a crash
// never leaves a stale lock behind. The file holds the holder's process id.
#pragma once

#include <filesystem>

namespace ks
{

class RunLock
{
public:
    static constexpr const char* FILE_NAME = "kickstand.lock";

    // Creates the directory when missing. Never blocks.
    explicit RunLock(const std::filesystem::path& directory);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool Held() const { return held; }
    // The process holding the lock when this one could not take it, as it
    // wrote itself into the file; 0 when unknown.
    long HolderProcess() const { return holder; }

private:
    int fd = -1;
    bool held = false;
    long holder = 0;
};

}  // namespace ks

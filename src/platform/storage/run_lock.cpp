#include "platform/storage/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace ks
{

RunLock::RunLock(const std::filesystem::path& directory)
{
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    const std::filesystem::path file = directory / FILE_NAME;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // A directory that cannot hold the lock cannot hold the progress
        // either; the store reports that. Nothing to guard against then.
        held = true;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        held = true;
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0)
        {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        return;
    }
    char text[32] = {};
    if (::pread(fd, text, sizeof text - 1, 0) > 0)
    {
        holder = std::strtol(text, nullptr, 10);
    }
    ::close(fd);
    fd = -1;
}

RunLock::~RunLock()
{
    if (fd >= 0)
    {
        ::close(fd);  // drops the lock
    }
}

}  // namespace ks

#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ks
{
namespace
{
std::string Failure(const char* step, const std::filesystem::path& path, int error)
{
    return std::string("could not ") + step + " " + path.string() + ": " + std::strerror(error);
}

// Retries interrupted and short writes until everything is written.
bool WriteAll(int fd, std::string_view contents)
{
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

int SyncDirectory(const std::filesystem::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return errno;
    }
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}
}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

void ClearTemporaryFor(const std::filesystem::path& file)
{
    const std::filesystem::path temporary = TemporaryPathFor(file);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(temporary, error)))
    {
        std::filesystem::remove_all(temporary, error);
    }
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view contents)
{
    const std::filesystem::path temporary = TemporaryPathFor(file);
    // Whatever stands at the temporary name is a leftover of this writer
    // (a cut-short write) or in its way (a directory, a link that would send
    // the contents elsewhere): it is cleared, or every write would fail.
    std::error_code statusError;
    if (const auto status = std::filesystem::symlink_status(temporary, statusError);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        ClearTemporaryFor(file);
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return {Failure("create", temporary, errno)};
    }
    std::string error;
    if (!WriteAll(fd, contents))
    {
        error = Failure("write", temporary, errno);
    }
    else if (::fsync(fd) != 0)
    {
        // A failed fsync may mean the data never reached the disk (a full
        // disk on some file systems shows up only here), so the old file
        // must stay.
        error = Failure("flush", temporary, errno);
    }
    if (::close(fd) != 0 && error.empty())
    {
        error = Failure("close", temporary, errno);
    }
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
    {
        error = Failure("replace", file, errno);
    }
    if (!error.empty())
    {
        ::unlink(temporary.c_str());
        return {error};
    }
    const std::filesystem::path directory =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int syncError = SyncDirectory(directory); syncError != 0)
    {
        // The new contents are in place; only their survival of a power cut
        // is in doubt. Reported so the caller can say so.
        return {Failure("flush the directory", directory, syncError)};
    }
    return {};
}

}  // namespace ks

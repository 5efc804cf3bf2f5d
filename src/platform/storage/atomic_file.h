// Replacing a file so that a crash or a power cut leaves either the old
// contents or the new ones, never a mix.
//
// The contents go to "<file>.tmp" in the same directory, are flushed to the
// disk, and the temporary file is then renamed over the target; the directory
// is flushed last so that the rename itself survives a power cut. On failure
// the temporary file is removed and the target is untouched. Anything that
// is not a regular file at the temporary name is cleared first.
//
//     ks::FileWriteResult result = ks::WriteFileAtomically(path, text);
//     if (!result.Ok()) ks::Debug::LogError(result.error);
//
// Safe to call from any thread; it touches nothing but the file system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ks
{

struct FileWriteResult
{
    // Empty on success; otherwise one line naming the file and the reason.
    std::string error;

    bool Ok() const { return error.empty(); }
};

FileWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

// The temporary file WriteFileAtomically uses for file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// Removes whatever stands at TemporaryPathFor(file): a file left by a write
// that was cut short, or a directory or link in the way. Before each write
// WriteFileAtomically clears anything there that is not a regular file.
void ClearTemporaryFor(const std::filesystem::path& file);

}  // namespace ks

// Progress in the browser. The preference store keeps its file, in the same
// format, in the page's memory file system; these keep a copy of every
// write in the browser's local storage (under the file's path), which a
// reload or a closed tab keeps, and put it back before the store opens.
// Local storage is written synchronously: a write that returned is durable,
// and a refused one (storage full, storage turned off) says why.
//
//     ks::RestoreFromBrowserStorage(dir / ks::PreferenceStore::FILE_NAME);
//     ks::PreferenceStore store(dir, ks::WriteToBrowserStorage);
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/storage/atomic_file.h"

namespace ks
{

// Writes the stored copy of file, if there is one, to file. False when the
// browser has none (a first visit) or refuses to be read.
bool RestoreFromBrowserStorage(const std::filesystem::path& file);

// Writes text to file and keeps it in the browser's storage.
FileWriteResult WriteToBrowserStorage(const std::filesystem::path& file, std::string_view text);

}  // namespace ks

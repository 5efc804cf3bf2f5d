// Files of which the data directory keeps the last few: run logs, bug
// reports. Starting a new one shifts the older ones up a number and drops
// the oldest:
//
//     // run.log -> run.1.log -> ... -> run.4.log, which goes
//     const std::filesystem::path path = ks::StartKeptFile(dir / "logs", "run", ".log", 5);
#pragma once

#include <filesystem>
#include <string_view>

namespace ks
{

// Makes room for a new file stem+extension in directory (created when
// missing), keeping at most kept files in all, the new one included; returns
// the new file's path. Nothing is thrown; a file that cannot be moved is
// overwritten in time.
std::filesystem::path StartKeptFile(const std::filesystem::path& directory, std::string_view stem,
                                    std::string_view extension, int kept);

}  // namespace ks

// Where the game keeps its data (the preference store's file) when the
// command line does not say (--data-dir DIR):
//
//     ks::PreferenceStore store(dataDirFlag.empty() ? ks::DefaultDataDirectory() : dataDirFlag);
//
// The choice is $XDG_DATA_HOME/kickstand when that variable holds an absolute
// path, else $HOME/.local/share/kickstand, else ".kickstand" in the working
// directory. Nothing is created here: the store creates its directory when it
// opens, so a --data-dir that does not exist yet works the same way.
#pragma once

#include <filesystem>

namespace ks
{

std::filesystem::path DefaultDataDirectory();
// The same choice from given values of the two variables (null when unset).
std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home);

}  // namespace ks

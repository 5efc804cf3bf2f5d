// The game's own checks for `--validate`: what it needs of the authored data
// beyond each file loading on its own. A GameSettings, a GameSounds and a
// SkinCatalogue asset; the level catalogue, not empty; every scene the
// catalogue names, as a file; the scenes the game loads by name, "Loading"
// and "Main".
//
//     for (const std::string& fault : CheckGameData()) { ... }
//
// Each fault is one line naming the file and the field:
//     assets/resources/LevelsSettings.asset: field "Levels[2].Scene": no scene file "scenes/levels/Level_9.scene"
// It reads the current resource store (ks::Resources::Root()); a file that
// does not load at all is the store's fault to report, not this.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CheckGameData();

// The assets the game plays on without, but silent or with an empty shop:
// one line for each that no file of the store provides, naming the file the
// game ships it in:
//     assets/resources/GameSounds.asset: no GameSounds asset loads from it or any other file; the game plays without sounds
// --validate reports these with the rest; a run says them once, as it starts
// (LevelBuilder), since nothing it plays would say them at all.
std::vector<std::string> MissingPlayableAssets();

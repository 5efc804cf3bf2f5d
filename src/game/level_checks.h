// Level checks: what `kickstand --validate` checks of the level catalogue
// beyond each file's own faults. It builds every level's three scenes (their
// lifecycle held back, so nothing of the game runs) and checks the names the
// game looks up and that progression never dead-ends:
//
// - exactly one "Runner Start Point" among the level's scenes, and one
//   EndGameCar in its runner scene, ahead of the start;
// - ground on the "Ground" layer under the whole track: every point the
//   steering can reach from the start to the getaway car;
// - at least one bicycle, and one that a player who stole the lowest-level
//   bicycle of every earlier level can steal;
// - a first chase with policemen in it: whichever bicycle is stolen, the
//   run-away policeman (the thief scene's first) is back and in the pack
//   before the bicycle can reach the track's first trap. Timed for the
//   worst case: he is at the patrol's farthest corner when the theft
//   happens, and the ride starts at full speed the moment the getaway
//   route ends.
//
//     for (const std::string& fault : CheckLevels(KICKSTAND_ASSETS_DIR)) { ... }
//
// Each fault is one line naming the file and the object or level. The
// facts the checks read are also what the tests and the curve table use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace LevelChecks
{

struct BicycleFacts
{
    std::string name;
    int level = 0;
    int exp = 0;
};

struct TrapFacts
{
    std::string name;
    std::string kind;  // the component's type: "Spikes", "CarTrap", ...
    float z = 0.0f;    // where it stands when the ride starts
};

// One level of the catalogue as its scenes lay it out.
struct LevelFacts
{
    int number = 0;  // 1 for the catalogue's first entry
    std::string thiefScene;
    std::string runnerScene;
    std::string location;
    std::vector<BicycleFacts> bicycles;
    int policemen = 0;
    int copTriggers = 0;
    float startZ = 0.0f;  // the "Runner Start Point"
    float carZ = 0.0f;    // the getaway car
    int coins = 0;
    std::vector<TrapFacts> traps;
    // What could not be read; the other facts are what could.
    std::vector<std::string> faults;
};

// Progress at the start of a level.
struct Progress
{
    int characterLevel = 1;
    int exp = 0;
};

// Reads every level of the catalogue in the assets directory root (the
// resource store is left pointing at it). Catalogue faults come back in
// faults.
std::vector<LevelFacts> ReadLevels(const std::filesystem::path& root,
                                   std::vector<std::string>& faults);

// The progress at the start of each level (index 0: level 1) of a player
// who stole the lowest-level bicycle of every level before it, with the
// game's rule of levelling up.
std::vector<Progress> LowestPath(const std::vector<LevelFacts>& levels);

// Every fault of the catalogue's levels, one line each; empty when sound.
std::vector<std::string> CheckLevels(const std::filesystem::path& root);

}  // namespace LevelChecks

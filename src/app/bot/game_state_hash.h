// GameStateHash: what a frame of the game shows (its state, the thief, the
// bicycles, the stored progress), folded frame by frame into one number, so
// two runs that part anywhere show it at the first frame they differ. The
// bot's determinism test compares runs by it, and a replay compares itself
// with its recording by it.
//
//     app::GameStateHash hash;
//     engine.Step();
//     hash.AddFrame(frameNumber, app::SnapshotGame(store));
//     recorded == hash.Value();
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "game/game_root.h"
#include "platform/storage/preference_store.h"

namespace app
{

// The frame's game as the hash sees it; zeros where there is no game (a demo
// scene) or no thief or ridden bicycle yet.
struct GameSnapshot
{
    GameRoot::States state = GameRoot::States::Default;
    glm::vec3 thief{0.0f};
    glm::vec3 bicycle{0.0f};  // the one being ridden, once the ride has it
    int level = 0;
    int coins = 0;
    int exp = 0;
    int characterLevel = 0;

    bool operator==(const GameSnapshot&) const = default;
};

GameSnapshot SnapshotGame(const ks::PreferenceStore& store);

// FNV-1a over the bit patterns, so that any difference at all shows.
class GameStateHash
{
public:
    // The snapshot and every bicycle in the scenes now, standing, riding off
    // or ridden.
    void AddFrame(int frame, const GameSnapshot& snapshot);

    void Add(std::uint32_t bits);
    void Add(int v) { Add(static_cast<std::uint32_t>(v)); }
    void Add(float v);
    void Add(glm::vec3 v);
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 14695981039346656037ull;
};

}  // namespace app

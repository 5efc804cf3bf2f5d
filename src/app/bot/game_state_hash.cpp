/*
 * Reads a frame's game into a snapshot, then folds snapshots and the positions of the bicycles in
 * the scenes into one running 64-bit value. The typed overloads all end in the one for 32 bits,
 * which does the mixing. The value depends on order, so two runs compare only when they add the
 * same things in the same sequence.
 */
#include "app/bot/game_state_hash.h"

#include <bit>

#include "platform/engine.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"
#include "actors/thief_player.h"
#include "thief/thief_stage_root.h"

namespace app
{

GameSnapshot SnapshotGame(const ks::PreferenceStore& store)
{
    GameSnapshot s;
    s.level = store.ReadInt("Level", 1);
    s.coins = store.ReadInt("Coins", 0);
    s.exp = store.ReadInt("Exp", 0);
    s.characterLevel = store.ReadInt("CharacterLevel", 1);
    // Without an engine the stored numbers are still returned, while the state and positions keep
    // their defaults.
    if (ks::Engine::Current() == nullptr)
    {
        return s;
    }
    const GameRoot* root = ks::FindFirstOfType<GameRoot>();
    s.state = root != nullptr ? root->CurrentState() : GameRoot::States::Default;
    if (auto* stage = ks::FindFirstOfType<Thief::ThiefStageRoot>();
        stage != nullptr && stage->Player() != nullptr)
    {
        s.thief = stage->Player()->GetTransform().Position();
    }
    if (const auto* runner = ks::FindFirstOfType<Runner::RunnerRoot>();
        runner != nullptr && runner->Bicycle() != nullptr)
    {
        s.bicycle = runner->Bicycle()->GetTransform().Position();
    }
    return s;
}

void GameStateHash::AddFrame(int frame, const GameSnapshot& s)
{
    Add(frame);
    Add(static_cast<int>(s.state));
    Add(s.thief);
    Add(s.bicycle);
    if (ks::Engine::Current() != nullptr)
    {
        for (const Thief::Bicycle* bicycle : ks::FindAllOfType<Thief::Bicycle>())
        {
            Add(bicycle->GetTransform().Position());
        }
    }
    for (const int v : {s.level, s.coins, s.exp, s.characterLevel})
    {
        Add(v);
    }
}

void GameStateHash::Add(std::uint32_t bits)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Takes the lowest byte first; the product wraps modulo 2^64, as unsigned arithmetic
        // defines.
        value = (value ^ ((bits >> shift) & 0xFFu)) * 1099511628211ull;
    }
}

void GameStateHash::Add(float v)
{
    // By bits, 0.0f and -0.0f differ although they compare equal.
    Add(std::bit_cast<std::uint32_t>(v));
}

void GameStateHash::Add(glm::vec3 v)
{
    Add(v.x);
    Add(v.y);
    Add(v.z);
}

}  // namespace app

// The player's progress: level, character level, experience, coins and a few
// counters and skins, kept in the preference store between runs.
//
// Nothing is cached: every property reads or writes the current preference
// store (ks::PreferenceStore::Current()) when it is used, so a write is seen
// by every later read at once.
//
//     PlayerData& data = PlayerData::Instance();
//     data.SetCoins(data.Coins() + 10);
//
// Keys and defaults: "Level" 1, "CharacterLevel" 1, "Exp" 0, "Coins" 0,
// "LoseStrick" 0, "LevelCount" 1 (integers); "CurrentSkin" and
// "UnlockedSkins" empty (texts). The game root keeps "SavedBicycleName" in
// the same store itself. Main thread only.
//
// A stored integer below its least meaningful value (levels below 1, counts
// below 0) is rejected when read: one error, the file copied aside, and the
// default is read instead (PreferenceStore::RejectValue).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlayerData
{
public:
    static constexpr const char* UNLOCKED_SKINS_KEY = "UnlockedSkins";

    // The one object, created on first use.
    static PlayerData& Instance();

    std::int32_t CurrentLevel() const;
    void SetCurrentLevel(std::int32_t value);
    std::int32_t CurrentCharacterLevel() const;
    void SetCurrentCharacterLevel(std::int32_t value);
    std::int32_t CurrentExp() const;
    void SetCurrentExp(std::int32_t value);
    std::int32_t Coins() const;
    void SetCoins(std::int32_t value);
    std::int32_t LoseStrick() const;
    void SetLoseStrick(std::int32_t value);
    std::int32_t LevelCount() const;
    void SetLevelCount(std::int32_t value);

    std::string CurrentSkin() const;
    void SetCurrentSkin(std::string_view value);
    // True when CurrentSkin is not empty.
    bool HaveSkin() const;

    // The stored text split at every ",", empty pieces kept: an empty store
    // gives one empty name, "a,b" gives "a" and "b".
    std::vector<std::string> UnlockedSkins() const;
    // Appends skinName to UnlockedSkins (even if already there) and stores the
    // names joined with ",". From an empty store the first unlock stores
    // ",name".
    void UnlockSkin(std::string_view skinName);

private:
    PlayerData() = default;
};

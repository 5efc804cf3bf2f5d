/*
 * Reads and writes the player's progress as separate keys of the current preference store. Integer
 * getters go through ReadAtLeast, which guards the lower bound, while setters write what they are
 * given, so a value out of range is noticed only when it is next read. Texts are not checked; the
 * unlocked skins share one key as a comma-joined list, which UnlockSkin rewrites whole.
 */
#include "game/player_data.h"

#include <string>

#include "platform/storage/preference_store.h"

namespace
{
// These texts are the keys of saved progress, so changing one, even its spelling, makes the getter
// miss the stored value and fall back to its default.
constexpr const char* LEVEL_KEY = "Level";
constexpr const char* CHARACTER_LEVEL_KEY = "CharacterLevel";
constexpr const char* EXP_KEY = "Exp";
constexpr const char* COINS_KEY = "Coins";
constexpr const char* LOSE_STRICK_KEY = "LoseStrick";
constexpr const char* CURRENT_SKIN_KEY = "CurrentSkin";
constexpr const char* LEVEL_COUNT_KEY = "LevelCount";

ks::PreferenceStore& Store()
{
    return ks::PreferenceStore::Current();
}

// A stored integer below the least its meaning allows (a level of 0, a
// negative balance) cannot have been written by the game: the file was
// edited or damaged. Used as it stands it would lock the game up (no
// bicycle is ever low enough for character level 0), so it is rejected with
// one message and the default is used instead.
std::int32_t ReadAtLeast(const char* key, std::int32_t defaultValue, std::int32_t least)
{
    // The defaults passed here are never below least, so a missing key passes the test and is not
    // rejected. A stored Exp of -5 fails it against 0, is rejected, and 0 is returned.
    const std::int32_t value = Store().ReadInt(key, defaultValue);
    if (value >= least)
    {
        return value;
    }
    Store().RejectValue(key, "holds " + std::to_string(value) + ", less than the least allowed, " +
                                 std::to_string(least));
    return defaultValue;
}
}  // namespace

PlayerData& PlayerData::Instance()
{
    static PlayerData instance;
    return instance;
}

std::int32_t PlayerData::CurrentLevel() const
{
    return ReadAtLeast(LEVEL_KEY, 1, 1);
}
void PlayerData::SetCurrentLevel(std::int32_t value)
{
    Store().WriteInt(LEVEL_KEY, value);
}

std::int32_t PlayerData::CurrentCharacterLevel() const
{
    return ReadAtLeast(CHARACTER_LEVEL_KEY, 1, 1);
}
void PlayerData::SetCurrentCharacterLevel(std::int32_t value)
{
    Store().WriteInt(CHARACTER_LEVEL_KEY, value);
}

std::int32_t PlayerData::CurrentExp() const
{
    return ReadAtLeast(EXP_KEY, 0, 0);
}
void PlayerData::SetCurrentExp(std::int32_t value)
{
    Store().WriteInt(EXP_KEY, value);
}

std::int32_t PlayerData::Coins() const
{
    return ReadAtLeast(COINS_KEY, 0, 0);
}
void PlayerData::SetCoins(std::int32_t value)
{
    Store().WriteInt(COINS_KEY, value);
}

std::int32_t PlayerData::LoseStrick() const
{
    return ReadAtLeast(LOSE_STRICK_KEY, 0, 0);
}
void PlayerData::SetLoseStrick(std::int32_t value)
{
    Store().WriteInt(LOSE_STRICK_KEY, value);
}

std::int32_t PlayerData::LevelCount() const
{
    // Unlike the two levels, 0 is accepted here, though a missing key gives 1.
    return ReadAtLeast(LEVEL_COUNT_KEY, 1, 0);
}
void PlayerData::SetLevelCount(std::int32_t value)
{
    Store().WriteInt(LEVEL_COUNT_KEY, value);
}

std::string PlayerData::CurrentSkin() const
{
    return Store().ReadText(CURRENT_SKIN_KEY, "");
}
void PlayerData::SetCurrentSkin(std::string_view value)
{
    Store().WriteText(CURRENT_SKIN_KEY, value);
}

bool PlayerData::HaveSkin() const
{
    return !CurrentSkin().empty();
}

std::vector<std::string> PlayerData::UnlockedSkins() const
{
    const std::string stored = Store().ReadText(UNLOCKED_SKINS_KEY, "");
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = stored.find(',', start);
        // With "a,b" the first comma is at 1, giving "a", and the search resumes at 2. No further
        // comma gives npos, and substr cuts the overlong count to the text's end, giving "b".
        names.push_back(stored.substr(start, comma - start));
        if (comma == std::string::npos)
        {
            return names;
        }
        start = comma + 1;
    }
}

void PlayerData::UnlockSkin(std::string_view skinName)
{
    // skinName must hold no comma, or it reads back as several names.
    std::vector<std::string> names = UnlockedSkins();
    names.emplace_back(skinName);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
        {
            joined += ',';
        }
        joined += names[i];
    }
    Store().WriteText(UNLOCKED_SKINS_KEY, joined);
}

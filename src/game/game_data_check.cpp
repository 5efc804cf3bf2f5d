/*
 * Looks for game data whose absence would stop a level from starting or leave part of the game
 * empty, and returns the faults as lines of text that begin with the place concerned.
 * CheckGameData goes from the named scenes and the playable assets to the settings, the catalogue
 * they name and the scenes of its levels. The last three form a chain, so a missing link ends the
 * check there. The resource root must already point at the assets to be checked.
 */
#include "game/game_data_check.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "game/levels_settings.h"
#include "game/skin_catalogue.h"
#include "platform/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"

namespace
{

// The scenes the game loads by name: the loading scene at start and at every
// restart, the shared scene with every level.
constexpr const char* NAMED_SCENES[] = {"Loading", "Main"};

// The path of the first loadable asset of type T in the store, as messages
// show it; empty when there is none.
template <class T>
std::string ShownPathOfFirst()
{
    // Loads the paths one after another until one gives a T, so the result follows the store's
    // order.
    for (const std::string& path : ks::Resources::AssetPaths())
    {
        ks::LogCapture quiet;  // a broken file is the store's fault, reported there
        if (ks::Resources::Load<T>(path) != nullptr)
        {
            return ks::Resources::ShownPath("resources/" + path);
        }
    }
    return {};
}

bool SceneFileExists(const std::string& path)
{
    // With an error code passed in, a path that cannot be examined counts as not existing instead
    // of throwing.
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(ks::Resources::Root() / path, ignored);
}

void CheckCatalogue(const LevelsSettings& catalogue, const std::string& shown,
                    std::vector<std::string>& faults)
{
    if (catalogue.Count() == 0)
    {
        faults.push_back(shown + ": field \"Levels\": the catalogue is empty; no level can start");
        return;
    }
    // Goes on after a fault, so one run lists the broken scene references of the whole catalogue.
    // The index in the message is zero-based: the first level is "Levels[0]".
    for (std::size_t i = 0; i < catalogue.Levels.size(); ++i)
    {
        const LevelData& level = catalogue.Levels[i];
        const std::pair<const char*, const ks::SceneReference*> scenes[] = {
            {"Scene", &level.Scene}, {"ThiefScene", &level.ThiefScene}, {"Location", &level.Location}};
        for (const auto& [field, scene] : scenes)
        {
            const std::string where =
                shown + ": field \"Levels[" + std::to_string(i) + "]." + field + "\": ";
            const std::string path = scene->ScenePath();
            if (path.empty())
            {
                faults.push_back(where + "names no scene");
            }
            else if (!SceneFileExists(path))
            {
                faults.push_back(where + "no scene file \"" + path + "\"");
            }
        }
    }
}

// One line when no asset of type T loads; its file is the one named after
// the type, as the game ships it.
template <class T>
void CheckPlayableAsset(std::string_view consequence, std::vector<std::string>& faults)
{
    if (T::TryInstance() == nullptr)
    {
        // The file name in the message is built from the type's name, though an asset in another
        // file would satisfy the check too.
        const std::string type(ks::Resources::TypeName(typeid(T)));
        faults.push_back(ks::Resources::ShownPath("resources/" + type + ".asset") + ": no " + type +
                         " asset loads from it or any other file; " + std::string(consequence));
    }
}

}  // namespace

std::vector<std::string> MissingPlayableAssets()
{
    std::vector<std::string> faults;
    CheckPlayableAsset<GameSounds>("the game plays without sounds", faults);
    CheckPlayableAsset<SkinCatalogue>("the shop has nothing to sell", faults);
    return faults;
}

std::vector<std::string> CheckGameData()
{
    std::vector<std::string> faults;
    const std::string resources = ks::Resources::ShownPath("resources");
    for (const char* name : NAMED_SCENES)
    {
        if (ks::SceneFiles::Resolve(name).empty())
        {
            faults.push_back(ks::Resources::ShownPath("scenes") + ": no scene \"" + name +
                             "\"; the game loads it by name");
        }
    }
    // These faults do not end the check: the levels can still be examined without sounds or skins.
    for (std::string& fault : MissingPlayableAssets())
    {
        faults.push_back(std::move(fault));
    }
    const GameSettings* settings = GameSettings::TryInstance();
    // The catalogue is reached through the settings, so nothing after this can be checked without
    // them.
    if (settings == nullptr)
    {
        faults.push_back(resources + ": no GameSettings asset loads; the game cannot start");
        return faults;
    }
    const LevelsSettings* catalogue = settings->LevelsSettings.Get();
    if (catalogue == nullptr)
    {
        // The settings' own path is searched for only here, to show which file holds the empty
        // field.
        faults.push_back(ShownPathOfFirst<GameSettings>() +
                         ": field \"LevelsSettings\": names no level catalogue; no level can start");
        return faults;
    }
    CheckCatalogue(*catalogue, ks::Resources::ShownPath("resources/" + settings->LevelsSettings.Path()),
                   faults);
    return faults;
}

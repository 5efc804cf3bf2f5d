/*
 * Answers a test's questions about sound from the null backend's recorded requests, and fills a
 * test's own assets folder with shipped sounds. Both queries return vectors by value, so a result
 * taken earlier does not grow as play goes on.
 */
#include "game/heard_sounds.h"

#include <filesystem>
#include <string>

namespace game_test
{

std::vector<ks::AudioRequest> HeardSounds::Plays(std::string_view name) const
{
    return backend.PlaysOf("sounds/" + std::string(name) + ".sound");
}

std::vector<ks::AudioRequest> HeardSounds::AllPlays() const
{
    std::vector<ks::AudioRequest> plays;
    for (const ks::AudioRequest& request : backend.Requests())
    {
        if (request.kind == ks::AudioRequest::Kind::Play)
        {
            plays.push_back(request);
        }
    }
    return plays;
}

void HeardSounds::ShipSoundsInto(const ks::testing::AssetFolder& folder)
{
    const std::filesystem::path shipped = KICKSTAND_ASSETS_DIR;
    // copy_file makes no missing parent folder, so resources has to exist first; the recursive
    // copy makes the sounds folder itself.
    std::filesystem::create_directories(folder.Path() / "resources");
    std::filesystem::copy(shipped / "sounds", folder.Path() / "sounds",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(shipped / "resources" / "GameSounds.asset",
                               folder.Path() / "resources" / "GameSounds.asset",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace game_test

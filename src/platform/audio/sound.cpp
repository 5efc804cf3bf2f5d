/*
 * Turns sound files into rendered samples and keeps them by path, so that a path is read and
 * synthesised once per assets folder. Load looks in the cache, then reads, checks and renders
 * through Make; faults come back as a message with a null result. Reading a SoundRef field goes
 * through Load and turns that message into a fault of the referring file.
 */
#include <atomic>
#include <filesystem>
#include <map>

#include "platform/audio/sound.h"
#include "platform/audio/synthesiser.h"
#include "platform/engine/json_file.h"
#include "platform/engine/resources.h"

namespace ks
{

namespace
{

// std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const Sound>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const Sound>, std::less<>> cache;
    return cache;
}

// A new assets folder (tests point it at fixture folders) forgets every
// loaded sound, as it does settings assets.
void ForgetOnNewRoot()
{
    static std::uint64_t seen = 0;
    if (seen != Resources::Generation())
    {
        seen = Resources::Generation();
        // Drops just the cache's share: a sound that others still hold lives on.
        Cache().clear();
    }
}

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

std::shared_ptr<const Sound> SoundFiles::Make(std::string path, const SoundDesc& desc)
{
    // Not put in the cache; each call gives a separate sound with its own serial, even for an
    // equal description.
    auto sound = std::make_shared<Sound>();
    sound->path = std::move(path);
    sound->desc = desc;
    sound->sampleRate = SOUND_SAMPLE_RATE;
    sound->samples = Synthesise(desc, SOUND_SAMPLE_RATE);
    sound->serial = NextSerial();
    return sound;
}

std::shared_ptr<const Sound> SoundFiles::Load(std::string_view path, std::string* error)
{
    // Must come before the lookup, or a path could return the sound of the previous folder.
    ForgetOnNewRoot();
    auto& cache = Cache();
    if (const auto found = cache.find(path); found != cache.end())
    {
        return found->second;
    }
    std::string fault;
    const std::string shown = Resources::ShownPath(path);
    if (!path.ends_with(EXTENSION))
    {
        fault = shown + ": not a sound file (a sound's name ends in .sound)";
    }
    else if (const std::optional<Json> json =
                 ReadJsonFile(Resources::Root() / std::filesystem::path(path), shown, fault))
    {
        ReadScope scope{shown};
        try
        {
            std::shared_ptr<const Sound> sound = Make(std::string(path), ReadSoundDesc(*json, scope));
            // Reached only when reading and rendering went through, so a faulty file is not cached
            // and is read again on the next Load.
            cache.emplace(std::string(path), sound);
            return sound;
        }
        catch (const DataError& dataFault)
        {
            fault = dataFault.what();
        }
    }
    if (error != nullptr)
    {
        *error = fault;
    }
    return nullptr;
}

void JsonTraits<SoundRef>::Read(const Json& json, SoundRef& out, ReadScope& scope)
{
    if (json.is_null())
    {
        // Null in the file is a valid value and clears the reference.
        out = SoundRef();
        return;
    }
    if (!json.is_string())
    {
        scope.Expected("a sound's path inside the assets folder", json);
    }
    std::string error;
    std::shared_ptr<const Sound> sound = SoundFiles::Load(json.get<std::string>(), &error);
    if (!sound)
    {
        // The fault is raised before out is assigned, so a failed load does not replace it with an
        // empty reference.
        scope.Fail(error);
    }
    out = SoundRef(std::move(sound));
}

}  // namespace ks

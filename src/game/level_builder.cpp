#include "game/level_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/debug_settings.h"
#include "game/game_data_check.h"
#include "game/game_settings.h"
#include "game/player_data.h"
#include "platform/analytics.h"
#include "platform/async/when.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/scene_reference.h"

const LevelData* LevelBuilder::CurrentLevelData()
{
    // The pointer leads into the stored record, so it must not be kept across ClearCurrentLevel or
    // a new choice.
    return currentLevelData ? &*currentLevelData : nullptr;
}

void LevelBuilder::ClearCurrentLevel()
{
    currentLevel = 0;
    currentLevelData.reset();
    loadFault.clear();
}

const LevelsSettings& LevelBuilder::Catalogue()
{
    const GameSettings& settings = GameSettings::Instance();
    const LevelsSettings* catalogue = settings.LevelsSettings.Get();
    if (catalogue == nullptr)
    {
        throw std::out_of_range(
            ks::Resources::ShownPath("resources/" + ks::Resources::PathOf(&settings)) +
            ": field \"LevelsSettings\": names no level catalogue");
    }
    return *catalogue;
}

namespace
{

int CatalogueCount(const LevelsSettings& catalogue)
{
    // Dividing by an empty catalogue has no answer; it fails like a level
    // past the catalogue's end.
    if (catalogue.Count() == 0)
    {
        throw std::out_of_range(
            ks::Resources::ShownPath("resources/" + ks::Resources::PathOf(&catalogue)) +
            ": field \"Levels\": the catalogue is empty");
    }
    return catalogue.Count();
}

}  // namespace

int LevelBuilder::GetNormalizedLevel(int level)
{
    const int count = CatalogueCount(Catalogue());
    // Single precision, as the level numbers have always been wrapped. Past
    // 2^24 the quotient is rounded and the wrapped number can fall outside
    // the catalogue (or the product overflow); those levels wrap exactly.
    const double passes =
        std::floor(static_cast<double>(static_cast<float>(level) / static_cast<float>(count)));
    const double wrapped = static_cast<double>(level) - passes * static_cast<double>(count);
    if (wrapped < 0.0 || wrapped > static_cast<double>(count))
    {
        const int exact = static_cast<int>((static_cast<std::int64_t>(level) % count + count) % count);
        return exact != 0 ? exact : count;
    }
    return wrapped != 0.0 ? static_cast<int>(wrapped) : count;
}

int LevelBuilder::GetLoop(int level)
{
    const int count = CatalogueCount(Catalogue());
    // Computed in double from the single-precision quotient, so a level near
    // the top of the range cannot overflow the conversion.
    const double loop = std::ceil(static_cast<double>(static_cast<float>(level) / static_cast<float>(count)));
    return static_cast<int>(std::min(loop, static_cast<double>(std::numeric_limits<int>::max())));
}

std::string LevelBuilder::GetLevelName(std::string_view path)
{
    // An empty path is a scene reference that names no scene: nothing to
    // split. A path ending in "/" splits fine, into an empty last piece.
    if (path.empty())
    {
        ks::Debug::LogWarning("GetLevelName: the scene path is empty");
        return std::string(path);
    }
    const std::size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const std::string_view extension = ks::SceneReference::EXTENSION;
    // The search resumes at the place of the cut, where the rest of the name has moved up, so
    // repeated extensions go too.
    for (std::size_t at = name.find(extension); at != std::string::npos;
         at = name.find(extension, at))
    {
        name.erase(at, extension.size());
    }
    return name;
}

std::string LevelBuilder::GetLevelName(int level)
{
    return GetLevelName(Catalogue()[GetNormalizedLevel(level)].Scene.ScenePath());
}

const LevelData& LevelBuilder::ChooseLevel()
{
    int levelId = 0;
    const DebugSettings* debug = DebugSettings::TryInstance();
    if (ks::IsDevelopmentRun() && debug != nullptr && debug->IsEnable)
    {
        // Index counts from 0 and the catalogue from 1, so Index 0 plays level 1. The override is
        // not wrapped.
        levelId = debug->Index + 1;
        currentLevel = levelId;
    }
    else
    {
        const int stored = PlayerData::Instance().CurrentLevel();
        levelId = GetNormalizedLevel(stored);
        // The unwrapped number is kept, while levelId picks the entry.
        currentLevel = stored;
    }
    currentLevelData = Catalogue()[levelId];
    return *currentLevelData;
}

namespace
{

// Once for each resource store: every restart reloads the loading scene.
void SayMissingPlayableAssets()
{
    static std::optional<std::uint64_t> saidFor;
    if (saidFor == ks::Resources::Generation())
    {
        return;
    }
    saidFor = ks::Resources::Generation();
    for (const std::string& fault : MissingPlayableAssets())
    {
        ks::Debug::LogError(fault);
    }
}

}  // namespace

void LevelBuilder::Awake()
{
    SayMissingPlayableAssets();
    LoadLevel().Forget();
}

ks::Task<> LevelBuilder::LoadLevel()
{
    loadFault.clear();
    try
    {
        ks::EventAnalytics::Initialize();
        // A copy: the record must outlive a restart that chooses again.
        const LevelData level = ChooseLevel();
        ks::SceneManager& scenes = ks::Engine::Current()->Scenes();
        const std::vector<ks::SceneLoad> loads = {
            scenes.LoadSceneAsync("Main", ks::LoadMode::Additive),
            scenes.LoadSceneAsync(level.Location.ScenePath(), ks::LoadMode::Additive),
            scenes.LoadSceneAsync(level.Scene.ScenePath(), ks::LoadMode::Additive),
            scenes.LoadSceneAsync(level.ThiefScene.ScenePath(), ks::LoadMode::Additive),
        };
        std::vector<ks::Task<>> waits;
        for (const ks::SceneLoad& load : loads)
        {
            waits.push_back(load.Wait());
        }
        co_await ks::WhenAll(std::move(waits));
        // A failed load has written its own error line already.
        for (const ks::SceneLoad& load : loads)
        {
            if (!load.Succeeded())
            {
                loadFault = load.Error();
                co_return;
            }
        }
        const std::string locationName = GetLevelName(level.Location.ScenePath());
        ks::Engine* engine = ks::Engine::Current();
        ks::Scene* location = engine ? engine->Scenes().GetSceneByName(locationName) : nullptr;
        if (location == nullptr)
        {
            throw std::runtime_error("no loaded scene \"" + locationName + "\" to make active");
        }
        engine->Scenes().SetActiveScene(*location);
    }
    catch (const std::exception& failure)
    {
        loadFault = std::string("LevelBuilder: ") + failure.what();
        ks::Debug::LogError(loadFault);
    }
}

namespace
{
const ks::ComponentType<LevelBuilder> LEVEL_BUILDER_COMPONENT("LevelBuilder");
}

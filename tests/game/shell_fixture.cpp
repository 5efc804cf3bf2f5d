#include "shell_fixture.h"

#include <fstream>

#include "platform/engine/component_registry.h"

namespace shell_test
{

// Keeps the order of the scene's list, so with THIEF_SCENE "Red" comes before "Blue".
std::vector<Thief::Bicycle*> FakeThiefStage::Bicycles()
{
    std::vector<Thief::Bicycle*> all;
    for (const ks::Ref<Thief::Bicycle>& bicycle : bicycles)
    {
        all.push_back(bicycle.Get());
    }
    return all;
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> FakeThiefStage::OnExited()
{
    auto exit = std::make_shared<ExitData>();
    // The field is not cleared, so later exits answer with the same bicycle until a test changes
    // it.
    exit->Bicycle = exitBicycle;
    return exit;
}

void FakeRunnerStage::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    // The cast gives null when the data is null or of another type; the entry is still counted, so
    // a test can tell a wrong hand-over from none.
    enterData = std::dynamic_pointer_cast<EnterData>(data);
    ++entered;
}

void Describe(ks::Fields<FakeThiefStage>& f)
{
    // These field names must match the keys under "fields" in THIEF_SCENE.
    f.Field("player", &FakeThiefStage::player);
    f.Field("bicycles", &FakeThiefStage::bicycles);
}

void Describe(ks::Fields<FakeRunnerStage>& f)
{
    f.Field("pack", &FakeRunnerStage::pack);
}

namespace
{
// The quoted names are the ones scene text gives as "type"; a rename has to be made in both
// places.
const ks::ComponentType<FakePoliceChase> FAKE_POLICE_CHASE("FakePoliceChase");
const ks::ComponentType<FakeThiefStage> FAKE_THIEF_STAGE("FakeThiefStage");
const ks::ComponentType<FakeRunnerStage> FAKE_RUNNER_STAGE("FakeRunnerStage");
}  // namespace

// Both bicycles have a child called "Circle", so each refers to its own by a path such as
// "Red/Circle".
const char* const THIEF_SCENE = R"({"objects": [
  {"name": "Thief Stage", "components": [{"type": "FakeThiefStage", "fields": {
    "player": "Thief", "bicycles": ["Red", "Blue"]}}]},
  {"name": "Thief", "position": [1, 0, 2],
   "components": [{"type": "Animator", "fields": {"controller": "animations/thief.controller"}}]},
  {"name": "Red", "position": [5, 0, 5], "components": [{"type": "Bicycle", "fields": {"Circle": "Red/Circle"}}],
   "children": [{"name": "Circle", "components": [{"type": "BicycleCircle"}]}]},
  {"name": "Blue", "position": [-5, 0, 5], "components": [{"type": "Bicycle", "fields": {"Circle": "Blue/Circle"}}],
   "children": [{"name": "Circle", "components": [{"type": "BicycleCircle"}]}]},
  {"name": "Runner Start Point", "position": [0, 0, 40]},
  {"name": "Runner Stage", "components": [{"type": "FakeRunnerStage"}]},
  {"name": "Police", "components": [{"type": "FakePoliceChase"}]}
]})";

// dataDir is worked out from assets, which must therefore stay declared before it in the class.
// The folder lies beside the assets, not inside them.
ShellFixture::ShellFixture() : dataDir(assets.Path().parent_path() / "data")
{
    ks::PreferenceStore::SetCurrent(&store);
    ks::ReportAnalytics::SetDataDirectory(dataDir);
    ks::ReportAnalytics::Initialize();
    ks::EventAnalytics::Shutdown();
    ks::SetDevelopmentRun(false);
    LevelBuilder::ClearCurrentLevel();
    // The catalogue named here is written by WriteLevels, so a test calls that before StartGame.
    assets.Write(
        "resources/GameSettings.asset",
        R"({"type": "GameSettings", "fields": {"LevelsSettings": "LevelsSettings.asset"}})");
    assets.Write("resources/DebugSettings.asset", R"({"type": "DebugSettings"})");
    // Without these the game says, as it starts, that it plays silent or
    // with an empty shop.
    assets.Write("resources/GameSounds.asset", R"({"type": "GameSounds"})");
    assets.Write("resources/SkinCatalogue.asset", R"({"type": "SkinCatalogue"})");
    assets.Write(
        "scenes/Loading.scene",
        R"({"objects": [{"name": "Level Builder", "components": [{"type": "LevelBuilder"}]}]})");
    assets.Write("scenes/Main.scene", R"({"objects": []})");
    // The thief plays the game's own controller and clips.
    std::filesystem::copy(std::filesystem::path(KICKSTAND_ASSETS_DIR) / "animations",
                          assets.Path() / "animations");
    // The root is set once the files above are in place.
    ks::Resources::SetRoot(assets.Path());
    ks::SceneFiles::Install(engine.Scenes());
}

ShellFixture::~ShellFixture()
{
    ks::Resources::SetRoot({});
    ks::ReportAnalytics::SetDataDirectory({});
    ks::EventAnalytics::Shutdown();
    ks::SetDevelopmentRun(false);
    LevelBuilder::ClearCurrentLevel();
    // The store member outlives this body by a moment only, so the current pointer must let go of
    // it here.
    ks::PreferenceStore::SetCurrent(nullptr);
}

// Levels count from 1 to match the scene names; 0 gives a catalogue with an empty list. Calling it
// again replaces the catalogue.
void ShellFixture::WriteLevels(int levels)
{
    std::string catalogue = R"({"type": "LevelsSettings", "fields": {"Levels": [)";
    for (int n = 1; n <= levels; ++n)
    {
        const std::string id = std::to_string(n);
        // A comma goes before each entry but the first, so two levels give {...},{...} with none
        // trailing.
        catalogue += (n > 1 ? "," : "") + std::string(R"({"Scene": "scenes/Level_)") + id +
                     R"(.scene", "ThiefScene": "scenes/Level_)" + id +
                     R"(_Thief.scene", "Location": "scenes/Location_)" + id + R"(.scene"})";
        assets.Write("scenes/Level_" + id + ".scene", R"({"objects": []})");
        assets.Write("scenes/Level_" + id + "_Thief.scene", THIEF_SCENE);
        assets.Write("scenes/Location_" + id + ".scene", R"({"objects": [{"name": "Ground"}]})");
    }
    assets.Write("resources/LevelsSettings.asset", catalogue + "]}}");
    // The store caches what it loaded: read the new files.
    ks::Resources::SetRoot(assets.Path());
}

// The levels and any stored level number have to be written before this call, since the loader
// runs within these frames.
void ShellFixture::StartGame()
{
    engine.Scenes().LoadSceneAsync("Loading");
    // Frame 1 loads "Loading" (whose loader asks for four loads), frame 2
    // finishes them, frame 3 runs the level's first Start and Update.
    Frames(3);
}

std::vector<std::string> ShellFixture::LoadedSceneNames() const
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < engine.Scenes().SceneCount(); ++i)
    {
        names.push_back(engine.Scenes().GetSceneAt(i).Name());
    }
    return names;
}

std::vector<std::string> ShellFixture::AnalyticsLines() const
{
    std::vector<std::string> lines;
    // Opened anew at each call, so lines added since the last one are seen. If there is no file
    // yet, the loop does not run and the list is empty.
    std::ifstream in(dataDir / ks::ReportAnalytics::FILE_NAME);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace shell_test

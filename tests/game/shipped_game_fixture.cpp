/*
 * Sets the process-wide state for tests that run on the shipped assets, and puts it back
 * afterwards.
 */
#include "shipped_game_fixture.h"

#include "game/level_builder.h"
#include "platform/analytics.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"

namespace shell_test
{

ShippedGameEnvironment::ShippedGameEnvironment()
{
    ks::PreferenceStore::SetCurrent(&store);
    ks::ReportAnalytics::SetDataDirectory(dataDir.Path());
    ks::ReportAnalytics::Initialize();
    ks::SetDevelopmentRun(false);
    LevelBuilder::ClearCurrentLevel();
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
}

ShippedGameEnvironment::~ShippedGameEnvironment()
{
    ks::Resources::SetRoot({});
    ks::ReportAnalytics::SetDataDirectory({});
    ks::EventAnalytics::Shutdown();
    LevelBuilder::ClearCurrentLevel();
    ks::PreferenceStore::SetCurrent(nullptr);
}

ShippedGameFixture::ShippedGameFixture()
{
    // Base classes are built first, so the engine exists and the resource root is set by the time
    // scene loading is installed.
    ks::SceneFiles::Install(engine.Scenes());
}

}  // namespace shell_test

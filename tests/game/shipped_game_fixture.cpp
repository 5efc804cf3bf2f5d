/*
 * Runs tests on the game's real assets instead of a written folder. The environment points the
 * process-wide stores, analytics and resource root at its own members and undoes that at the end,
 * while the fixture lets the engine load scenes from files, and TapOn presses interface objects by
 * name.
 */
#include "shipped_game_fixture.h"

#include <gtest/gtest.h>

#include "game/level_builder.h"
#include "platform/analytics.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/interface/rect_transform.h"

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
    ks::SceneFiles::Install(engine.Scenes());
}

void TapOn(ks::InputSystem& input, ks::HeadlessRunner& runner, const char* name)
{
    // A failed assertion leaves this helper but not the calling test.
    const ks::SceneObject* object = ks::FindObject(name);
    ASSERT_NE(object, nullptr) << name << " is not up";
    const glm::vec2 centre = object->GetComponent<ks::RectTransform>()->Rect().Center();
    // Press and release both go in before the single frame, at the same point.
    input.PointerDown(centre);
    input.PointerUp(centre);
    runner.Run(1);
}

}  // namespace shell_test

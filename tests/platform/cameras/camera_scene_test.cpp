// Cameras as a scene authors them: references by path, members of a group,
// the brain on the main camera.
#include <gtest/gtest.h>

#include "platform/camera_shaker.h"
#include "platform/cameras.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// Both cameras have priority 10, so the arrest camera wins by being activated later. Its blend
// time of 0 makes the switch a cut, so a single frame shows the final pose. An aspect of 1 and a
// margin of 0 leave the distance as reach over the sine of half the view angle.
constexpr const char* ARREST = R"({"objects": [
  {"name": "Thief", "position": [0, 0, 0]},
  {"name": "Cop", "position": [10, 0, 0]},
  {"name": "Group", "components": [{"type": "CameraTargetGroup", "fields": {"targets": [
     {"transform": "Thief", "weight": 0.7}, {"transform": "Cop", "weight": 0.3, "radius": 0.5}]}}]},
  {"name": "Follow Camera", "components": [{"type": "VirtualCamera", "fields": {
     "priority": 10, "follow": "Thief", "followOffset": [0, 6, -5], "lookAt": "Thief"}}]},
  {"name": "Arrest Camera", "active": false, "components": [{"type": "VirtualCamera", "fields": {
     "priority": 10, "blendTime": 0, "targetGroup": "Group", "framingMargin": 0}}]},
  {"name": "Main Camera", "components": [{"type": "CameraBrain", "fields": {"aspect": 1}},
                                         {"type": "CameraShaker"}]}
]})";

class CameraSceneTest : public ks::testing::EngineFixture
{
protected:
    // The scene file has to be on disk and the resource root set before a test loads by relative
    // path. Installing SceneFiles lets the scene manager read such files.
    void SetUp() override
    {
        assets.Write("scenes/Arrest.scene", ARREST);
        Resources::SetRoot(assets.Path());
        SceneFiles::Install(engine.Scenes());
    }
    ks::testing::AssetFolder assets;
};

TEST_F(CameraSceneTest, AuthoredCamerasFollowFrameAndSwitch)
{
    const SceneLoad load = engine.Scenes().LoadSceneAsync("scenes/Arrest.scene", LoadMode::Single);
    // The load is asynchronous and moves on with the frames, so its result is read after a few of
    // them.
    Frames(3);
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    auto* brain = FindFirstOfType<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(brain->GetComponent<CameraShaker>(), nullptr);
    // The thief stands at the origin, so the camera's position is the follow offset itself.
    EXPECT_EQ(brain->GetTransform().Position(), glm::vec3(0, 6, -5));

    // The second argument includes inactive objects; without it the search would return null for
    // this camera.
    FindObject("Arrest Camera", true)->SetActive(true);
    Frames(1);
    // Centre at x 3; the cop's reach is 7 + 0.5; a 60 degree view stands 15 back.
    EXPECT_NEAR(brain->GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(brain->GetTransform().Position().z, -15.0f, 1e-3f);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace ks

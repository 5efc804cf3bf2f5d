#include "platform/rendering/scene_renderer.h"

#include <gtest/gtest.h>

#include "platform/interface.h"
#include "platform/rendering.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class SceneRendererTest : public testing::EngineFixture
{
protected:
    MeshRenderer& Solid(const char* name, bool transparent)
    {
        SceneObject& o = SceneObject::Create({.name = name, .localPosition = {1, 2, 3}});
        o.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(PrimitiveShape::Box));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>(
            MaterialDesc{.name = name, .baseColor = {1, 0, 0, 0.5f}, .transparent = transparent}));
        return r;
    }

    NullRenderBackend backend;
    SceneRenderer renderer{*Engine::Current(), backend};
};

TEST_F(SceneRendererTest, EachFrameDescribesTheMainCameraLightAndVisibleRenderers)
{
    SceneObject& cam = SceneObject::Create({.name = "Camera", .localPosition = {0, 5, -5}});
    auto& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>().shadows = false;
    Solid("Opaque", false);
    Solid("Glass", true);
    Solid("Hidden", false).SetEnabled(false);
    Solid("Empty", false).GetComponent<MeshFilter>()->RemoveMesh();
    Solid("Shadowless", false).castShadows = false;

    Frames(1);
    const RenderFrame& frame = backend.LastFrame();
    EXPECT_EQ(backend.FramesRendered(), 1);
    EXPECT_EQ(frame.viewport, Screen::Size());
    EXPECT_EQ(frame.camera.clearColor, camera.backgroundColor);
    EXPECT_EQ(frame.camera.view, camera.ViewMatrix());
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f)
        << "pitched 90 degrees, the sun shines straight down";
    EXPECT_FALSE(frame.light.shadows);
    ASSERT_EQ(frame.meshes.size(), 3u);
    EXPECT_FALSE(frame.meshes[0].transparent);
    EXPECT_TRUE(frame.meshes[0].castShadows);
    EXPECT_TRUE(frame.meshes[1].transparent);
    EXPECT_FALSE(frame.meshes[1].castShadows) << "transparent surfaces cast no shadow";
    EXPECT_FALSE(frame.meshes[2].castShadows);
    EXPECT_EQ(frame.meshes[0].model[3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(frame.meshes[0].baseColor, Color(1, 0, 0, 0.5f));
}

TEST_F(SceneRendererTest, TheMainCameraIsTheFirstEnabledOneMarkedMain)
{
    auto& side = SceneObject::Create("Side").AddComponent<Camera>();
    side.isMain = false;
    auto& off = SceneObject::Create("Off").AddComponent<Camera>();
    off.SetEnabled(false);
    auto& main = SceneObject::Create("Main").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
    main.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace ks

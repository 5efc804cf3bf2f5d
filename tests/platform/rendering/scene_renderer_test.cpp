/*
 * Runs small scenes through the engine's frame loop and inspects the RenderFrame that
 * SceneRenderer hands to a NullRenderBackend, so nothing has to be drawn. A test builds objects in
 * code or loads them from a scene file, runs frames, then reads the camera, light, atmosphere,
 * meshes, interface and debug lines of the last frame. Changes to the scene show up there after
 * another frame has run, which is why the Frames calls stand between a change and its checks.
 */
#include "platform/rendering/scene_renderer.h"

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class SceneRendererTest : public testing::EngineFixture
{
protected:
    // Adds a box with its own material at (1, 2, 3). The base colour has an alpha of 0.5 whatever
    // the flag says, so the tests show that the flag, not the alpha, marks a draw as transparent.
    MeshRenderer& Solid(const char* name, bool transparent)
    {
        SceneObject& o = SceneObject::Create({.name = name, .localPosition = {1, 2, 3}});
        o.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(PrimitiveShape::Box));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>(
            MaterialDesc{.name = name, .baseColor = {1, 0, 0, 0.5f}, .transparent = transparent}));
        return r;
    }

    // Declared before the renderer, which takes it by reference: members are built in this order
    // and destroyed in reverse.
    NullRenderBackend backend;
    // The base fixture is constructed before this member, so the engine must be current by the end
    // of that constructor.
    SceneRenderer renderer{*Engine::Current(), backend};
};

TEST_F(SceneRendererTest, EachFrameDescribesTheMainCameraLightAndVisibleRenderers)
{
    SceneObject& cam = SceneObject::Create({.name = "Camera", .localPosition = {0, 5, -5}});
    auto& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    SceneObject& sun = SceneObject::Create("Sun");
    // A pitch of 90 degrees turns the forward axis from +z to straight down, the direction checked
    // below.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>().shadows = false;
    Solid("Opaque", false);
    Solid("Glass", true);
    Solid("Hidden", false).SetEnabled(false);
    // The object and its enabled renderer stay; without a mesh there is nothing to draw.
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
    // Five solids were made. The disabled one and the one without a mesh are left out, and the
    // rest follow in the order they were created.
    ASSERT_EQ(frame.meshes.size(), 3u);
    EXPECT_FALSE(frame.meshes[0].transparent);
    EXPECT_TRUE(frame.meshes[0].castShadows);
    EXPECT_TRUE(frame.meshes[1].transparent);
    EXPECT_FALSE(frame.meshes[1].castShadows) << "transparent surfaces cast no shadow";
    EXPECT_FALSE(frame.meshes[2].castShadows);
    // Column 3 of a glm matrix holds the translation, here the position that Solid gives.
    EXPECT_EQ(frame.meshes[0].model[3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(frame.meshes[0].baseColor, Color(1, 0, 0, 0.5f));
}

TEST_F(SceneRendererTest, ABackendThatKeepsNoFramesIsGivenNone)
{
    NullRenderBackend discarding(NullRenderBackend::Frames::NotBuilt);
    // A second renderer on the same engine, beside the fixture's own, so both see the same two
    // frames.
    SceneRenderer headless(engine, discarding);
    Solid("Opaque", false);
    Frames(2);
    EXPECT_EQ(discarding.FramesRendered(), 0);
    EXPECT_EQ(backend.FramesRendered(), 2) << "the other renderer still builds its frames";
}

TEST_F(SceneRendererTest, TheMainCameraIsTheFirstEnabledOneMarkedMain)
{
    auto& side = SceneObject::Create("Side").AddComponent<Camera>();
    // Side and Off are created before Main, so ignoring either the mark or the enabled state would
    // pick one of them instead.
    side.isMain = false;
    auto& off = SceneObject::Create("Off").AddComponent<Camera>();
    off.SetEnabled(false);
    auto& main = SceneObject::Create("Main").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
    main.GetObject().SetActive(false);
    // There is no falling back to the disabled or unmarked camera, so callers have to expect null.
    EXPECT_EQ(Camera::Main(), nullptr);
}

// The world and interface components as a scene file names them.
constexpr const char* HUD_SCENE = R"({"objects": [
  {"name": "Main Camera", "position": [0, 5, -5], "rotation": [45, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": "#336699"}}]},
  {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "fields": {"shadowStrength": 0.5,
     "sky": true, "skyColor": "#2040A0", "horizonColor": "#E0D0C0", "fogColor": "#808080", "fogStart": 30, "fogEnd": 120}}]},
  {"name": "Cone", "components": [
    {"type": "MeshFilter", "fields": {"shape": "Disc"}},
    {"type": "MeshRenderer", "fields": {"keepVisible": true, "material": {"name": "Vision", "baseColor": [1, 1, 0, 0.4], "transparent": true}}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
   "children": [
     {"name": "Bar", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [400, 40]}},
       {"type": "Image", "fields": {"shape": "RoundedRectangle", "fillMethod": "Horizontal", "fillAmount": 0.25}}]},
     {"name": "Label", "components": [
       {"type": "RectTransform"},
       {"type": "Text", "fields": {"text": "LEVEL {0}", "fontSize": 60, "horizontal": "Left", "outlineWidth": 2}}]},
     {"name": "Relay", "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Restart", "component": "Button", "operation": "Click"}]}}]},
     {"name": "Restart", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "Joystick", "fields": {"handleRange": 80, "background": "Canvas/Bar", "handle": "Canvas/Label"}}]}
   ]}
]})";

TEST_F(SceneRendererTest, SceneFilesDescribeCamerasLightsRenderersAndWidgets)
{
    testing::AssetFolder assets;
    assets.Write("scenes/Hud.scene", HUD_SCENE);
    // The root and the scene file support must be in place before the load is started, as the path
    // is relative to that root.
    Resources::SetRoot(assets.Path());
    SceneFiles::Install(Engine::Current()->Scenes());
    SceneLoad load =
        Engine::Current()->Scenes().LoadSceneAsync("scenes/Hud.scene", LoadMode::Single);
    // The load is asynchronous and needs frames to finish; they also leave a rendered frame of the
    // new scene.
    Frames(3);
    // Reset ahead of the first ASSERT, because a failing ASSERT returns at once and would leave
    // the root at this test's folder.
    Resources::SetRoot({});
    ASSERT_TRUE(load.Succeeded()) << load.Error();

    const RenderFrame& frame = backend.LastFrame();
    // #336699 is 51, 102 and 153 out of 255, so 0.2, 0.4 and 0.6; without alpha digits the colour
    // is opaque.
    EXPECT_EQ(frame.camera.clearColor, Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The field of view comes from the file. The file gives no clip distances, so 0.3 and 1000 are
    // the camera's own defaults.
    EXPECT_EQ(frame.camera.projection, PerspectiveMatrix(50, 540.0f / 960.0f, 0.3f, 1000));
    EXPECT_FLOAT_EQ(frame.light.shadowStrength, 0.5f);
    EXPECT_TRUE(frame.atmosphere.sky);
    EXPECT_EQ(frame.atmosphere.zenith, Color(0x20 / 255.0f, 0x40 / 255.0f, 0xA0 / 255.0f, 1));
    EXPECT_EQ(frame.atmosphere.horizon, Color(0xE0 / 255.0f, 0xD0 / 255.0f, 0xC0 / 255.0f, 1));
    EXPECT_EQ(frame.atmosphere.fogColor, Color(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1));
    EXPECT_FLOAT_EQ(frame.atmosphere.fogStart, 30.0f);
    EXPECT_FLOAT_EQ(frame.atmosphere.fogEnd, 120.0f);
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_TRUE(frame.meshes[0].keepVisible);
    EXPECT_EQ(frame.meshes[0].mesh, BuiltinMesh(PrimitiveShape::Disc).get());
    EXPECT_TRUE(frame.meshes[0].transparent);
    EXPECT_EQ(frame.meshes[0].baseColor, Color(1, 1, 0, 0.4f));

    // One entry for each Image and Text in the file, four and one, listed in the order of the
    // canvas's children.
    ASSERT_EQ(frame.interface.size(), 5u);
    const auto& bar = std::get<UiQuad>(frame.interface[0]);
    // Anchor and pivot are both the top left corner and y grows upward. At half a pixel per canvas
    // unit, 400 by 40 becomes 200 by 20, so the bar covers x from 0 to 200 and y from 940 to 960.
    EXPECT_EQ(bar.min, glm::vec2(0, 960 - 20));
    EXPECT_EQ(bar.max, glm::vec2(200, 960));
    EXPECT_EQ(bar.shape, UiShape::RoundedRectangle);
    EXPECT_EQ(bar.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    // The Image sets no colour of its own, so the half comes from the group's alpha.
    EXPECT_FLOAT_EQ(bar.color.a, 0.5f) << "under the canvas group";
    const auto& label = std::get<UiText>(frame.interface[1]);
    EXPECT_EQ(label.text, "LEVEL {0}");
    EXPECT_FLOAT_EQ(label.size, 30.0f) << "canvas units are half pixels here";
    EXPECT_EQ(label.horizontal, HorizontalAlign::Left);

    SceneObject* restart = FindObject("Restart");
    SceneObject* relay = FindObject("Relay");
    ASSERT_TRUE(restart && relay);
    int restarts = 0;
    // The listener sits on Restart while the click goes to Relay, so the count rises if the path
    // "Canvas/Restart" from the file was resolved to the right button.
    restart->GetComponent<Button>()->onClick.Add([&] { ++restarts; });
    relay->GetComponent<Button>()->Click();
    EXPECT_EQ(restarts, 1) << "the relay's event list clicks Restart";
    const Joystick* joystick = FindFirstOfType<Joystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->handleRange, 80.0f);
    // The file names an object, and the reference resolves to that object's RectTransform.
    EXPECT_EQ(joystick->background.Get(), FindObject("Bar")->GetComponent<RectTransform>());
}

constexpr Color RAY_RED{1, 0, 0, 1};

// Draws one line every frame, as the vision cones draw their rays.
class LineDrawer : public Component
{
public:
    // The end point is public so that a test can move it between frames.
    glm::vec3 to{0.0f, 0.0f, 5.0f};

private:
    // Asks for its line whether debug lines are on or not; the switch is kept on the Physics side.
    void Update() override { Physics::DrawLine({0, 1, 0}, to, RAY_RED); }
};

class SceneRendererLinesTest : public SceneRendererTest
{
protected:
    void TearDown() override
    {
        // The switch is static and would outlive the test. Turning it off here works even when an
        // ASSERT ended the test early.
        Physics::SetDebugLines(false);
        SceneRendererTest::TearDown();
    }
};

// Debug lines reach the frame only while they are on, and only those drawn
// in that frame: the list does not pile up from frame to frame.
TEST_F(SceneRendererLinesTest, TheFrameCarriesTheDebugLinesDrawnInItWhileTheyAreOn)
{
    LineDrawer& drawer = SceneObject::Create("Eye").AddComponent<LineDrawer>();
    Frames(1);
    EXPECT_TRUE(backend.LastFrame().lines.empty()) << "off, as in tests and play";

    Physics::SetDebugLines(true);
    // Two frames draw the line twice, so a list that piled up would hold two entries.
    Frames(2);
    ASSERT_EQ(backend.LastFrame().lines.size(), 1u);
    EXPECT_EQ(backend.LastStats().lines, 1);
    const LineDraw& line = backend.LastFrame().lines[0];
    EXPECT_EQ(line.from, glm::vec3(0, 1, 0));
    EXPECT_EQ(line.to, glm::vec3(0, 0, 5));
    EXPECT_EQ(line.color, RAY_RED);

    drawer.to = {3, 0, 0};
    Frames(1);
    ASSERT_EQ(backend.LastFrame().lines.size(), 1u);
    EXPECT_EQ(backend.LastFrame().lines[0].to, glm::vec3(3, 0, 0));

    Physics::SetDebugLines(false);
    Frames(1);
    EXPECT_TRUE(backend.LastFrame().lines.empty());
}

}  // namespace
}  // namespace ks

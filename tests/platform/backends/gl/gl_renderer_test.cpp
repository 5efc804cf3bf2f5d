/*
 * Draws small hand-built frames into an offscreen window and checks the pixels read back, along
 * with the renderer's own counts of draws and culled meshes. A typical test takes Frame(), adds
 * meshes, lights or interface items, calls Draw, and looks up the pixel where a known world point
 * lands with PixelOf. The window and renderer are static and shared by the whole suite, so
 * LastStats speaks of the latest Draw by any test. Mesh draws hold raw pointers, so a mesh made in
 * a test must live until drawing is done.
 */
#include "platform/backends/gl/gl_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/math/rotation.h"
#include "platform/rendering/camera_math.h"
#include "platform/rendering.h"
#include "platform/rendering/primitives.h"

namespace ks::gl
{
namespace
{

// One offscreen window and renderer for the whole suite: making a GL
// context is the slow part.
class GlRendererTest : public ::testing::Test
{
protected:
    // Square, to match the aspect ratio of 1.0 that Frame gives its projection; changing one means
    // changing the other.
    static constexpr glm::ivec2 SIZE{240, 240};

    // gtest runs this once before the suite's first test. The window comes first because the
    // renderer needs its GL context. A failed ASSERT only leaves this function, so after a failed
    // window creation the renderer pointer stays null.
    static void SetUpTestSuite()
    {
        std::string error;
        window = SdlWindow::Create(
                     {.width = SIZE.x, .height = SIZE.y, .offscreen = true, .vsync = false}, error)
                     .release();
        ASSERT_NE(window, nullptr) << error;
        renderer = new GlRenderer();
        ASSERT_TRUE(renderer->Valid());
    }

    // The reverse of creation: the renderer goes while the window and its GL context still exist.
    // release() in the setup left the window owned by this raw pointer, so nothing else frees it.
    static void TearDownTestSuite()
    {
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }

    // Looking down at the origin from above and behind, like the game's camera.
    RenderFrame Frame() const
    {
        RenderFrame f;
        f.viewport = SIZE;
        f.camera.position = {0, 6, -6};
        // At height 6 and 6 behind the origin, a 45 degree downward pitch aims straight at the
        // origin, which therefore lands in the middle of the picture.
        f.camera.view = ViewMatrix(f.camera.position, FromEuler({45, 0, 0}));
        f.camera.projection = PerspectiveMatrix(60, 1.0f, 0.3f, 100.0f);
        f.camera.clearColor = CLEAR_COLOR;
        return f;
    }

    // Uses the camera of the frame it is given, so a test that changes the view has to do so
    // before asking. The cast drops the fraction, and rows count from the bottom as in the image
    // read back.
    glm::ivec2 PixelOf(const RenderFrame& f, glm::vec3 world) const
    {
        const glm::vec3 s = WorldToScreenPoint(f.camera.view, f.camera.projection, SIZE, world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    // Renders and reads the result back. ASSERT cannot be used in a function that returns a value,
    // so a failed read is recorded and a default-constructed image handed on.
    PixelImage Draw(const RenderFrame& f) const
    {
        renderer->Render(f);
        auto image = renderer->ReadPixels();
        EXPECT_TRUE(image.has_value());
        return image ? *image : PixelImage{};
    }

    // Compares red, green and blue only. Alpha is left out, so a test that cares about it checks
    // it separately.
    static void ExpectNear(Color actual, Color expected, float tolerance, const char* what)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(actual[c], expected[c], tolerance)
                << what << ": channel " << c << " of (" << actual.r << ", " << actual.g << ", "
                << actual.b << ")";
        }
    }

    // A flat fan in the plane y = 0: its tip at the origin, opening around +z by halfAngle degrees
    // to each side, with 17 rim points making 16 triangles.
    static std::shared_ptr<Mesh> Fan(float halfAngle, float radius)
    {
        auto mesh = std::make_shared<Mesh>("View Mesh");
        std::vector<glm::vec3> points{glm::vec3(0.0f)};
        std::vector<std::uint32_t> triangles;
        for (int i = 0; i <= 16; ++i)
        {
            const float a =
                glm::radians(-halfAngle + 2 * halfAngle * static_cast<float>(i) / 16.0f);
            points.emplace_back(std::sin(a) * radius, 0, std::cos(a) * radius);
            if (i > 0)
            {
                // The tip takes index 0, so rim point i sits at index i + 1 and its predecessor at
                // i. The first triangle, at i = 1, is 0, 1, 2.
                triangles.insert(triangles.end(), {0u, static_cast<std::uint32_t>(i),
                                                   static_cast<std::uint32_t>(i + 1)});
            }
        }
        mesh->SetVertices(points);
        mesh->SetTriangles(triangles);
        mesh->RecalculateNormals();
        return mesh;
    }

    static constexpr Color CLEAR_COLOR{0.1f, 0.2f, 0.6f, 1.0f};
    static inline SdlWindow* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
};

TEST_F(GlRendererTest, ALitBoxAndATransparentFanAppearWhereTheyShouldOverTheClearColour)
{
    RenderFrame f = Frame();
    f.light.direction = {0, -1, 0.3f};
    f.light.ambient = {0.2f, 0.2f, 0.2f, 1};
    f.light.shadows = false;
    const glm::vec3 boxAt{-1.5f, 0.5f, 0};
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), boxAt),
                        .baseColor = {1, 0, 0, 1}});
    const auto fan = Fan(40, 2);
    f.meshes.push_back({.mesh = fan.get(),
                        .model = glm::translate(glm::mat4(1), {1.0f, 0, -0.5f}),
                        .baseColor = {0, 1, 0, 0.5f},
                        .transparent = true});
    const PixelImage image = Draw(f);
    ASSERT_EQ(image.width, SIZE.x);
    ASSERT_EQ(image.height, SIZE.y);

    // The top face, facing the light: red times (ambient + almost all the light).
    const glm::ivec2 top = PixelOf(f, boxAt + glm::vec3(0, 0.5f, 0));
    const Color lit = image.At(top.x, top.y);
    EXPECT_GT(lit.r, 0.9f);
    EXPECT_LT(lit.g, 0.05f);
    // The fan's middle: half its green over the clear colour, lit from above.
    const glm::ivec2 fanMiddle = PixelOf(f, {1.0f, 0, 0.8f});
    const Color blended = image.At(fanMiddle.x, fanMiddle.y);
    EXPECT_GT(blended.g, 0.5f);
    // The fan has no blue, so at alpha 0.5 the blue left is half of 0.6, which is 0.3.
    EXPECT_NEAR(blended.b, CLEAR_COLOR.b * 0.5f, 0.03f) << "half the clear colour shows through";
    // Everywhere else the clear colour.
    for (const glm::ivec2 p : {glm::ivec2(2, 2), glm::ivec2(SIZE.x - 3, SIZE.y - 3),
                               glm::ivec2(SIZE.x / 2, SIZE.y - 10), PixelOf(f, {-1.5f, 0, 2.5f})})
    {
        ExpectNear(image.At(p.x, p.y), CLEAR_COLOR, 1.0f / 255.0f, "background");
    }
}

TEST_F(GlRendererTest, ShadowsDarkenTheGroundBehindABoxFromTheLight)
{
    RenderFrame f = Frame();
    f.light.direction = {1, -1, 0};  // from the left, down at 45 degrees
    f.meshes.push_back(
        {.mesh = BuiltinMesh(PrimitiveShape::Plane).get(), .baseColor = {0.8f, 0.8f, 0.8f, 1}});
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), {0, 1.0f, 0}),
                        .baseColor = {1, 1, 1, 1}});
    const PixelImage image = Draw(f);
    // Light at 45 degrees shifts a shadow right by the caster's height. The box spans x -0.5 to
    // 0.5 and y 0.5 to 1.5, so its shadow covers x from 0 to 2 and takes in 1.3.
    const glm::ivec2 shaded = PixelOf(f, {1.3f, 0, 0});  // right of the box, where its shadow falls
    const glm::ivec2 open = PixelOf(f, {-1.3f, 0, 0});   // left of it, in the light
    EXPECT_LT(image.At(shaded.x, shaded.y).r, image.At(open.x, open.y).r * 0.6f);

    // The control: with shadows off the same two points must match, so the difference above came
    // from the shadow and not from the shading angle.
    f.light.shadows = false;
    const PixelImage unshadowed = Draw(f);
    EXPECT_NEAR(unshadowed.At(shaded.x, shaded.y).r, unshadowed.At(open.x, open.y).r, 0.02f);
}

TEST_F(GlRendererTest, TheSkyRunsFromTheHorizonUpToTheZenithWhereNothingStands)
{
    RenderFrame f = Frame();
    // Looking level: the middle row is the horizon, the top row 30 degrees up.
    f.camera.view = ViewMatrix(f.camera.position, FromEuler({0, 0, 0}));
    f.light.direction = {0, -1, 0.2f};
    f.atmosphere = {.sky = true,
                    .zenith = {0.1f, 0.2f, 0.9f, 1},
                    .horizon = {0.9f, 0.9f, 0.8f, 1},
                    .sunGlow = 0.0f};
    // At camera height and 10 units ahead, the box lands in the middle of the picture, about 11
    // pixels to each side. The sky samples are taken 60 pixels to the right to miss it.
    const glm::vec3 boxAt{0, 6, 4};
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), boxAt),
                        .baseColor = {1, 0, 0, 1}});
    const PixelImage image = Draw(f);
    // Pixels count from the bottom-left corner.
    const Color top = image.At(SIZE.x / 2 + 60, SIZE.y - 2);
    const Color horizon = image.At(SIZE.x / 2 + 60, SIZE.y / 2 + 1);
    ExpectNear(horizon, f.atmosphere.horizon, 0.06f, "at the horizon");
    EXPECT_LT(top.r, horizon.r - 0.3f) << "bluer overhead";
    EXPECT_GT(top.b, 0.8f);
    // Below the horizon nothing stands: the horizon colour, not the clear colour.
    ExpectNear(image.At(5, 5), f.atmosphere.horizon, 0.02f, "below the horizon");
    // The box stands in front of the sky.
    const glm::ivec2 box = PixelOf(f, boxAt - glm::vec3(0, 0, 0.5f));
    // The limit is low because the face seen here is nearly edge-on to the light: (0, -1, 0.2)
    // against a face pointing at -z gives about 0.2 before ambient.
    EXPECT_GT(image.At(box.x, box.y).r, 0.3f);
    EXPECT_LT(image.At(box.x, box.y).b, 0.1f);

    f.atmosphere.sky = false;
    ExpectNear(Draw(f).At(SIZE.x / 2 + 60, SIZE.y - 2), CLEAR_COLOR, 1.0f / 255.0f,
               "no sky, clear colour");
}

TEST_F(GlRendererTest, FogFadesFarSurfacesToItsColourAndAdditiveOnesToNothing)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    f.light.direction = {0, -1, 0};
    f.light.ambient = {0.2f, 0.2f, 0.2f, 1};
    // The near box's top is 8.2 units from the camera, the far one's 16.8.
    f.atmosphere = {.fogColor = {0, 1, 0, 1}, .fogStart = 9.0f, .fogEnd = 15.0f};
    const glm::vec3 nearAt{-1, 0.5f, 0};
    const glm::vec3 farAt{0, 0.5f, 10};
    const glm::mat4 big = glm::scale(glm::mat4(1), {4, 1, 4});
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), nearAt),
                        .baseColor = {1, 0, 0, 1}});
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), farAt) * big,
                        .baseColor = {1, 0, 0, 1}});
    const glm::ivec2 nearPixel = PixelOf(f, nearAt + glm::vec3(0, 0.5f, 0));
    const glm::ivec2 farPixel = PixelOf(f, farAt + glm::vec3(0, 0.5f, 0));
    PixelImage image = Draw(f);
    EXPECT_GT(image.At(nearPixel.x, nearPixel.y).r, 0.9f) << "inside the fog's start: untouched";
    EXPECT_LT(image.At(nearPixel.x, nearPixel.y).g, 0.05f);
    ExpectNear(image.At(farPixel.x, farPixel.y), {0, 1, 0, 1}, 0.03f, "past its end: all fog");
    // The far box is 4 deep around z = 10 with its top at y = 1, so its near top edge at z = 8 is
    // 14.9 from the camera, just short of the fog's end at 15.
    EXPECT_EQ(renderer->LastStats().culled, 0) << "the far box reaches back inside the fog";
    // A box wholly beyond the fog's end is not drawn at all.
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), {0, 0.5f, 40}),
                        .baseColor = {1, 0, 0, 1}});
    image = Draw(f);
    EXPECT_EQ(renderer->LastStats().culled, 1);
    f.meshes.pop_back();

    // An additive glow out in the fog adds nothing: it does not light the haze up.
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Disc).get(),
                        .model = glm::translate(glm::mat4(1), farAt + glm::vec3(0, 1.2f, 0)) * big,
                        .baseColor = {0, 0, 0, 1},
                        .emissionColor = {1, 0, 1, 1},
                        .transparent = true,
                        .blend = BlendMode::Additive});
    image = Draw(f);
    // Red and blue are absent from the fog colour, so any glow reaching this pixel would show in
    // those channels.
    ExpectNear(image.At(farPixel.x, farPixel.y), {0, 1, 0, 1}, 0.03f, "a glow in the fog");
}

TEST_F(GlRendererTest, WhatStandsInFrontOfAKeptVisibleDrawIsSeeThroughWhereItCoversIt)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    f.light.direction = {0, -1, 0.3f};
    const glm::vec3 keptAt{0, 0.5f, 1.5f};
    // A wall between the camera and the kept box, and a floor under both.
    f.meshes.push_back(
        {.mesh = BuiltinMesh(PrimitiveShape::Plane).get(), .baseColor = {0, 0, 1, 1}});
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), keptAt),
                        .baseColor = {1, 0, 0, 1},
                        .keepVisible = true});
    // Spans x -3 to 3 and y 0 to 4. The line from the camera to the kept box crosses z = -1.5 at y
    // = 2.7, well inside the wall.
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), {0, 2.0f, -1.5f}) *
                                 glm::scale(glm::mat4(1), {6, 4, 0.2f}),
                        .baseColor = {1, 1, 1, 1}});
    const glm::ivec2 centre = PixelOf(f, keptAt);
    // Counts red in the 8 by 8 block around the kept box's middle, 64 pixels. Wall white fails the
    // green limit and floor blue the red one.
    auto redPixels = [&](const PixelImage& image)
    {
        int red = 0;
        for (int y = centre.y - 4; y < centre.y + 4; ++y)
        {
            for (int x = centre.x - 4; x < centre.x + 4; ++x)
            {
                const Color c = image.At(x, y);
                red += c.r > 0.4f && c.g < 0.2f ? 1 : 0;
            }
        }
        return red;
    };
    const PixelImage seeThrough = Draw(f);
    // Three of every four pixels of the wall over the box's middle are left out.
    EXPECT_GE(redPixels(seeThrough), 40) << "of 64";
    // A quarter of 64 left to the wall makes 48 red the expected count. The upper limit catches a
    // wall that has vanished altogether, which would give 64.
    EXPECT_LE(redPixels(seeThrough), 52);
    // Far from the box the wall is whole.
    const glm::ivec2 aside = PixelOf(f, {2.5f, 2.0f, -1.6f});
    ExpectNear(seeThrough.At(aside.x, aside.y), seeThrough.At(aside.x + 1, aside.y), 0.01f,
               "the wall away from the box");
    // Only the white wall is strong in green; the floor is blue and the kept box red, so a hole
    // showing either would fail.
    EXPECT_GT(seeThrough.At(aside.x, aside.y).g, 0.5f);

    // Frame after frame the same pixels: no flicker.
    const PixelImage again = Draw(f);
    EXPECT_EQ(again.rgba, seeThrough.rgba);

    f.meshes[1].keepVisible = false;
    EXPECT_EQ(redPixels(Draw(f)), 0) << "an ordinary draw stays hidden";
}

TEST_F(GlRendererTest, TransparentDrawsBlendFarthestFirstWhateverTheSubmissionOrder)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    f.light.direction = {0, -1, 0};
    const auto disc = BuiltinMesh(PrimitiveShape::Disc);
    const glm::mat4 big = glm::scale(glm::mat4(1), {3, 1, 3});
    const MeshDraw nearGreen{.mesh = disc.get(),
                             .model = glm::translate(glm::mat4(1), {0, 1.0f, 0}) * big,
                             .baseColor = {0, 1, 0, 0.6f},
                             .transparent = true};
    // Flat on y = 0, one unit below the green disc, so farther from a camera that looks down.
    const MeshDraw farRed{
        .mesh = disc.get(), .model = big, .baseColor = {1, 0, 0, 0.6f}, .transparent = true};
    const glm::ivec2 centre = PixelOf(f, {0, 1.0f, 0});
    for (const bool nearFirst : {true, false})
    {
        f.meshes = nearFirst ? std::vector<MeshDraw>{nearGreen, farRed}
                             : std::vector<MeshDraw>{farRed, nearGreen};
        const Color c = Draw(f).At(centre.x, centre.y);
        // At full brightness the green adds 0.6 and leaves 0.4 of the red's 0.6, about 0.24.
        // Blended in the wrong order the two would trade places.
        EXPECT_GT(c.g, c.r * 1.5f)
            << "the nearer green is on top, submitted " << (nearFirst ? "first" : "second");
        EXPECT_GT(c.r, 0.1f) << "the red shows through it";
    }
}

// Black base colours leave a transparent disc's colour to its emission
// alone, so what lands on screen follows from the blend equations exactly.
TEST_F(GlRendererTest, AnAdditiveDrawBrightensWhatIsBehindWhereAnAlphaDrawCoversIt)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    const Color glow{0.6f, 0.4f, 0.0f, 1.0f};
    const glm::ivec2 centre = PixelOf(f, {0, 0, 0});
    // With glow (0.6, 0.4, 0) over clear (0.1, 0.2, 0.6), alpha gives (0.35, 0.3, 0.3) and
    // additive (0.4, 0.4, 0.6): the blue behind is halved by one and left whole by the other.
    const struct
    {
        BlendMode blend;
        Color expected;
    } cases[] = {
        {BlendMode::Alpha, 0.5f * glow + 0.5f * CLEAR_COLOR},
        {BlendMode::Additive, CLEAR_COLOR + 0.5f * glow},
    };
    for (const auto& c : cases)
    {
        f.meshes = {{.mesh = BuiltinMesh(PrimitiveShape::Disc).get(),
                     .model = glm::scale(glm::mat4(1), {3, 1, 3}),
                     .baseColor = {0, 0, 0, 0.5f},
                     .emissionColor = glow,
                     .transparent = true,
                     .blend = c.blend}};
        const Color seen = Draw(f).At(centre.x, centre.y);
        const char* what = c.blend == BlendMode::Additive ? "additive" : "alpha";
        ExpectNear(seen, c.expected, 2.0f / 255.0f, what);
        // The source alpha of 0.5 must not reach the target's alpha channel, and ExpectNear does
        // not look at it.
        EXPECT_EQ(seen.a, 1.0f) << what << ": the target stays opaque";
    }
}

// Far to near: a blue alpha disc, two red additive sparks, a green alpha
// disc on top. The sparks brighten only what lies behind them, the green
// covers them as much as the blue, and the sparks next to each other in
// depth share one draw.
TEST_F(GlRendererTest, AdditiveAndAlphaDrawsKeepOneBackToFrontOrderInBatchesOfOneMode)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    const auto disc = BuiltinMesh(PrimitiveShape::Disc);
    // Makes a disc at a given height; higher means nearer to the camera, so height sets the depth
    // order.
    auto at = [&](float height, Color emission, BlendMode blend)
    {
        return MeshDraw{.mesh = disc.get(),
                        .model = glm::translate(glm::mat4(1), {0, height, 0}) *
                                 glm::scale(glm::mat4(1), {3, 1, 3}),
                        .baseColor = {0, 0, 0, 0.5f},
                        .emissionColor = emission,
                        .transparent = true,
                        .blend = blend};
    };
    const Color blue{0, 0, 0.8f, 1};
    const Color red{0.3f, 0, 0, 1};
    const Color green{0, 0.6f, 0, 1};
    const std::vector<MeshDraw> farToNear{
        at(0.0f, blue, BlendMode::Alpha), at(0.4f, red, BlendMode::Additive),
        at(0.6f, red, BlendMode::Additive), at(1.0f, green, BlendMode::Alpha)};
    auto over = [](Color below, Color emission) { return 0.5f * emission + 0.5f * below; };
    // Step by step: blue over clear is (0.05, 0.1, 0.7), each spark adds 0.15 red to make (0.35,
    // 0.1, 0.7), and green on top leaves (0.175, 0.35, 0.35).
    const Color expected = over(over(CLEAR_COLOR, blue) + 0.5f * red + 0.5f * red, green);
    const glm::ivec2 centre = PixelOf(f, {0, 1.0f, 0});
    for (const bool reversed : {false, true})
    {
        f.meshes = farToNear;
        if (reversed)
        {
            std::reverse(f.meshes.begin(), f.meshes.end());
        }
        const char* what = reversed ? "submitted near to far" : "submitted far to near";
        ExpectNear(Draw(f).At(centre.x, centre.y), expected, 3.0f / 255.0f, what);
        // The two alpha discs cannot join into one draw, although they share a mode, because the
        // sparks must be drawn between them.
        EXPECT_EQ(renderer->LastStats().drawCalls, 3) << what << ": blue, both sparks, green";
    }
}

TEST_F(GlRendererTest, ARebuiltMeshIsUploadedAgainAndManyCopiesOfOneMeshAreOneDraw)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    auto fan = Fan(10, 2);
    f.meshes.push_back({.mesh = fan.get(), .baseColor = {1, 1, 0, 1}});
    // About 1.7 from the tip and so inside the radius of 2; 45 degrees is outside the narrow fan's
    // 10 and inside the wide one's 60.
    const glm::ivec2 side = PixelOf(f, {1.2f, 0, 1.2f});  // 45 degrees off the fan's axis
    ExpectNear(Draw(f).At(side.x, side.y), CLEAR_COLOR, 1.0f / 255.0f, "narrow fan");
    const auto wide = Fan(60, 2);
    // The contents change while the Mesh object and its address stay the same, so a renderer that
    // went by the pointer alone would go on drawing the narrow fan.
    fan->SetVertices(wide->Vertices());
    fan->SetTriangles(wide->Triangles());
    fan->RecalculateNormals();
    EXPECT_GT(Draw(f).At(side.x, side.y).r, 0.5f) << "the same mesh, rebuilt wider";

    f.meshes.clear();
    // A grid of 20 columns and 15 rows: i = 45 stands at x = -5, z = 2. The blue differs for each
    // box, so copies with different colours still have to share one draw.
    for (int i = 0; i < 300; ++i)
    {
        f.meshes.push_back(
            {.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
             .model = glm::translate(glm::mat4(1), {static_cast<float>(i % 20) - 10.0f, 0.5f,
                                                    static_cast<float>(i / 20)}),
             .baseColor = {0.5f, 0.5f, static_cast<float>(i) / 300.0f, 1}});
    }
    f.light.shadows = true;
    Draw(f);
    const RenderStats stats = renderer->LastStats();
    EXPECT_EQ(stats.meshDraws, 300);
    EXPECT_EQ(stats.drawCalls, 2) << "one instanced draw for the shadow map, one for the view";
    EXPECT_EQ(stats.shadowDrawCalls, 1);
}

// Debug lines: one draw for all of them, in their own colour where nothing
// stands in front, hidden inside and behind a box.
TEST_F(GlRendererTest, LinesAreOneDrawInTheirColourAndHiddenBehindSurfaces)
{
    RenderFrame f = Frame();
    f.light.shadows = false;
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), {0, 0.5f, 0}),
                        .baseColor = {1, 0, 0, 1}});
    Draw(f);
    const int meshCalls = renderer->LastStats().drawCalls;

    // A band of close lines across the box at half its height, a few pixels
    // wide on screen, so that its middle is covered whatever the sampling.
    constexpr Color YELLOW{1, 1, 0, 1};
    for (int i = 0; i < 60; ++i)
    {
        // z runs from -0.3 to 0.29 at y = 0.5, through the inside of a box that spans 0 to 1 in
        // height.
        const float z = -0.3f + 0.01f * static_cast<float>(i);
        f.lines.push_back({.from = {-3, 0.5f, z}, .to = {3, 0.5f, z}, .color = YELLOW});
    }
    const PixelImage image = Draw(f);
    EXPECT_EQ(renderer->LastStats().lines, 60);
    EXPECT_EQ(renderer->LastStats().drawCalls, meshCalls + 1) << "all the lines in one draw";

    const glm::ivec2 open = PixelOf(f, {2.0f, 0.5f, 0});
    ExpectNear(image.At(open.x, open.y), YELLOW, 0.02f, "the band beside the box");
    const glm::ivec2 inside = PixelOf(f, {0, 0.5f, 0});
    const Color box = image.At(inside.x, inside.y);
    EXPECT_GT(box.r, 0.3f) << "the box in front of the band";
    EXPECT_LT(box.g, 0.05f) << "no yellow through the box";
    const glm::ivec2 past = PixelOf(f, {2.0f, 0.5f, 1.5f});
    ExpectNear(image.At(past.x, past.y), CLEAR_COLOR, 1.0f / 255.0f, "off the band");
}

TEST_F(GlRendererTest, InterfaceShapesFillsAndTextDrawOverTheWorld)
{
    RenderFrame f = Frame();
    const UiQuad bar{.min = {0, 0},
                     .max = {120, 40},
                     .color = {1, 1, 1, 1},
                     .fill = FillMethod::Horizontal,
                     .fillAmount = 0.5f};
    // Centre (180, 180), radius 40. Three samples sit 15 pixels off the centre on each axis: the
    // filled quarter is the upper right and the second is the lower right, so the fill turns
    // clockwise from the top. (218, 218) is inside the square but about 54 from the centre.
    const UiQuad dial{.min = {140, 140},
                      .max = {220, 220},
                      .color = {1, 0, 0, 1},
                      .shape = UiShape::Circle,
                      .fill = FillMethod::Radial,
                      .fillAmount = 0.25f};
    UiText label;
    label.text = "IIII";
    label.min = {0, 60};
    label.max = {120, 120};
    label.size = 40;
    label.color = {0, 1, 0, 1};
    label.horizontal = HorizontalAlign::Left;
    f.interface.assign({UiDraw(bar), UiDraw(dial), UiDraw(label)});
    const PixelImage image = Draw(f);
    ExpectNear(image.At(30, 20), {1, 1, 1, 1}, 0.01f, "filled half of the bar");
    ExpectNear(image.At(90, 20), CLEAR_COLOR, 0.01f, "empty half of the bar");
    ExpectNear(image.At(195, 195), {1, 0, 0, 1}, 0.01f, "first quarter of the radial fill");
    ExpectNear(image.At(165, 195), CLEAR_COLOR, 0.01f, "last quarter, not filled");
    ExpectNear(image.At(195, 165), CLEAR_COLOR, 0.01f, "second quarter, not filled");
    ExpectNear(image.At(218, 218), CLEAR_COLOR, 0.01f, "outside the circle");
    int green = 0;
    int greenOutside = 0;
    // Scans 20 rows below and above the label's box and the full width, so that strokes spilling
    // out are counted apart. The bar ends at row 40 and the dial starts at 140, outside the scan.
    for (int y = 40; y < 140; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            if (image.At(x, y).g > 0.9f && image.At(x, y).r < 0.1f)
            {
                (x < 120 && y >= 60 && y < 120 ? green : greenOutside) += 1;
            }
        }
    }
    EXPECT_GT(green, 100) << "the label's strokes";
    EXPECT_EQ(greenOutside, 0);
}

TEST_F(GlRendererTest, ScreenshotsAreWrittenAsPngAndAnUnwritablePathIsReported)
{
    Draw(Frame());
    const auto image = renderer->ReadPixels();
    ASSERT_TRUE(image.has_value());
    // The process id keeps test runs at the same time from writing the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kickstand_gl_renderer_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path.string(), *image));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);

    // Started just before the failing write; comparing whole lists demands this one error and no
    // other.
    LogCapture log;
    EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", *image));
    EXPECT_EQ(
        log.Texts(LogChannel::Error),
        std::vector<std::string>{"Screenshot \"/nonexistent-dir/shot.png\" could not be written"});
}

// The same yard drawn part by part and from its merged meshes: the picture
// may differ only where a triangle's edge crosses a pixel a hair differently
// (the merged vertices are placed on the CPU, the parts' on the GPU).
TEST_F(GlRendererTest, MergedStaticGeometryDrawsThePictureItsPartsDraw)
{
    Engine engine;
    SceneObject& yard = SceneObject::Create("Yard");
    // Adds one coloured shape under the yard, with a material of its own, so four parts mean four
    // separate draws until they are merged.
    auto part = [&](PrimitiveShape shape, glm::vec3 at, glm::vec3 euler, glm::vec3 scale,
                    Color color, Color emission, bool casts)
    {
        SceneObject& o = SceneObject::Create({.name = "Part",
                                              .parent = &yard.GetTransform(),
                                              .localPosition = at,
                                              .localRotation = FromEuler(euler),
                                              .localScale = scale});
        o.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(shape));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>(
            MaterialDesc{.name = "Part", .baseColor = color, .emissionColor = emission}));
        r.castShadows = casts;
    };
    part(PrimitiveShape::Plane, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.6f, 0.6f, 0.55f, 1},
         Colors::BLACK, false);
    part(PrimitiveShape::Box, {-1.5f, 0.5f, 0}, {0, 30, 0}, {1, 1, 1.5f}, {0.9f, 0.2f, 0.1f, 1},
         Colors::BLACK, true);
    part(PrimitiveShape::Icosphere, {1.2f, 0.8f, 0.5f}, {0, 0, 0}, {1.6f, 1.6f, 1.6f},
         {0.2f, 0.7f, 0.3f, 1}, Colors::BLACK, true);
    part(PrimitiveShape::Cylinder, {0.3f, 0.6f, -1.6f}, {0, 0, 90}, {0.4f, 0.9f, 0.4f},
         {0.3f, 0.4f, 0.9f, 1}, {0.3f, 0.2f, 0.0f, 1}, true);
    // Takes only the mesh list from the scene. Camera, viewport and light are the fixture's, so
    // both pictures are made under the same conditions.
    auto frameNow = [&]
    {
        RenderFrame built;
        SceneRenderer::BuildFrame(built);
        RenderFrame f = Frame();
        f.light.direction = {0.6f, -1, 0.4f};
        f.meshes = built.meshes;
        return f;
    };
    const RenderFrame alone = frameNow();
    ASSERT_EQ(alone.meshes.size(), 4u);
    const PixelImage before = Draw(alone);

    // Added only after the parts have been drawn, since the same objects serve for both pictures.
    // The step comes before the second frame so the merged mesh is there to be collected.
    yard.AddComponent<StaticGeometry>();
    engine.Step();
    const RenderFrame merged = frameNow();
    ASSERT_EQ(merged.meshes.size(), 1u) << "the casters, then the ground";
    const PixelImage after = Draw(merged);

    int differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < before.rgba.size(); ++i)
    {
        const int d = std::abs(static_cast<int>(before.rgba[i]) - static_cast<int>(after.rgba[i]));
        worst = std::max(worst, d);
        // Counts channel bytes, not pixels, that are off by more than 2 of 255. The limit is 57600
        // / 500 = 115.
        differing += d > 2 ? 1 : 0;
    }
    EXPECT_LE(differing, SIZE.x * SIZE.y / 500) << "worst channel difference " << worst;
}

// What lies wholly outside the view costs no vertex in it, but a box behind
// the camera still throws its shadow onto the ground in view; one outside
// the light's reach as well costs nothing at all.
TEST_F(GlRendererTest, WhatTheViewCannotSeeIsLeftOutButItsShadowIsNot)
{
    RenderFrame f = Frame();
    // Light from behind the camera: a box above and behind it shades the
    // ground in front of it.
    f.light.direction = glm::normalize(glm::vec3(0, -1, 1));
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Plane).get(),
                        .model = glm::scale(glm::mat4(1), {3, 1, 3}),
                        .baseColor = {0.8f, 0.8f, 0.8f, 1},
                        .castShadows = false});
    // Scaled first, then moved, so the box is 2 wide around (0, 8, -10). The light falls one unit
    // forward per unit down, putting its shadow around z = -2, where the ground is sampled.
    const glm::mat4 behind = glm::scale(glm::translate(glm::mat4(1), {0, 8, -10}), {2, 2, 2});
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(), .model = behind});
    const PixelImage shaded = Draw(f);
    EXPECT_EQ(renderer->LastStats().outsideView, 1) << "the box behind the camera";
    // The ground has castShadows off, so the single shadow draw can only be the box.
    EXPECT_EQ(renderer->LastStats().shadowDrawCalls, 1) << "it still casts";

    f.meshes.pop_back();
    const PixelImage open = Draw(f);
    const glm::ivec2 ground = PixelOf(f, {0, 0, -2});
    EXPECT_LT(shaded.At(ground.x, ground.y).r, open.At(ground.x, ground.y).r * 0.7f)
        << "the box out of sight shades the ground in sight";

    // 200 units to the side, the box is out of view and casts nothing visible, so the picture must
    // equal the open one byte for byte.
    f.meshes.push_back({.mesh = BuiltinMesh(PrimitiveShape::Box).get(),
                        .model = glm::translate(glm::mat4(1), {200, 0, 0})});
    const PixelImage far = Draw(f);
    EXPECT_EQ(renderer->LastStats().outsideView, 1);
    EXPECT_EQ(renderer->LastStats().shadowDrawCalls, 0) << "out of the light's reach too";
    EXPECT_EQ(far.rgba, open.rgba);
}

}  // namespace
}  // namespace ks::gl

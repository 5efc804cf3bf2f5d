/*
 * Tests the view cone in three respects: whom its scans report, when they run, and the outline and
 * mesh it draws. The fixture builds cones, targets and walls on separate layers, and a recording
 * component lists the enter and leave calls it receives. Most tests run a frame first so that the
 * physics knows the new colliders, clear the record, then scan by hand or let frames pass. The
 * outline tests count points and compare them with angles worked out by hand, with a fresh cone,
 * or with a plain ray-by-ray walk.
 */
#include "actors/field_of_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/shape_colliders.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/scene_renderer.h"
#include "support/engine_fixture.h"

namespace
{

// Layer numbers, not masks: LayerBit turns them into the cone's masks. They differ so that a
// target never blocks the view of itself.
constexpr int TARGET_LAYER = 1;
constexpr int OBSTACLE_LAYER = 2;

// Records what the cones tell it, in order.
class RecordingHideable : public ks::Component, public IHideable
{
public:
    void OnFOVEnter(FieldOfView&) override { calls.emplace_back("enter"); }
    void OnFOVLeave(FieldOfView&) override { calls.emplace_back("leave"); }
    std::vector<std::string> calls;
};

// The helpers return references to components on scene objects, so a reference is good only while
// its object lives. The filter member follows the cone made last.
class FieldOfViewTest : public ks::testing::EngineFixture
{
protected:
    // The cone stands at the origin looking along +z, and keeps its default radius, scan delay and
    // mesh settings unless a test changes them.
    FieldOfView& MakeCone(float angle = 90.0f, bool peripheral = false)
    {
        ks::SceneObject& object = ks::SceneObject::Create("Cone");
        filter = &object.AddComponent<ks::MeshFilter>();
        FieldOfView& cone = object.AddComponent<FieldOfView>();
        cone.viewAngle = angle;
        cone.hasPeripheralVision = peripheral;
        cone.targetMask = ks::LayerBit(TARGET_LAYER);
        cone.obstacleMask = ks::LayerBit(OBSTACLE_LAYER);
        cone.viewMeshFilter = filter;
        return cone;
    }

    // The recorder sits on the same object as the collider, on the layer the cone scans.
    RecordingHideable& MakeTarget(glm::vec3 at)
    {
        ks::SceneObject& object =
            ks::SceneObject::Create({.name = "Thief", .layer = TARGET_LAYER, .localPosition = at});
        object.AddComponent<ks::SphereCollider>().SetRadius(0.3f);
        return object.AddComponent<RecordingHideable>();
    }

    // The position is the box's centre and the size its full extent: a wall at z = 4 with depth
    // 0.5 has its near face at 3.75.
    void MakeWall(glm::vec3 at, glm::vec3 size)
    {
        ks::SceneObject& object =
            ks::SceneObject::Create({.name = "Wall", .layer = OBSTACLE_LAYER, .localPosition = at});
        auto& box = object.AddComponent<ks::BoxCollider>();
        box.SetSize(size);
        box.SetStatic(true);
    }

    ks::MeshFilter* filter = nullptr;
};

// One row of the detection table: the cone, where the target stands, an optional wall, and whether
// a single scan should see the target.
struct DetectionCase
{
    const char* name;
    float viewAngle;
    bool peripheral;
    glm::vec3 target;
    std::optional<glm::vec3> wall;
    bool seen;
};

class FieldOfViewDetectionTest : public FieldOfViewTest,
                                 public ::testing::WithParamInterface<DetectionCase>
{
};

TEST_P(FieldOfViewDetectionTest, ReportsWhetherTheTargetIsSeen)
{
    const DetectionCase& c = GetParam();
    FieldOfView& cone = MakeCone(c.viewAngle, c.peripheral);
    RecordingHideable& thief = MakeTarget(c.target);
    if (c.wall)
    {
        MakeWall(*c.wall, {4, 2, 0.5f});
    }
    // Lets the physics take in the new colliders before the scan.
    Frames(1);
    // The cone may have scanned by itself during setup; only the scan below should count.
    thief.calls.clear();

    cone.FindVisibleTargets();

    // Exactly one call is expected either way: a target in range but out of sight is told "leave",
    // not passed over.
    EXPECT_EQ(thief.calls, std::vector<std::string>{c.seen ? "enter" : "leave"});
}

// The rows sit close to the limits. At {5, 0, 0} the target is exactly 90 degrees off forward and
// unseen, while z = 0.05 brings it to about 89.4 degrees and into view. Behind the cone,
// peripheral vision reaches a target at 5 but not one at 10. A wall counts only when it stands
// between cone and target.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldOfViewDetectionTest,
    ::testing::Values(
        DetectionCase{"InFront", 90, false, {0, 0, 5}, std::nullopt, true},
        // 90 degrees off a 180-degree cone's forward is its half-angle: outside.
        DetectionCase{"HalfAngleExactly", 180, false, {5, 0, 0}, std::nullopt, false},
        DetectionCase{"JustInsideHalfAngle", 180, false, {5, 0, 0.05f}, std::nullopt, true},
        DetectionCase{"PeripheralBehindAt5", 90, true, {0, 0, -5}, std::nullopt, true},
        DetectionCase{"PeripheralBehindAt10", 90, true, {0, 0, -10}, std::nullopt, false},
        DetectionCase{"BehindWithoutPeripheral", 90, false, {0, 0, -1}, std::nullopt, false},
        DetectionCase{"PeripheralBehindBlocked", 90, true, {0, 0, -5}, glm::vec3{0, 0, -2}, false},
        DetectionCase{"ObstacleInFrontOfTarget", 90, false, {0, 0, 8}, glm::vec3{0, 0, 4}, false},
        DetectionCase{"ObstacleBehindTarget", 90, false, {0, 0, 4}, glm::vec3{0, 0, 8}, true}),
    [](const ::testing::TestParamInfo<DetectionCase>& param) { return param.param.name; });

TEST_F(FieldOfViewTest, LeavingTheSphereGivesOneLeave)
{
    FieldOfView& cone = MakeCone();
    cone.viewRadius = 10.0f;
    RecordingHideable& thief = MakeTarget({0, 0, 5});
    Frames(1);
    cone.FindVisibleTargets();
    thief.calls.clear();

    thief.GetTransform().SetPosition({0, 0, 30});
    Frames(1);  // the collision step takes the new position
    thief.calls.clear();
    // The first scan finds the target gone from the radius of 10 and reports it; the second shows
    // that a target already dropped is not reported again.
    cone.FindVisibleTargets();
    cone.FindVisibleTargets();

    EXPECT_EQ(thief.calls, std::vector<std::string>{"leave"});
}

TEST_F(FieldOfViewTest, ScansAtOnceWhenEnabledAndRemembersWhoWentWhileOff)
{
    FieldOfView& cone = MakeCone();
    cone.viewRadius = 10.0f;
    RecordingHideable& thief = MakeTarget({0, 0, 5});
    Frames(1);
    // Makes the cone remember the target as seen, which the last check depends on.
    cone.FindVisibleTargets();
    ASSERT_EQ(thief.calls, std::vector<std::string>{"enter"});
    cone.GetObject().SetActive(false);
    thief.calls.clear();
    thief.GetTransform().SetPosition({0, 0, 30});
    Frames(30);
    EXPECT_TRUE(thief.calls.empty()) << "no scans while the cone is off";

    // No frame runs after this, so the "leave" must come from a scan made within the activation
    // itself, about a target remembered from before the cone went off.
    cone.GetObject().SetActive(true);

    EXPECT_EQ(thief.calls, std::vector<std::string>{"leave"});
}

TEST_F(FieldOfViewTest, ScansRepeatEveryDelayReportingTheLevel)
{
    FieldOfView& cone = MakeCone();
    cone.delayBetweenFOVUpdates = 0.5f;
    // Switched off so that the scan timer starts at the known moment the cone is switched on
    // again.
    cone.GetObject().SetActive(false);
    RecordingHideable& thief = MakeTarget({0, 0, 5});
    Frames(1);
    cone.GetObject().SetActive(true);
    // Drops the scan made on activation; only the timed ones are counted.
    thief.calls.clear();

    Frames(60);  // one second at the fixed step: two more scans

    // With a delay of 0.5, one second holds two scans, and each says "enter" again although the
    // target never left.
    EXPECT_EQ(thief.calls, (std::vector<std::string>{"enter", "enter"}));
}

TEST_F(FieldOfViewTest, DefaultConeOutlineAndMesh)
{
    FieldOfView& cone = MakeCone();
    cone.GetTransform().SetPosition({2, 0, 3});
    cone.GetTransform().SetEulerAngles({0, 90, 0});
    Frames(1);

    const std::vector<glm::vec3>& points = cone.ViewPoints();
    // 90 degrees at ten steps a degree is 900 steps, and so 901 rays.
    ASSERT_EQ(points.size(), 901u);
    // Sweep from yaw - 45 to yaw + 45, every point at the full radius.
    EXPECT_NEAR(points.front().x, 2 + 50 * std::sin(glm::radians(45.0f)), 1e-3f);
    // With yaw 90 the sweep runs from 45 to 135 degrees, x following the sine and z the cosine. 50
    // times 0.7071 is 35.36, so the first point has z = 38.36 and the last z = -32.36.
    EXPECT_NEAR(points.front().z, 3 + 50 * std::cos(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(points.back().z, 3 - 50 * std::cos(glm::radians(45.0f)), 1e-3f);

    const ks::Mesh& mesh = *cone.ViewMesh();
    EXPECT_EQ(mesh.Name(), "View Mesh");
    EXPECT_EQ(filter->GetMesh().get(), &mesh);
    // The 901 outline points plus the apex, which comes first and is the local origin.
    ASSERT_EQ(mesh.Vertices().size(), 902u);
    EXPECT_EQ(mesh.Vertices()[0], glm::vec3(0.0f));
    // Local space: the first boundary is 45 degrees left of the local forward.
    EXPECT_NEAR(mesh.Vertices()[1].x, -50 * std::sin(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(mesh.Vertices()[1].z, 50 * std::cos(glm::radians(45.0f)), 1e-3f);
    ASSERT_EQ(mesh.TriangleCount(), 900u);
    const std::vector<std::uint32_t>& t = mesh.Triangles();
    // Each triangle joins the apex to two neighbouring points. 900 triangles take 2700 indices, so
    // the last three, from 2697 on, are 0, 900 and 901.
    EXPECT_EQ((std::vector<std::uint32_t>{t[0], t[1], t[2], t[2697], t[2698], t[2699]}),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 900, 901}));
    ASSERT_EQ(mesh.Normals().size(), 902u);
    // Kept to check below that a redraw refills the same mesh object instead of making a new one.
    const ks::Mesh* shown = &mesh;
    // Normals computed from the triangles depend on their winding, so agreement with the stored
    // normals shows that the fan is wound to face up.
    ks::Mesh smooth("smooth");
    smooth.SetVertices(mesh.Vertices());
    smooth.SetTriangles(mesh.Triangles());
    smooth.RecalculateNormals();
    for (std::size_t i = 0; i < mesh.Normals().size(); ++i)
    {
        EXPECT_EQ(mesh.Normals()[i], glm::vec3(0, 1, 0));
        EXPECT_NEAR(glm::distance(smooth.Normals()[i], mesh.Normals()[i]), 0.0f, 1e-5f)
            << "the flat fan faces straight up, as its triangles say";
    }

    // Turned, the next frame's fan follows.
    cone.GetTransform().SetEulerAngles({0, 0, 0});
    Frames(1);
    EXPECT_EQ(cone.ViewMesh().get(), shown);
    // With yaw 0 the sweep starts at -45 degrees, which puts the first point at x = 2 - 35.36.
    EXPECT_NEAR(cone.ViewPoints().front().x, 2 - 50 * std::sin(glm::radians(45.0f)), 1e-3f);
}

TEST_F(FieldOfViewTest, VisualisationOffShowsNothingAndKeepsDetecting)
{
    FieldOfView& cone = MakeCone();
    RecordingHideable& thief = MakeTarget({0, 0, 5});
    Frames(1);
    cone.visualizeFieldOfView = false;
    thief.calls.clear();

    Frames(1);
    // Scanned by hand, so the result does not depend on the scan timer falling within the single
    // frame above.
    cone.FindVisibleTargets();

    EXPECT_EQ(filter->GetMesh(), nullptr);
    EXPECT_EQ(thief.calls, std::vector<std::string>{"enter"});
}

// A display step whose inputs all hold (the cone's pose and settings, the
// colliders on its obstacle layers) keeps last frame's outline and mesh;
// any change among them draws afresh, the outline a new cone in the same
// place draws.
TEST_F(FieldOfViewTest, KeepsItsOutlineUntilTheConeOrItsObstaclesChange)
{
    FieldOfView& cone = MakeCone(60);
    cone.viewRadius = 12;
    ks::SceneObject& wall = ks::SceneObject::Create(
        {.name = "Wall", .layer = OBSTACLE_LAYER, .localPosition = {1, 0, 6}});
    auto& wallBox = wall.AddComponent<ks::BoxCollider>();
    wallBox.SetSize({4, 2, 1});
    // Stands within the cone but off its obstacle layer, so moving it must not cause a redraw.
    ks::SceneObject& other = ks::SceneObject::Create(
        {.name = "Passer-by", .layer = TARGET_LAYER, .localPosition = {-1, 0, 4}});
    other.AddComponent<ks::BoxCollider>().SetSize({1, 2, 1});
    Frames(1);

    // One step of the test: what is altered, and whether the mesh must be drawn again because of
    // it.
    struct Change
    {
        const char* name;
        std::function<void()> make;
        bool redraws;
    };
    // The steps build on one another and their order matters: the wall can only come back after it
    // was switched off, and every later step starts from the poses left by the earlier ones.
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"a collider off the obstacle layers moves",
         [&] { other.GetTransform().SetPosition({1, 0, 3}); }, false},
        {"the wall moves", [&] { wall.GetTransform().SetPosition({0, 0, 5}); }, true},
        {"the wall turns", [&] { wall.GetTransform().SetEulerAngles({0, 20, 0}); }, true},
        {"the wall is switched off", [&] { wallBox.SetEnabled(false); }, true},
        {"the wall is back", [&] { wallBox.SetEnabled(true); }, true},
        {"the cone steps aside", [&] { cone.GetTransform().SetPosition({0.5f, 0, 0}); }, true},
        {"the cone turns", [&] { cone.GetTransform().SetEulerAngles({0, 10, 0}); }, true},
        {"the cone narrows", [&] { cone.SetViewAngle(40); }, true},
        {"the edges are refined more", [&] { cone.edgeResolveIterations = 3; }, true},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        // The mesh object stays the same across redraws, so its version number, not its address,
        // tells whether it was filled again.
        const std::uint64_t version = cone.ViewMesh()->Version();
        change.make();
        Frames(1);
        EXPECT_EQ(cone.ViewMesh()->Version() != version, change.redraws);

        // A new cone has no earlier outline to keep. With the same pose and settings its points
        // show what the first cone should hold, which catches an outline wrongly kept as well as
        // one wrongly drawn.
        ks::SceneObject& twin = ks::SceneObject::Create(
            {.name = "Twin", .localPosition = cone.GetTransform().Position()});
        twin.GetTransform().SetRotation(cone.GetTransform().Rotation());
        FieldOfView& fresh = twin.AddComponent<FieldOfView>();
        fresh.viewRadius = cone.viewRadius;
        fresh.SetViewAngle(cone.ViewAngle());
        fresh.edgeResolveIterations = cone.edgeResolveIterations;
        fresh.obstacleMask = cone.obstacleMask;
        Frames(1);
        EXPECT_EQ(cone.ViewPoints(), fresh.ViewPoints());
        // The twin is destroyed and a frame passes, so that each step starts with the one cone.
        ks::Destroy(twin);
        Frames(1);
    }
}

// A headless run's renderer declines its frames: the display rays are not
// cast while nothing draws them, detection goes on as before, and the first
// frame drawn again shows that frame's cone, not a stale one.
TEST_F(FieldOfViewTest, NothingDrawnCastsNoDisplayRaysAndKeepsDetecting)
{
    FieldOfView& cone = MakeCone();
    RecordingHideable& thief = MakeTarget({0, 0, 5});
    Frames(1);
    ASSERT_EQ(cone.ViewPoints().size(), 901u);
    const std::vector<glm::vec3> facingForward = cone.ViewPoints();

    {
        // Both objects live only in this block; once they are gone, the engine counts its frames
        // as drawn again.
        ks::NullRenderBackend declining(ks::NullRenderBackend::Frames::NotBuilt);
        ks::SceneRenderer renderer(engine, declining);
        EXPECT_FALSE(engine.FramesDrawn());
        // Turns the cone away from the target, so that an outline still facing forward proves the
        // display step did not run.
        cone.GetTransform().SetEulerAngles({0, 90, 0});
        thief.calls.clear();
        Frames(30);  // half a second: scans 0.2 s apart
        EXPECT_EQ(cone.ViewPoints(), facingForward) << "no display step ran";
        ASSERT_FALSE(thief.calls.empty());
        // The expected list takes its length from the record, so the test fixes what each scan
        // says and not how many scans fit in the time.
        EXPECT_EQ(thief.calls, std::vector<std::string>(thief.calls.size(), "leave"))
            << "turned away, the scan stops seeing him";
    }

    EXPECT_TRUE(engine.FramesDrawn());
    ks::NullRenderBackend keeping;
    ks::SceneRenderer renderer(engine, keeping);
    EXPECT_TRUE(engine.FramesDrawn());
    Frames(1);
    ASSERT_EQ(cone.ViewPoints().size(), 901u);
    // At yaw 90 the first ray points to 45 degrees, giving x = 35.36; the outline from before the
    // turn would give -35.36.
    EXPECT_NEAR(cone.ViewPoints().front().x, 50 * std::sin(glm::radians(45.0f)), 1e-3f)
        << "the drawn frame's fan faces where the cone does now";
}

// A narrow cone of three rays (-1, 0 and 1 degrees) against a wall across
// its forward: the side rays are a little longer than the middle one.
class ConeSweepTest : public FieldOfViewTest
{
protected:
    // One ray a degree over 2 degrees gives three rays. The wall's near face is at 5.25 - 0.25 =
    // 5, so the middle ray measures 5 and the side rays 5 / cos(1 degree), about 5.0008.
    FieldOfView& NarrowConeAtWall()
    {
        FieldOfView& cone = MakeCone(2.0f);
        cone.meshResolution = 1;
        MakeWall({0, 0, 5.25f}, {20, 2, 0.5f});
        Frames(1);
        return cone;
    }
};

TEST_F(ConeSweepTest, NeighbouringHitsMakeAnEdgeOnlyBeyondTheThreshold)
{
    FieldOfView& cone = NarrowConeAtWall();
    // Measured rather than written down, so that the threshold can be set to exactly the
    // difference the sweep itself finds.
    const float jump = std::abs(cone.ViewCast(-1, 50).distance - cone.ViewCast(0, 50).distance);
    ASSERT_GT(jump, 0.0f);

    cone.edgeDstThreshold = jump;
    cone.DrawFieldOfView();
    EXPECT_EQ(cone.ViewPoints().size(), 3u) << "a jump of exactly the threshold is no edge";

    // The next smaller float makes both jumps exceed the threshold. Each of the two gaps between
    // the three rays then adds one point, making five.
    cone.edgeDstThreshold = std::nextafter(jump, 0.0f);
    cone.DrawFieldOfView();
    EXPECT_EQ(cone.ViewPoints().size(), 5u) << "one refining point per edge";

    // Every difference above zero is now an edge, but without any halving there is no refined
    // point to add.
    cone.edgeDstThreshold = 0.0f;
    cone.edgeResolveIterations = 0;
    cone.DrawFieldOfView();
    EXPECT_EQ(cone.ViewPoints().size(), 3u) << "zero iterations find edges but add nothing";
}

TEST_F(ConeSweepTest, EdgeBisectionBracketsAnObstaclesCorner)
{
    FieldOfView& cone = MakeCone();
    MakeWall({-5, 0, 10}, {10, 2, 1});  // ends at x = 0
    Frames(1);
    cone.edgeResolveIterations = 8;
    // Hits along the wall differ in distance; a generous threshold keeps
    // them on the wall's side so the halving closes in on the corner.
    cone.edgeDstThreshold = 5.0f;
    // The wall's corner lies at 0 degrees, so these rays fall on either side of it: one hits the
    // wall, the other runs its full 50 units.
    const ViewCastInfo blocked = cone.ViewCast(-10, 50);
    const ViewCastInfo open = cone.ViewCast(10, 50);
    ASSERT_TRUE(blocked.hit);
    ASSERT_FALSE(open.hit);

    // Eight halvings of the 20 degrees between the rays leave 20/256, about 0.08 degrees, which is
    // within the 0.1 allowed below.
    const EdgeInfo edge = cone.FindEdge(blocked, open, 50);

    // pointA on the wall, pointB past it, both within 20/256 degrees of the
    // corner's direction.
    EXPECT_NEAR(edge.pointA.z, 9.5f, 1e-4f);
    // A ray that hits nothing ends at the full radius, so this length shows that pointB went past
    // the corner.
    EXPECT_NEAR(glm::length(edge.pointB), 50.0f, 1e-3f);
    EXPECT_LT(std::abs(std::atan2(edge.pointA.x, edge.pointA.z)), glm::radians(0.1f));
    EXPECT_LT(std::abs(std::atan2(edge.pointB.x, edge.pointB.z)), glm::radians(0.1f));
    // Each middle ray misses just as the first one does, so the far side never moves and its point
    // is never set.
    EXPECT_EQ(cone.FindEdge(open, open, 50).pointB, glm::vec3(0.0f))
        << "all halves on the min side leave pointB zero";

    // With the default threshold every other hit on the slanted wall counts
    // as the far side, so the halving walks back to the first ray.
    cone.edgeDstThreshold = 0.0f;
    const EdgeInfo strict = cone.FindEdge(blocked, open, 50);
    // The near side never moves either, so pointA keeps its zero, while pointB closes in on the
    // first ray at -10 degrees.
    EXPECT_EQ(strict.pointA, glm::vec3(0.0f));
    EXPECT_LT(std::abs(std::atan2(strict.pointB.x, strict.pointB.z) - glm::radians(-10.0f)),
              glm::radians(0.1f));
}

TEST_F(ConeSweepTest, PeripheralSweepClosesTheCircleBehind)
{
    FieldOfView& cone = MakeCone(90, true);
    Frames(1);
    const std::vector<glm::vec3>& points = cone.ViewPoints();
    // The 270 degrees behind are swept in ten steps of 27, giving 11 points after the 901 of the
    // cone.
    ASSERT_EQ(points.size(), 901u + 11u);
    // From the clockwise boundary (45) round the back to the other (315).
    EXPECT_NEAR(points[901].x, 10 * std::sin(glm::radians(45.0f)), 1e-4f);
    // The sixth peripheral point is five steps on: 45 + 5 * 27 = 180 degrees, straight behind at
    // radius 10.
    EXPECT_NEAR(points[906].z, -10.0f, 1e-4f);
    EXPECT_NEAR(points.back().x, -10 * std::sin(glm::radians(45.0f)), 1e-4f);
    EXPECT_NEAR(points.back().z, 10 * std::cos(glm::radians(45.0f)), 1e-4f);

    cone.SetViewAngle(360);
    cone.DrawFieldOfView();
    // 360 degrees at ten steps a degree makes 3600 steps and 3601 points, with no peripheral
    // points added.
    EXPECT_EQ(cone.ViewPoints().size(), 3601u) << "a full circle needs no peripheral sweep";
}

TEST_F(ConeSweepTest, DegenerateCountsGiveOneRayInsteadOfNaN)
{
    // 0.04 degrees at ten steps a degree comes to 0.4, less than one whole step, and the
    // peripheral count below is 0. Dividing either sweep by its number of steps would be a
    // division by zero.
    FieldOfView& cone = MakeCone(0.04f, true);
    cone.meshResolutionPeripheralVision = 0;
    Frames(1);
    const std::vector<glm::vec3>& points = cone.ViewPoints();
    // One ray from the cone and one from the peripheral sweep.
    ASSERT_EQ(points.size(), 2u);
    for (const glm::vec3& p : points)
    {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.z));
    }
}

// Angle 0 taken as global is +z whatever the cone's yaw; taken as local it gains the yaw of 90 and
// becomes +x.
TEST_F(FieldOfViewTest, DirFromAngleAddsTheYawForLocalAngles)
{
    FieldOfView& cone = MakeCone();
    cone.GetTransform().SetEulerAngles({0, 90, 0});
    const glm::vec3 global = cone.DirFromAngle(0, true);
    const glm::vec3 local = cone.DirFromAngle(0, false);
    EXPECT_NEAR(global.z, 1.0f, 1e-6f);
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.0f, 1e-5f);
}

}  // namespace

namespace
{

// The sweep bisects all its edges together; its outline must be the one a
// ray-by-ray walk with FindEdge gives, point for point: with a threshold and
// several halvings, and with threshold 0, where nearly every pair of hits on
// a wall is an edge, among turned boxes.
TEST_F(ConeSweepTest, OutlineEqualsTheRayByRayWalk)
{
    // At two steps a degree, 120 degrees make 240 steps; the other 240 degrees are swept in 40
    // steps of 6.
    FieldOfView& cone = MakeCone(120, true);
    cone.GetTransform().SetPosition({0.5f, 1, -1});
    cone.GetTransform().SetEulerAngles({0, 20, 0});
    cone.viewRadius = 20;
    cone.meshResolution = 2;
    cone.meshResolutionPeripheralVision = 40;
    MakeWall({-6, 0, 8}, {6, 2, 2});
    MakeWall({5, 0, 12}, {3, 2, 8});
    MakeWall({0, 0, -4}, {2, 2, 1});
    MakeWall({-9, 0, -2}, {1, 2, 5});
    Frames(1);
    {
        // A turned box gives slanted faces, along which the hit distance changes from ray to ray.
        ks::SceneObject& turned = ks::SceneObject::Create(
            {.name = "Crate", .layer = OBSTACLE_LAYER, .localPosition = {2, 0, 6}});
        turned.GetTransform().SetEulerAngles({0, 33, 0});
        auto& box = turned.AddComponent<ks::BoxCollider>();
        box.SetSize({1.5f, 2, 1});
        box.SetStatic(true);
    }
    Frames(1);

    struct Settings
    {
        int iterations;
        float threshold;
        // The least number of edge points the walls must give, so that the comparison cannot pass
        // on an outline without edges.
        std::size_t edgePointsAtLeast;
    };
    for (const Settings settings :
         {Settings{3, 0.5f, 10}, Settings{1, 0.0f, 100}, Settings{4, 0.0f, 100}})
    {
        SCOPED_TRACE(::testing::Message() << settings.iterations << " halvings, threshold "
                                          << settings.threshold);
        cone.edgeResolveIterations = settings.iterations;
        cone.edgeDstThreshold = settings.threshold;
        std::vector<glm::vec3> expected;
        // The reference sweep. It starts without a previous ray each time it is called, so no edge
        // is looked for between the end of the cone and the start of the peripheral part.
        const auto walk = [&](auto angleOf, int count, float radius)
        {
            std::optional<ViewCastInfo> previous;
            for (int i = 0; i <= count; ++i)
            {
                const ViewCastInfo cast = cone.ViewCast(angleOf(static_cast<float>(i)), radius);
                // An edge lies between two rays when only one of them hits, or when both hit and
                // their distances differ by more than the threshold.
                if (previous &&
                    (previous->hit != cast.hit ||
                     (cast.hit && std::abs(previous->distance - cast.distance) > settings.threshold)))
                {
                    const EdgeInfo edge = cone.FindEdge(*previous, cast, radius);
                    for (const glm::vec3& p : {edge.pointA, edge.pointB})
                    {
                        // A zero point means that this side was never refined, and it adds nothing
                        // to the outline.
                        if (p != glm::vec3(0.0f))
                        {
                            expected.push_back(p);
                        }
                    }
                }
                // Goes in after the edge points, because those lie between the previous ray and
                // this one.
                expected.push_back(cast.point);
                previous = cast;
            }
        };
        const float yaw = cone.GetTransform().EulerAngles().y;
        // Yaw - 60 to yaw + 60 at radius 20; the next sweep carries on from there round the back
        // at radius 10.
        walk([&](float i) { return yaw - 60 + (120.0f / 240.0f) * i; }, 240, 20);
        walk([&](float j) { return yaw + 60 + (240.0f * j) / 40.0f; }, 40, 10);

        cone.DrawFieldOfView();

        ASSERT_GE(expected.size(), 241u + 41u + settings.edgePointsAtLeast)
            << "the walls make edges";
        // Compared exactly, with no tolerance, so even the order of arithmetic in the two angle
        // formulas above can matter.
        EXPECT_EQ(cone.ViewPoints(), expected);
    }
}

}  // namespace

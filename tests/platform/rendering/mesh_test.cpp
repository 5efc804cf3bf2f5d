/*
 * Pins down how a mesh keeps its vertices, normals, triangles, vertex colours, bounds and version
 * in step. The tests mostly start from one four-vertex fan, change a part of it and read the rest
 * back. Data whose counts or indices do not fit is refused with an error in the log. LogCapture
 * gathers those errors, so it is created before the calls whose messages are compared.
 */
#include "platform/rendering/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/debug_log.h"

namespace ks
{
namespace
{

// A fan on the ground like a vision cone's: the sweep turns from +z toward
// +x, which is clockwise seen from above.
Mesh GroundFan()
{
    // Later tests compare error messages that quote this name word for word, so a new name breaks
    // them.
    Mesh mesh("View Mesh");
    mesh.SetVertices({{0, 0, 0}, {-1, 0, 1}, {0, 0, 1.4f}, {1, 0, 1}});
    // For 0, 1, 2 the edges are (-1, 0, 1) and (0, 0, 1.4); their cross product is (0, 1.4, 0), so
    // this order faces up.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

TEST(MeshTest, RecalculatedNormalsOfAClockwiseFanPointUp)
{
    Mesh mesh = GroundFan();
    mesh.RecalculateNormals();
    // With an empty list the loop below would pass without checking a single normal.
    ASSERT_EQ(mesh.Normals().size(), 4u);
    for (const glm::vec3& n : mesh.Normals())
    {
        EXPECT_NEAR(n.x, 0.0f, 1e-6f);
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
        EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    }
}

TEST(MeshTest, SmoothNormalsWeighTheAdjoiningFacesByArea)
{
    // Two faces share the edge 0-1: a big one facing up and a small one
    // facing +z.
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {0, 0.1f, 0}});
    mesh.SetTriangles({0, 2, 1, 0, 1, 3});
    mesh.RecalculateNormals();
    const glm::vec3 shared = mesh.Normals()[0];
    // The faces' cross products are (0, 3, 0) and (0, 0, 0.1), and their sum normalised is about
    // (0, 0.999, 0.033). Averaging unit normals instead would give y = 0.707 and fail here.
    EXPECT_GT(shared.y, 0.9f) << "the bigger face dominates";
    EXPECT_GT(shared.z, 0.01f) << "the smaller face still leans it";
    EXPECT_NEAR(glm::length(shared), 1.0f, 1e-5f);
}

TEST(MeshTest, EveryChangeRaisesTheVersionAndUpdatesTheBounds)
{
    Mesh mesh = GroundFan();
    const auto before = mesh.Version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.GetBounds().min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh.GetBounds().max, glm::vec3(1, 0, 1.4f));
    const auto cleared = mesh.Version();
    mesh.Clear();
    EXPECT_GT(mesh.Version(), cleared);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
    // Two unnamed, empty meshes still differ by id; both temporaries live until the statement
    // ends.
    EXPECT_NE(Mesh().Id(), Mesh().Id());
}

TEST(MeshTest, BrokenTrianglesAreRefusedWithOneMessageNamingTheMesh)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> triangles;
        const char* message;
    };
    // Four vertices allow indices 0 to 3, so the first case is one past the end. The second uses
    // valid indices, which leaves their count as the sole fault.
    const Case cases[] = {
        {"IndexPastTheEnd",
         {0, 1, 4},
         "Mesh \"View Mesh\": triangle index 4 is out of range for 4 vertices; the triangles are "
         "dropped"},
        {"NotInThrees",
         {0, 1, 2, 0},
         "Mesh \"View Mesh\": 4 triangle indices is not a multiple of 3; the triangles are "
         "dropped"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Mesh mesh = GroundFan();
        mesh.SetTriangles(c.triangles);
        EXPECT_EQ(mesh.TriangleCount(), 0u);
        Mesh assigned = GroundFan();
        // The empty normals are accepted silently: the log below holds one message from
        // SetTriangles and one from Assign, both about the triangles.
        assigned.Assign(GroundFan().Vertices(), {}, c.triangles);
        EXPECT_EQ(assigned.TriangleCount(), 0u);
        EXPECT_EQ(assigned.Vertices().size(), 4u) << "the vertices are kept";
        EXPECT_EQ(log.Texts(LogChannel::Error), (std::vector<std::string>{c.message, c.message}));
    }
}

TEST(MeshTest, AssigningReplacesEverythingAtOnceInTheMeshsOwnStorage)
{
    LogCapture log;
    Mesh mesh = GroundFan();
    mesh.RecalculateNormals();
    const std::vector<glm::vec3> vertices{{0, 0, 0}, {-2, 0, 2}, {0, 1, 3}, {2, 0, 2}};
    const std::vector<glm::vec3> up(4, glm::vec3(0, 1, 0));
    const std::vector<std::uint32_t> triangles{0, 1, 2, 0, 2, 3};
    mesh.Assign(vertices, up, triangles);
    const std::uint64_t version = mesh.Version();
    const glm::vec3* storage = mesh.Vertices().data();

    mesh.Assign(std::span(vertices).first(3), std::span(up).first(3),
                std::span(triangles).first(3));

    EXPECT_EQ(mesh.Version(), version + 1) << "one change, not one per part";
    EXPECT_EQ(mesh.Vertices().data(), storage) << "a smaller fill reuses the storage";
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    EXPECT_EQ(mesh.Normals().size(), 3u);
    // The bounds shrink with the fill: the fourth vertex, at x = 2, is gone, so the largest x is
    // now 0.
    EXPECT_EQ(mesh.GetBounds().min, glm::vec3(-2, 0, 0));
    EXPECT_EQ(mesh.GetBounds().max, glm::vec3(0, 1, 3));

    // Two normals for four vertices cost the mesh its normals, while the vertices and triangles of
    // the same call are taken.
    mesh.Assign(vertices, std::span(up).first(2), triangles);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    EXPECT_EQ(log.Texts(LogChannel::Error),
              std::vector<std::string>{
                  "Mesh \"View Mesh\": 2 normals for 4 vertices; the normals are dropped"});
}

TEST(MeshTest, ShrinkingTheVerticesDropsTrianglesThatNoLongerFit)
{
    LogCapture log;
    Mesh mesh = GroundFan();
    mesh.RecalculateNormals();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    EXPECT_TRUE(mesh.Normals().empty()) << "normals of the old vertices no longer apply";
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
}

TEST(MeshTest, NormalsOfTheWrongCountAreRefused)
{
    LogCapture log;
    Mesh mesh = GroundFan();
    // The fan has no normals yet, so leaving them as they were means the list stays empty.
    mesh.SetNormals({{0, 1, 0}});
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_EQ(log.Texts(LogChannel::Error),
              std::vector<std::string>{"Mesh \"View Mesh\": 1 normals given for 4 vertices; the "
                                       "normals are left as they were"});
}

TEST(MeshTest, VertexColoursComeOnePairPerVertexAndGoWhenTheVerticesNoLongerMatch)
{
    LogCapture log;
    Mesh mesh = GroundFan();
    const std::vector<Color> red(4, Color{1, 0, 0, 1});
    const std::vector<Color> glow(4, Color{0, 0.5f, 0, 1});
    const std::uint64_t before = mesh.Version();
    mesh.SetVertexColors(red, glow);
    EXPECT_GT(mesh.Version(), before);
    EXPECT_TRUE(mesh.HasVertexColors());
    EXPECT_EQ(mesh.VertexColors(), red);
    EXPECT_EQ(mesh.VertexEmissions(), glow);

    mesh.SetVertexColors({Color{0, 0, 1, 1}}, {Colors::BLACK});
    // Base colours in the right number are not enough; the emission colours must match the vertex
    // count too.
    mesh.SetVertexColors(red, {});
    EXPECT_EQ(mesh.VertexColors(), red) << "both refused, the colours stay";
    EXPECT_EQ(log.Texts(LogChannel::Error),
              (std::vector<std::string>{
                  "Mesh \"View Mesh\": 1 base colours and 1 emission colours given for 4 "
                  "vertices; the colours are left as they were",
                  "Mesh \"View Mesh\": 4 base colours and 0 emission colours given for 4 "
                  "vertices; the colours are left as they were"}));

    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    EXPECT_TRUE(mesh.HasVertexColors()) << "as many vertices as before";
    // Going from four vertices to three drops the colours. Index 3 of the fan no longer fits
    // either, but the log has already been compared.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_FALSE(mesh.HasVertexColors());
    EXPECT_TRUE(mesh.VertexEmissions().empty());
    // Gives the mesh colours again, so that Clear has something to remove.
    mesh.SetVertexColors(std::vector<Color>(3, Colors::WHITE), std::vector<Color>(3, Colors::BLACK));
    mesh.Clear();
    EXPECT_FALSE(mesh.HasVertexColors());
}

}  // namespace
}  // namespace ks

/*
 * Compares what a scene draws with and without StaticGeometry, the component that merges the
 * meshes below its object into a few vertex-coloured ones. The helpers flatten a RenderFrame into
 * world-space triangles, so the merged and the separate drawing can be matched triangle by
 * triangle. Merging happens when a frame or a call to Batches asks for it, so a test builds its
 * parts and sets the cell size first and runs a frame afterwards. From then on Changes reports
 * merged parts that no longer look as they did.
 */
#include "platform/rendering/static_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/math/rotation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

using ::testing::HasSubstr;

// One triangle as the lit shader would draw it: its corners in the world,
// its corners' normals (normalised, as the fragment shader uses them), the
// colours it ends up with, and how it is drawn.
struct DrawnTriangle
{
    glm::vec3 corners[3];
    glm::vec3 normals[3];
    Color base;
    glm::vec3 emission;
    bool castShadows = true;
    bool transparent = false;
};

// Every triangle of a frame's mesh draws, the way the GL renderer's lit
// shader places and colours them.
std::vector<DrawnTriangle> Triangles(const RenderFrame& frame)
{
    std::vector<DrawnTriangle> out;
    for (const MeshDraw& draw : frame.meshes)
    {
        const Mesh& mesh = *draw.mesh;
        const glm::mat3 m(draw.model);
        // The squared length of each column, which is the squared scale along each local axis.
        const glm::vec3 scale2{glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])};
        const auto& t = mesh.Triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        {
            DrawnTriangle d;
            for (int c = 0; c < 3; ++c)
            {
                const std::uint32_t v = t[i + static_cast<std::size_t>(c)];
                d.corners[c] = glm::vec3(draw.model * glm::vec4(mesh.Vertices()[v], 1.0f));
                // A vertex without a normal counts as facing up.
                const glm::vec3 n =
                    v < mesh.Normals().size() ? mesh.Normals()[v] : glm::vec3(0, 1, 0);
                // Dividing by the squared scale before multiplying by the matrix leaves a division
                // by the scale, as normals need. With a scale of (2, 1, 1), the normal (1, 1, 0)
                // becomes (0.25, 1, 0) and then (0.5, 1, 0). The lower limit avoids a division by
                // zero when an axis is scaled to nothing.
                d.normals[c] = glm::normalize(m * (n / glm::max(scale2, glm::vec3(1e-12f))));
            }
            // Draw and vertex colours multiply, and a mesh without vertex colours counts as white,
            // so a part coloured by its material compares equal to a merged one coloured by its
            // vertices. The first corner's colour stands for the whole triangle.
            d.base = draw.baseColor *
                     (mesh.HasVertexColors() ? mesh.VertexColors()[t[i]] : Colors::WHITE);
            d.emission = glm::vec3(draw.emissionColor) +
                         (mesh.HasVertexColors() ? glm::vec3(mesh.VertexEmissions()[t[i]])
                                                 : glm::vec3(0.0f));
            // A mesh's casting triangles come first: with castingTriangles at 2, triangles 0 and 1
            // cast a shadow and the later ones do not. That lets one merged mesh hold parts of
            // both kinds.
            d.castShadows = draw.castShadows && i / 3 < draw.castingTriangles;
            d.transparent = draw.transparent;
            out.push_back(d);
        }
    }
    return out;
}

bool SameTriangle(const DrawnTriangle& a, const DrawnTriangle& b)
{
    for (int c = 0; c < 3; ++c)
    {
        // Corners are compared in order, so the same triangle listed from another corner does not
        // match. The tolerances absorb the rounding that comes from transforming the points by a
        // different route.
        if (glm::length(a.corners[c] - b.corners[c]) > 1e-4f ||
            glm::length(a.normals[c] - b.normals[c]) > 1e-5f)
        {
            return false;
        }
    }
    // The colours must be equal to the bit, with no tolerance.
    return a.base == b.base && a.emission == b.emission && a.castShadows == b.castShadows &&
           a.transparent == b.transparent;
}

// Each merged triangle is one of the parts' triangles, each used once.
void ExpectSameTriangles(const std::vector<DrawnTriangle>& merged, std::vector<DrawnTriangle> alone)
{
    // Equal counts together with the erasing below make the match one to one. A failing ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(merged.size(), alone.size());
    for (std::size_t i = 0; i < merged.size(); ++i)
    {
        const auto match =
            std::find_if(alone.begin(), alone.end(),
                         [&](const DrawnTriangle& t) { return SameTriangle(merged[i], t); });
        ASSERT_NE(match, alone.end()) << "merged triangle " << i << " is none of the parts'";
        // The list is a copy, so it can be used up. If two parts had the same triangle, the merged
        // mesh would need it twice as well.
        alone.erase(match);
    }
}

// Something that may change what it carries: a part under it is not merged.
class Turner : public Component
{
};

class StaticGeometryTest : public testing::EngineFixture
{
protected:
    // Filled with designated initialisers, which have to follow the order of these fields;
    // reordering them breaks the calls.
    struct PartDesc
    {
        const char* name = "Part";
        Transform* parent = nullptr;
        PrimitiveShape shape = PrimitiveShape::Box;
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        glm::vec3 scale{1.0f};
        Color color = Colors::WHITE;
        Color emission = Colors::BLACK;
        bool transparent = false;
    };

    // Makes a material for the part alone, so parts of equal colour still have separate materials,
    // while their meshes are the shared built-in ones.
    MeshRenderer& Part(const PartDesc& d)
    {
        SceneObject& o = SceneObject::Create({.name = d.name,
                                              .parent = d.parent,
                                              .localPosition = d.position,
                                              .localRotation = FromEuler(d.euler),
                                              .localScale = d.scale});
        o.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(d.shape));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>(MaterialDesc{.name = d.name,
                                                                    .baseColor = d.color,
                                                                    .emissionColor = d.emission,
                                                                    .transparent = d.transparent}));
        return r;
    }

    // A street's worth of parts in a few colours, turned and scaled every
    // way, some nested under scaled and turned parents, one tinted by a
    // property block and some casting no shadow.
    SceneObject& Street(glm::vec3 at, glm::vec3 euler)
    {
        SceneObject& street = SceneObject::Create(
            {.name = "Street", .localPosition = at, .localRotation = FromEuler(euler)});
        Transform* root = &street.GetTransform();
        const Color colors[] = {
            {0.8f, 0.2f, 0.1f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.5f, 0.5f, 0.45f, 1}};
        const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Icosphere,
                                         PrimitiveShape::Cylinder, PrimitiveShape::Plane};
        // Shapes repeat after 4 houses, colours after 3 and glowing houses after 7, so the
        // combinations keep changing. With a window for each of the 24 houses and the tinted box,
        // the street has 49 parts.
        for (int i = 0; i < 24; ++i)
        {
            const float f = static_cast<float>(i);
            MeshRenderer& house =
                Part({.name = "House",
                      .parent = root,
                      .shape = shapes[i % 4],
                      .position = {(i % 2 == 0 ? -9.0f : 9.0f), 1.5f, f * 7.0f},
                      .euler = {0, f * 37.0f, i % 3 == 0 ? 10.0f : 0.0f},
                      .scale = {2.0f + 0.1f * f, 3.0f, 1.0f + 0.3f * static_cast<float>(i % 5)},
                      .color = colors[i % 3],
                      .emission = i % 7 == 0 ? Color{0.4f, 0.3f, 0.1f, 1} : Colors::BLACK});
            // The index that picks the plane shape also turns the shadow off, so the planes do not
            // cast while the other houses do.
            house.castShadows = i % 4 != 3;
            // The window is turned by 15 degrees under a parent that is mostly scaled unevenly.
            // That shears its world matrix, which a separate position, rotation and scale could
            // not express.
            Part({.name = "Window",
                  .parent = &house.GetTransform(),
                  .position = {0.0f, 0.2f, 0.51f},
                  .euler = {0, 0, 15},
                  .scale = {0.3f, 0.2f, 0.05f},
                  .color = colors[(i + 1) % 3]});
        }
        // The block overrides the colour while the material stays white, so merging has to take
        // the colour that is really drawn.
        MaterialPropertyBlock block;
        block.SetColor(Material::BASE_COLOR, {0.1f, 0.9f, 0.1f, 1});
        Part({.name = "Tinted", .parent = root, .position = {0, 0, 3}}).SetPropertyBlock(block);
        return street;
    }

    // The triangles are copies, so they stay valid when a later frame replaces the last one.
    std::vector<DrawnTriangle> DrawnNow()
    {
        Frames(1);
        return Triangles(backend.LastFrame());
    }

    // An unmerged part shows up under its built-in mesh's name, such as "Box", and not under the
    // name of its object.
    std::vector<std::string> Names(const RenderFrame& frame) const
    {
        std::vector<std::string> names;
        for (const MeshDraw& d : frame.meshes)
        {
            names.push_back(d.mesh->Name());
        }
        return names;
    }

    NullRenderBackend backend;
    SceneRenderer renderer{*Engine::Current(), backend};
};

TEST_F(StaticGeometryTest, AMergedStreetDrawsTheSameTrianglesInTheSameColoursAsItsParts)
{
    const struct
    {
        const char* name;
        glm::vec3 at;
        glm::vec3 euler;
    } cases[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}},
        {"moved and turned", {12, -1, 40}, {0, 30, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject& street = Street(c.at, c.euler);
        // Taken before the component is added, since the next frame with it draws the parts
        // merged.
        const std::vector<DrawnTriangle> alone = DrawnNow();
        const std::size_t draws = backend.LastFrame().meshes.size();
        auto& geometry = street.AddComponent<StaticGeometry>();
        // The houses stand along 23 * 7 = 161 units, so a cell of 400 holds the street.
        geometry.cellSize = 400.0f;
        const std::vector<DrawnTriangle> merged = DrawnNow();
        ExpectSameTriangles(merged, alone);
        // Unmerged, each part was one draw, so this says that no part was left out.
        EXPECT_EQ(geometry.MergedRenderers(), draws);
        EXPECT_EQ(backend.LastFrame().meshes.size(), 1u) << "the street fits one cell";
        EXPECT_TRUE(geometry.Changes().empty());
        Destroy(street);
        // Lets the street go, so that the next case counts its own draws alone.
        Frames(1);
    }
}

TEST_F(StaticGeometryTest, PartsThatMayChangeOrMustBeSeenDrawThemselves)
{
    SceneObject& street = SceneObject::Create("Street");
    Transform* root = &street.GetTransform();
    Part({.name = "Wall", .parent = root});
    MeshRenderer& coin = Part({.name = "Coin", .parent = root});
    // The component sits on the coin, yet the face below it is kept out of the merge as well.
    coin.GetObject().AddComponent<Turner>();
    Part({.name = "Coin Face", .parent = &coin.GetTransform()});
    Part({.name = "Glass", .parent = root, .transparent = true});
    Part({.name = "Thief", .parent = root}).keepVisible = true;
    // Inactive when the merge happens, so it is not part of it; the end of the test brings it out.
    Part({.name = "Stored", .parent = root}).GetObject().SetActive(false);
    Part({.name = "Switched Off", .parent = root}).SetEnabled(false);
    MeshRenderer& yard = Part({.name = "Yard", .parent = root});
    // A nested StaticGeometry takes over its own branch: the yard and its shed go into the yard's
    // mesh and do not count for the street.
    yard.GetObject().AddComponent<StaticGeometry>();
    Part({.name = "Yard Shed", .parent = &yard.GetTransform()});
    Part({.name = "Wall 2", .parent = root, .position = {2, 0, 0}});
    auto& geometry = street.AddComponent<StaticGeometry>();
    Frames(1);

    EXPECT_EQ(geometry.MergedRenderers(), 2u) << "the two walls";
    // Six draws: one merged mesh for the street, one for the yard and four boxes. The stored and
    // the switched off part are absent.
    EXPECT_THAT(Names(backend.LastFrame()),
                ::testing::UnorderedElementsAre("Street (merged 1)", "Yard (merged 1)", "Box",
                                                "Box", "Box", "Box"))
        << "the coin and its face, the glass and the thief draw themselves";
    EXPECT_FALSE(coin.Merged());

    // What was stored away and comes out later draws itself.
    root->FindChild("Stored")->GetObject().SetActive(true);
    Frames(1);
    // The six from before and the stored part. Since it had not been merged, its return is no
    // change to report.
    EXPECT_EQ(backend.LastFrame().meshes.size(), 7u);
    EXPECT_TRUE(geometry.Changes().empty());
}

TEST_F(StaticGeometryTest, ALongStreetIsCutIntoCellsAndNoMergedMeshOutgrowsItsIndices)
{
    SceneObject& street = SceneObject::Create("Street");
    // The centres run from -45 to 945, ten to each stretch of 100: -45 to 45, then 55 to 145, and
    // so on.
    for (int i = 0; i < 100; ++i)
    {
        Part({.name = "Kerb",
              .parent = &street.GetTransform(),
              .position = {0, 0, static_cast<float>(i) * 10.0f - 45.0f}});
    }
    auto& geometry = street.AddComponent<StaticGeometry>();
    geometry.cellSize = 100.0f;
    Frames(1);
    ASSERT_EQ(geometry.Batches().size(), 10u) << "1000 units in cells of 100";
    for (const StaticGeometry::Batch& batch : geometry.Batches())
    {
        const MeshBounds b = batch.mesh->GetBounds();
        // A part goes whole into one cell, so a mesh may stick out by half a box at either end.
        // Here the centres span 90 and the mesh 91.
        EXPECT_LE(b.Size().z, 100.0f + 1.0f) << batch.mesh->Name();
        // Ten whole boxes in each mesh: no vertex is lost, doubled or shared between parts.
        EXPECT_EQ(batch.mesh->Vertices().size(),
                  10 * BuiltinMesh(PrimitiveShape::Box)->Vertices().size());
    }

    SceneObject& crowded = SceneObject::Create("Crowded");
    const std::size_t perPart = BuiltinMesh(PrimitiveShape::Sphere)->Vertices().size();
    // Enough balls to fill two meshes and leave three over. If a mesh had room for 100, there
    // would be 203 balls in meshes of 100, 100 and 3. They share one position, so the vertex
    // limit, not the cell size, splits them.
    const std::size_t parts = StaticGeometry::MAX_VERTICES_PER_MESH / perPart * 2 + 3;
    for (std::size_t i = 0; i < parts; ++i)
    {
        Part({.name = "Ball", .parent = &crowded.GetTransform(), .shape = PrimitiveShape::Sphere});
    }
    auto& crowd = crowded.AddComponent<StaticGeometry>();
    Frames(1);
    EXPECT_EQ(crowd.MergedRenderers(), parts);
    ASSERT_EQ(crowd.Batches().size(), 3u);
    for (const StaticGeometry::Batch& batch : crowd.Batches())
    {
        EXPECT_LE(batch.mesh->Vertices().size(), StaticGeometry::MAX_VERTICES_PER_MESH);
    }
}

TEST_F(StaticGeometryTest, ChangesNamesEveryMergedPartThatNoLongerLooksAsMerged)
{
    // The changes are lambdas without captures, which convert to the plain function pointer in
    // this table.
    const struct
    {
        const char* what;
        void (*change)(MeshRenderer& part);
    } cases[] = {
        {"moved",
         [](MeshRenderer& p) {
             p.GetTransform().SetLocalPosition({0, 0.5f, 0});
         }},
        {"turned",
         [](MeshRenderer& p) {
             p.GetTransform().SetEulerAngles({0, 5, 0});
         }},
        {"scaled",
         [](MeshRenderer& p) {
             p.GetTransform().SetLocalScale({1, 2, 1});
         }},
        {"recoloured",
         [](MeshRenderer& p) {
             p.OwnMaterial()->SetColor(Material::BASE_COLOR, {0, 0, 1, 1});
         }},
        {"tinted",
         [](MeshRenderer& p)
         {
             MaterialPropertyBlock block;
             block.SetColor(Material::EMISSION_COLOR, {1, 1, 0, 1});
             p.SetPropertyBlock(block);
         }},
        {"hidden", [](MeshRenderer& p) { p.GetObject().SetActive(false); }},
        {"disabled", [](MeshRenderer& p) { p.SetEnabled(false); }},
        {"shadowless", [](MeshRenderer& p) { p.castShadows = false; }},
        {"given another mesh", [](MeshRenderer& p)
         { p.GetComponent<MeshFilter>()->SetMesh(BuiltinMesh(PrimitiveShape::Sphere)); }},
        {"destroyed", [](MeshRenderer& p) { Destroy(p.GetObject()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneObject& street = SceneObject::Create("Street");
        // Stays as it is, so that exactly one change can be expected below.
        Part({.name = "Steady", .parent = &street.GetTransform(), .position = {3, 0, 0}});
        MeshRenderer& part = Part({.name = "Changing", .parent = &street.GetTransform()});
        auto& geometry = street.AddComponent<StaticGeometry>();
        Frames(1);
        ASSERT_TRUE(geometry.Changes().empty());
        // Parts are compared relative to the street, so moving the street after the merge changes
        // nothing.
        street.GetTransform().SetPosition({4, 0, 9});
        EXPECT_TRUE(geometry.Changes().empty()) << "the street moves as a whole";

        c.change(part);
        Frames(1);
        const std::vector<std::string> changes = geometry.Changes();
        // Stops the test here, because the next line reads the first entry.
        ASSERT_EQ(changes.size(), 1u);
        // Either wording passes: one gives the part's path, the other just calls it a merged part.
        // The check does not tie a wording to a case.
        EXPECT_THAT(changes[0], ::testing::AnyOf(HasSubstr("\"Street/Changing\""),
                                                 HasSubstr("merged part of")));
        Destroy(street);
        Frames(1);
    }
}

TEST_F(StaticGeometryTest, TheMergedMeshesGoWithTheirObjectAndTheirComponent)
{
    SceneObject& street = SceneObject::Create("Street");
    Part({.name = "Wall", .parent = &street.GetTransform()});
    Part({.name = "Wall", .parent = &street.GetTransform(), .position = {2, 0, 0}});
    auto& geometry = street.AddComponent<StaticGeometry>();
    Frames(1);
    ASSERT_EQ(backend.LastFrame().meshes.size(), 1u);

    street.GetTransform().SetPosition({0, 0, 50});
    Frames(1);
    ASSERT_EQ(backend.LastFrame().meshes.size(), 1u);
    // The merged mesh follows the street through its model matrix, so moving the street needs no
    // new merge.
    EXPECT_EQ(backend.LastFrame().meshes[0].model, street.GetTransform().LocalToWorldMatrix());

    geometry.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(Names(backend.LastFrame()), ::testing::ElementsAre("Box", "Box"))
        << "switched off, the parts draw themselves";
    geometry.SetEnabled(true);
    Frames(1);
    // Merged once more under the same name; the number does not go up when the component is
    // switched back on.
    EXPECT_THAT(Names(backend.LastFrame()), ::testing::ElementsAre("Street (merged 1)"));

    street.SetActive(false);
    Frames(1);
    // Neither the merged mesh nor the parts are drawn while the street is inactive.
    EXPECT_TRUE(backend.LastFrame().meshes.empty());
}

// Has its own fixture because StaticGeometryTest brings a backend that keeps frames, and with it
// the engine would count its frames as drawn.
class HeadlessStaticGeometryTest : public testing::EngineFixture
{
protected:
    NullRenderBackend headless{NullRenderBackend::Frames::NotBuilt};
    SceneRenderer renderer{*Engine::Current(), headless};
};

TEST_F(HeadlessStaticGeometryTest, NothingIsMergedWhileNothingDrawsTheFrames)
{
    // The precondition of the test: with frames being drawn, the parts would already be merged
    // after the Frames call.
    ASSERT_FALSE(engine.FramesDrawn());
    SceneObject& street = SceneObject::Create("Street");
    SceneObject& wall = SceneObject::Create({.name = "Wall", .parent = &street.GetTransform()});
    wall.AddComponent<MeshFilter>().SetMesh(BuiltinMesh(PrimitiveShape::Box));
    wall.AddComponent<MeshRenderer>();
    auto& geometry = street.AddComponent<StaticGeometry>();
    Frames(2);
    // Has to come before the call to Batches, which does the merging itself. Asking for the count
    // leaves the parts unmerged, so it reads 0 here and 1 two lines on.
    EXPECT_EQ(geometry.MergedRenderers(), 0u);
    EXPECT_EQ(geometry.Batches().size(), 1u) << "merged when a frame asks";
    EXPECT_EQ(geometry.MergedRenderers(), 1u);
}

}  // namespace
}  // namespace ks

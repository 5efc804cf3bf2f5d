/*
 * Runs one set of checks over a table of built-in shapes: the bounds, the winding of the faces
 * against their normals, and the sharing and naming of the meshes. Two further tests cover the
 * exact make-up of the icosphere and the lookup of shapes by name.
 */
#include "platform/rendering/primitives.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace ks
{
namespace
{

struct ShapeCase
{
    PrimitiveShape shape;
    glm::vec3 min;
    glm::vec3 max;
};

class PrimitivesTest : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(PrimitivesTest, FitsTheDocumentedSize)
{
    const auto mesh = BuiltinMesh(GetParam().shape);
    ASSERT_GT(mesh->TriangleCount(), 0u);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(mesh->GetBounds().min[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(mesh->GetBounds().max[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(PrimitivesTest, FacesAreFrontFacingAlongTheirUnitNormals)
{
    const auto mesh = BuiltinMesh(GetParam().shape);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    ASSERT_EQ(n.size(), v.size());
    for (const glm::vec3& normal : n)
    {
        ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
    for (std::size_t i = 0; i < t.size(); i += 3)
    {
        // Clockwise seen from the front in a left-handed world: the cross
        // product of the edges points along the normals.
        const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Corner normals differ on a rounded surface, so their sum stands for the triangle. Its
        // length does not matter, as the sign of the dot product decides.
        const glm::vec3 normals = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        // Being strict, this also rejects a triangle without area, whose cross product is zero.
        ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
}

TEST_P(PrimitivesTest, BuiltinMeshIsSharedAndNamed)
{
    // Compares the pointers, so a second mesh with equal contents would fail.
    EXPECT_EQ(BuiltinMesh(GetParam().shape), BuiltinMesh(GetParam().shape));
    EXPECT_EQ(BuiltinMesh(GetParam().shape)->Name(), PrimitiveShapeName(GetParam().shape));
    EXPECT_EQ(PrimitiveShapeFromName(PrimitiveShapeName(GetParam().shape)), GetParam().shape);
}

// The boxes differ in where the origin lies: the cylinder and capsule reach from -1 to 1 in
// height, the cone stands on its base from 0 to 1, and the flat shapes have no height at all. The
// last argument names each test after its shape; GoogleTest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::Values(
        ShapeCase{PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        ShapeCase{PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        ShapeCase{PrimitiveShape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        ShapeCase{PrimitiveShape::Disc, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        ShapeCase{PrimitiveShape::Ring, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        ShapeCase{PrimitiveShape::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        ShapeCase{PrimitiveShape::Torus, {-0.625f, -0.125f, -0.625f}, {0.625f, 0.125f, 0.625f}},
        ShapeCase{PrimitiveShape::Icosphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& param) { return std::string(PrimitiveShapeName(param.param.shape)); });

TEST(IcosphereTest, IsEightyFacesOnTheBallWithNoSeam)
{
    const auto mesh = BuiltinMesh(PrimitiveShape::Icosphere);
    // An icosahedron has 20 faces, and cutting each into four gives 80.
    EXPECT_EQ(mesh->TriangleCount(), 80u);
    // Each edge's midpoint is made once: 12 corners and 30 midpoints.
    EXPECT_EQ(mesh->Vertices().size(), 42u);
    for (const glm::vec3& v : mesh->Vertices())
    {
        // The midpoint of a straight edge lies inside the ball, so this fails unless the midpoints
        // are pushed out to the radius of 0.5.
        EXPECT_NEAR(glm::length(v), 0.5f, 1e-5f);
    }
}

TEST(PrimitiveNamesTest, CubeIsABoxAndUnknownNamesAreNone)
{
    // A second name for the box, whose own name is checked by the round trip above.
    EXPECT_EQ(PrimitiveShapeFromName("Cube"), PrimitiveShape::Box);
    EXPECT_EQ(PrimitiveShapeFromName("Teapot"), std::nullopt);
}

}  // namespace
}  // namespace ks

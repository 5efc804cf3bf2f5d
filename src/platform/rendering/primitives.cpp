/*
 * Generates the built-in shapes as meshes and hands out one cached mesh per shape. MakePrimitive
 * clamps the detail settings, lets one generator fill a Builder with vertices, normals and
 * triangles, and has Finish turn the result into a Mesh. The round shapes share Lathe and Cap,
 * while the box, plane, ring, torus and icosphere lay out their own vertices. The NAMES table ties
 * shapes to text in both directions and also sizes the cache in BuiltinMesh.
 */
#include "platform/rendering/primitives.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <utility>

namespace ks
{

namespace
{

// Collects vertices with their intended normals; triangles may be given in
// either winding and are turned to face along those normals at the end, which
// keeps every generator below free of winding bookkeeping.
class Builder
{
public:
    // Returns the new vertex's index, which the generators use to build triangles. The normal must
    // not be zero, since normalising it would give NaN.
    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal)
    {
        positions.push_back(position);
        normals.push_back(glm::normalize(normal));
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    std::uint32_t Count() const { return static_cast<std::uint32_t>(positions.size()); }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the area, so this compares the square of that with
        // the limit and needs no root.
        if (glm::dot(face, face) < 1e-14f)
        {
            return;  // the poles of a sphere make zero-area slivers; drop them
        }
        // Only the sign of the dot product counts, so the sum of the three normals need not be
        // normalised.
        const glm::vec3 wanted = normals[a] + normals[b] + normals[c];
        if (glm::dot(face, wanted) < 0.0f)
        {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }

    // The corners must follow one another round the edge, in either direction; the cut runs from a
    // to c. When two neighbouring corners coincide, one half has no area and Triangle drops it.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Vertices go in first because the mesh checks normals and triangles against their count. The
    // lists are moved out, so a builder is finished only once.
    std::shared_ptr<Mesh> Finish(std::string name)
    {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }

private:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
};

constexpr float TAU = glm::two_pi<float>();

// A quarter turn with radius 0.5 and y 0 gives (0.5, 0, 0), the +x side.
glm::vec3 AroundY(float angle, float radius, float y)
{
    // Yaw convention: angle 0 is +z, growing toward +x.
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

// With i equal to count this is a full turn, which the sweeps use to close a shape on a repeated
// column.
float Turn(int i, int count)
{
    return TAU * static_cast<float>(i) / static_cast<float>(count);
}

// A cube of side 1 around the origin. Each face has four vertices of its own, 24 in all, so
// normals are not shared across an edge and the edges stay sharp.
void Box(Builder& b)
{
    const std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
    {
        // The two other axes span the face: for axis 0 (x) u is y and v is z.
        const glm::vec3 u = axes[static_cast<std::size_t>((axis + 1) % 3)];
        const glm::vec3 v = axes[static_cast<std::size_t>((axis + 2) % 3)];
        for (float side : {-1.0f, 1.0f})
        {
            const glm::vec3 n = axes[static_cast<std::size_t>(axis)] * side;
            const glm::vec3 c = n * 0.5f;
            b.Quad(b.Vertex(c - 0.5f * u - 0.5f * v, n), b.Vertex(c + 0.5f * u - 0.5f * v, n),
                   b.Vertex(c + 0.5f * u + 0.5f * v, n), b.Vertex(c - 0.5f * u + 0.5f * v, n));
        }
    }
}

// A lathe: a profile of (radius, y, normal radius, normal y) points swept
// around y. Sphere, capsule, cylinder sides and the cone all come from it.
struct ProfilePoint
{
    float radius;
    float y;
    glm::vec2 normal;
};

// Each profile point becomes a row of segments + 1 vertices. The last column stands where the
// first does, so the quads below need no wrap-around index. Three points and 4 segments give 3
// rows of 5, 15 vertices.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments)
{
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    const std::uint32_t first = b.Count();
    for (const ProfilePoint& p : profile)
    {
        for (int s = 0; s <= segments; ++s)
        {
            const float a = Turn(s, segments);
            const glm::vec3 n = AroundY(a, p.normal.x, p.normal.y);
            // A profile normal of zero length is replaced by up before Vertex normalises it.
            b.Vertex(AroundY(a, p.radius, p.y), glm::length(n) > 0 ? n : glm::vec3(0, 1, 0));
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        {
            // With 4 segments a row holds 5 vertices, so r = 1 and s = 2 give a = first + 7 and c
            // = first + 12, the vertex one row on in the same column.
            const std::uint32_t a = first + r * columns + s;
            const std::uint32_t c = a + columns;
            b.Quad(a, a + 1, c + 1, c);
        }
    }
}

// A flat fan of triangles round a centre vertex; up is 1 or -1 and sets the side it faces. The rim
// has vertices of its own, so a cylinder's side and lid keep separate normals where they meet.
void Cap(Builder& b, float y, float radius, float up, int segments)
{
    const glm::vec3 n{0.0f, up, 0.0f};
    const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, n);
    const std::uint32_t start = b.Vertex(AroundY(0.0f, radius, y), n);
    for (int s = 1; s <= segments; ++s)
    {
        b.Vertex(AroundY(Turn(s, segments), radius, y), n);
        // Rim vertices are added one after another, so rim point s lies at start + s; adding other
        // vertices in this loop would break that.
        b.Triangle(centre, start + static_cast<std::uint32_t>(s) - 1,
                   start + static_cast<std::uint32_t>(s));
    }
}

std::vector<ProfilePoint> Hemisphere(float radius, float centreY, float dir, int rings)
{
    // From the equator to the pole on the dir side (dir = 1 up, -1 down).
    std::vector<ProfilePoint> points;
    for (int r = 0; r <= rings; ++r)
    {
        // With 2 rings t takes 0, 45 and 90 degrees, giving rings + 1 points from the full radius
        // down to the pole.
        const float t = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const glm::vec2 n{std::cos(t), dir * std::sin(t)};
        points.push_back({radius * n.x, centreY + radius * n.y, n});
    }
    return points;
}

void Sphere(Builder& b, const PrimitiveDesc& d)
{
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= d.rings; ++r)
    {
        // Runs from the bottom pole to the top one. With 4 rings, r = 1 gives 45 degrees: radius
        // about 0.354 at y about -0.354.
        const float t = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(d.rings);
        const glm::vec2 n{std::sin(t), -std::cos(t)};
        profile.push_back({0.5f * n.x, 0.5f * n.y, n});
    }
    Lathe(b, profile, d.segments);
}

void Capsule(Builder& b, const PrimitiveDesc& d)
{
    const int half = std::max(1, d.rings / 2);
    std::vector<ProfilePoint> bottom = Hemisphere(0.5f, -0.5f, -1.0f, half);
    // The lower half is made from equator to pole, so it is reversed to let the whole profile run
    // upward from y = -1 to y = 1. The two equator rows, at -0.5 and 0.5, are then neighbours, and
    // the quads between them form the straight side.
    std::vector<ProfilePoint> profile(bottom.rbegin(), bottom.rend());
    for (const ProfilePoint& p : Hemisphere(0.5f, 0.5f, 1.0f, half))
    {
        profile.push_back(p);
    }
    Lathe(b, profile, d.segments);
}

void Cylinder(Builder& b, const PrimitiveDesc& d)
{
    // Two rows are enough for a straight side; the shape is 2 high with radius 0.5.
    Lathe(b, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, d.segments);
    Cap(b, 1.0f, 0.5f, 1.0f, d.segments);
    Cap(b, -1.0f, 0.5f, -1.0f, d.segments);
}

void Cone(Builder& b, const PrimitiveDesc& d)
{
    // The side normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The side runs along (-0.5, 1) in radius and y, which is perpendicular to (1, 0.5). The tip
    // is a full row of vertices in one place, each with its column's normal, and the empty half of
    // each quad is dropped.
    Lathe(b, {{0.5f, 0.0f, n}, {0.0f, 1.0f, n}}, d.segments);
    Cap(b, 0.0f, 0.5f, -1.0f, d.segments);
}

// A flat square from -5 to 5 in x and z: 11 by 11 vertices one unit apart, 200 triangles.
void Plane(Builder& b)
{
    const glm::vec3 up{0, 1, 0};
    const int cells = 10;  // a grid, so that per-vertex fog or light never looks stretched
    const auto columns = static_cast<std::uint32_t>(cells + 1);
    const std::uint32_t first = b.Count();
    for (int i = 0; i <= cells; ++i)
    {
        for (int j = 0; j <= cells; ++j)
        {
            b.Vertex({-5.0f + static_cast<float>(j), 0.0f, -5.0f + static_cast<float>(i)}, up);
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i)
    {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j)
        {
            const std::uint32_t a = first + i * columns + j;
            b.Quad(a, a + 1, a + columns + 1, a + columns);
        }
    }
}

void Ring(Builder& b, const PrimitiveDesc& d)
{
    const glm::vec3 up{0, 1, 0};
    // A thickness of 0.5 or more brings the inner edge to the centre, and the ring becomes a full
    // disc.
    const float inner = std::max(0.0f, 0.5f - d.ringThickness);
    std::uint32_t previousOuter = b.Vertex(AroundY(0.0f, 0.5f, 0.0f), up);
    std::uint32_t previousInner = b.Vertex(AroundY(0.0f, inner, 0.0f), up);
    for (int s = 1; s <= d.segments; ++s)
    {
        const float a = Turn(s, d.segments);
        const std::uint32_t outer = b.Vertex(AroundY(a, 0.5f, 0.0f), up);
        const std::uint32_t in = b.Vertex(AroundY(a, inner, 0.0f), up);
        b.Quad(previousOuter, outer, in, previousInner);
        previousOuter = outer;
        previousInner = in;
    }
}

// Segments go round the y axis and rings go round the tube. The tube's centre line has radius 0.5,
// so the shape reaches out to 0.5 plus the tube radius.
void Torus(Builder& b, const PrimitiveDesc& d)
{
    const auto columns = static_cast<std::uint32_t>(d.rings + 1);
    const float tube = d.torusTubeRadius;
    const std::uint32_t first = b.Count();
    for (int s = 0; s <= d.segments; ++s)
    {
        const float a = Turn(s, d.segments);
        const glm::vec3 centre = AroundY(a, 0.5f, 0.0f);
        const glm::vec3 out = AroundY(a, 1.0f, 0.0f);
        for (int r = 0; r <= d.rings; ++r)
        {
            const float t = Turn(r, d.rings);
            // The normal turns in the plane of the outward direction and y: t = 0 points away from
            // the axis, a quarter turn points up.
            const glm::vec3 n = out * std::cos(t) + glm::vec3(0, std::sin(t), 0);
            b.Vertex(centre + n * tube, n);
        }
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(d.segments); ++s)
    {
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(d.rings); ++r)
        {
            const std::uint32_t a = first + s * columns + r;
            b.Quad(a, a + 1, a + columns + 1, a + columns);
        }
    }
}

// A geodesic ball: the twenty faces of an icosahedron, each cut in four and
// pushed out to the sphere, 80 triangles with smooth normals. Cheaper than
// the lathe sphere by a factor of seven, for the many round things of a
// street (tree crowns, hedge tops, fruit) that need no more.
void Icosphere(Builder& b)
{
    // The golden ratio; with it the twelve corners below are equally far from the centre and form
    // a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> corners{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                   {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                   {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const std::array<std::array<std::uint32_t, 3>, 20> faces{{
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
    }};
    const std::uint32_t first = b.Count();
    for (const glm::vec3& c : corners)
    {
        const glm::vec3 n = glm::normalize(c);
        b.Vertex(n * 0.5f, n);
    }
    // One midpoint per edge, shared by the two faces on either side.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> midpoints;
    // Returns the vertex index of an edge's midpoint, making it on first request. The 30 edges add
    // 30 vertices to the 12 corners, few enough for a plain search.
    auto midpoint = [&](std::uint32_t i, std::uint32_t j)
    {
        // The smaller index goes in the upper half, so edge 5-11 and edge 11-5 give the same key.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(std::min(i, j)) << 32) | std::max(i, j);
        for (const auto& [k, index] : midpoints)
        {
            if (k == key)
            {
                return index;
            }
        }
        // The corners are equally long, so their sum points at the middle of the edge, and
        // normalising pushes it out to the sphere.
        const glm::vec3 n = glm::normalize(corners[i] + corners[j]);
        const std::uint32_t index = b.Vertex(n * 0.5f, n);
        midpoints.emplace_back(key, index);
        return index;
    };
    for (const auto& f : faces)
    {
        const std::uint32_t ab = midpoint(f[0], f[1]);
        const std::uint32_t bc = midpoint(f[1], f[2]);
        const std::uint32_t ca = midpoint(f[2], f[0]);
        // Corner numbers count from the first corner and need the offset; the midpoints are
        // already builder indices. Three triangles keep a corner each and the fourth fills the
        // middle.
        b.Triangle(first + f[0], ab, ca);
        b.Triangle(first + f[1], bc, ab);
        b.Triangle(first + f[2], ca, bc);
        b.Triangle(ab, bc, ca);
    }
}

// Entries must stand in the order of the enum's values, because PrimitiveShapeName uses the value
// as an index. A new shape needs its row here, and the array size raised to match.
constexpr std::array<std::pair<PrimitiveShape, std::string_view>, 10> NAMES{{
    {PrimitiveShape::Box, "Box"},
    {PrimitiveShape::Sphere, "Sphere"},
    {PrimitiveShape::Cylinder, "Cylinder"},
    {PrimitiveShape::Capsule, "Capsule"},
    {PrimitiveShape::Plane, "Plane"},
    {PrimitiveShape::Disc, "Disc"},
    {PrimitiveShape::Ring, "Ring"},
    {PrimitiveShape::Cone, "Cone"},
    {PrimitiveShape::Torus, "Torus"},
    {PrimitiveShape::Icosphere, "Icosphere"},
}};

}  // namespace

std::shared_ptr<Mesh> MakePrimitive(PrimitiveShape shape, const PrimitiveDesc& desc)
{
    PrimitiveDesc d = desc;
    // Fewer than 3 segments enclose no area, and a sphere of one ring would have nothing between
    // its poles. The clamping is done on a copy.
    d.segments = std::max(3, d.segments);
    d.rings = std::max(2, d.rings);
    Builder b;
    switch (shape)
    {
        case PrimitiveShape::Box:
            Box(b);
            break;
        case PrimitiveShape::Sphere:
            Sphere(b, d);
            break;
        case PrimitiveShape::Cylinder:
            Cylinder(b, d);
            break;
        case PrimitiveShape::Capsule:
            Capsule(b, d);
            break;
        case PrimitiveShape::Plane:
            Plane(b);
            break;
        case PrimitiveShape::Disc:
            Cap(b, 0.0f, 0.5f, 1.0f, d.segments);
            break;
        case PrimitiveShape::Ring:
            Ring(b, d);
            break;
        case PrimitiveShape::Cone:
            Cone(b, d);
            break;
        case PrimitiveShape::Torus:
            Torus(b, d);
            break;
        case PrimitiveShape::Icosphere:
            Icosphere(b);
            break;
    }
    return b.Finish(std::string(PrimitiveShapeName(shape)));
}

// Made with the default description on first request and kept for the rest of the run. Callers
// share the same mesh, so it is handed out as const.
std::shared_ptr<const Mesh> BuiltinMesh(PrimitiveShape shape)
{
    static std::array<std::shared_ptr<const Mesh>, NAMES.size()> made;
    auto& slot = made[static_cast<std::size_t>(shape)];
    if (!slot)
    {
        slot = MakePrimitive(shape);
    }
    return slot;
}

std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name)
{
    // An accepted second name for the box; turning the shape back into text gives "Box". Names are
    // matched exactly, including case.
    if (name == "Cube")
    {
        return PrimitiveShape::Box;
    }
    for (const auto& [shape, shapeName] : NAMES)
    {
        if (shapeName == name)
        {
            return shape;
        }
    }
    return std::nullopt;
}

std::string_view PrimitiveShapeName(PrimitiveShape shape)
{
    // The value must be one of the listed shapes, as the index is not checked.
    return NAMES[static_cast<std::size_t>(shape)].second;
}

}  // namespace ks

#include "platform/rendering/mesh.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <glm/geometric.hpp>

#include "platform/debug_log.h"

namespace ks
{

namespace
{
// The atomic counter gives meshes constructed on different threads distinct numbers; the first is
// 1.
std::uint64_t NextMeshId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

Mesh::Mesh(std::string name_) : name(std::move(name_)), id(NextMeshId())
{
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    triangles.clear();
    colors.clear();
    emissions.clear();
    Changed();
}

void Mesh::SetVertices(std::vector<glm::vec3> value)
{
    vertices = std::move(value);
    if (normals.size() != vertices.size())
    {
        normals.clear();
    }
    DropColorsOfAnotherLength();
    for (std::uint32_t index : triangles)
    {
        if (index >= vertices.size())
        {
            Debug::LogError("Mesh \"" + name +
                            "\": the new vertices leave triangles pointing past the end; "
                            "the triangles are dropped");
            triangles.clear();
            break;
        }
    }
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> value)
{
    if (value.size() != vertices.size())
    {
        Debug::LogError("Mesh \"" + name + "\": " + std::to_string(value.size()) +
                        " normals given for " + std::to_string(vertices.size()) +
                        " vertices; the normals are left as they were");
        return;
    }
    normals = std::move(value);
    Changed();
}

void Mesh::SetVertexColors(std::vector<Color> base, std::vector<Color> emission)
{
    if (base.size() != emission.size() || (!base.empty() && base.size() != vertices.size()))
    {
        Debug::LogError("Mesh \"" + name + "\": " + std::to_string(base.size()) +
                        " base colours and " + std::to_string(emission.size()) +
                        " emission colours given for " + std::to_string(vertices.size()) +
                        " vertices; the colours are left as they were");
        return;
    }
    colors = std::move(base);
    emissions = std::move(emission);
    Changed();
}

void Mesh::DropColorsOfAnotherLength()
{
    if (colors.size() != vertices.size())
    {
        colors.clear();
        emissions.clear();
    }
}

std::string Mesh::TriangleFault(std::span<const std::uint32_t> indices) const
{
    if (indices.size() % 3 != 0)
    {
        return "Mesh \"" + name + "\": " + std::to_string(indices.size()) +
               " triangle indices is not a multiple of 3; the triangles are dropped";
    }
    // The largest index first, in a loop the compiler makes vector code of
    // (a mesh refilled every frame checks thousands); the offender is looked
    // for only when there is one.
    std::uint32_t highest = 0;
    for (std::uint32_t index : indices)
    {
        highest = std::max(highest, index);
    }
    if (indices.empty() || highest < vertices.size())
    {
        return {};
    }
    for (std::uint32_t index : indices)
    {
        if (index >= vertices.size())
        {
            return "Mesh \"" + name + "\": triangle index " + std::to_string(index) +
                   " is out of range for " + std::to_string(vertices.size()) +
                   " vertices; the triangles are dropped";
        }
    }
    return {};
}

void Mesh::SetTriangles(std::vector<std::uint32_t> value)
{
    if (const std::string fault = TriangleFault(value); !fault.empty())
    {
        Debug::LogError(fault);
        triangles.clear();
        Changed();
        return;
    }
    triangles = std::move(value);
    Changed();
}

void Mesh::Assign(std::span<const glm::vec3> newVertices, std::span<const glm::vec3> newNormals,
                  std::span<const std::uint32_t> newTriangles)
{
    vertices.assign(newVertices.begin(), newVertices.end());
    if (newNormals.empty() || newNormals.size() == vertices.size())
    {
        normals.assign(newNormals.begin(), newNormals.end());
    }
    else
    {
        Debug::LogError("Mesh \"" + name + "\": " + std::to_string(newNormals.size()) +
                        " normals for " + std::to_string(vertices.size()) +
                        " vertices; the normals are dropped");
        normals.clear();
    }
    DropColorsOfAnotherLength();
    if (const std::string fault = TriangleFault(newTriangles); !fault.empty())
    {
        Debug::LogError(fault);
        triangles.clear();
    }
    else
    {
        triangles.assign(newTriangles.begin(), newTriangles.end());
    }
    Changed();
}

void Mesh::RecalculateNormals()
{
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        // These need no range check, because both setters keep every stored index below the vertex
        // count.
        const std::uint32_t a = triangles[i];
        const std::uint32_t b = triangles[i + 1];
        const std::uint32_t c = triangles[i + 2];
        // Left-handed: clockwise corners seen from the front give a cross
        // product pointing toward the viewer. Its length is twice the area,
        // which weights big faces more than slivers.
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Corners (0, 0, 0), (0, 0, 1), (1, 0, 0) give (0, 1, 0): straight up, with length 1 for
        // an area of 0.5.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (glm::vec3& n : sums)
    {
        const float length = glm::length(n);
        // A vertex no triangle uses (or only degenerate ones) points up, so the
        // lighting of flat ground meshes stays sensible.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals = std::move(sums);
    Changed();
}

void Mesh::Changed()
{
    ++version;
    if (vertices.empty())
    {
        bounds = {};
        return;
    }
    // All three components of a vertex at once, as glm::min and glm::max
    // pick them; each load takes the next vertex's first float as a fourth,
    // unused lane, so the last vertex is taken alone.
    using Four = float __attribute__((vector_size(16)));
    const glm::vec3 first = vertices.front();
    Four low{first.x, first.y, first.z, 0.0f};
    Four high = low;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
    {
        Four v;
        std::memcpy(&v, &vertices[i], sizeof v);
        low = v < low ? v : low;
        high = high < v ? v : high;
    }
    const glm::vec3 last = vertices.back();
    bounds.min = glm::min(glm::vec3(low[0], low[1], low[2]), last);
    bounds.max = glm::max(glm::vec3(high[0], high[1], high[2]), last);
}

}  // namespace ks

// Mesh: triangles built at run time or by the primitive generators. Game code
// fills one the way the vision cones do every frame:
//
//     auto mesh = std::make_shared<ks::Mesh>("View Mesh");
//     mesh->Clear();
//     mesh->SetVertices(points);
//     mesh->SetTriangles(indices);   // three per triangle, clockwise seen from the front
//     mesh->RecalculateNormals();
//
// The world is left-handed, so a triangle faces the side from which its
// corners run clockwise. The renderer uploads a mesh again only when its
// Version() has changed since it last drew it; a mesh is shared by
// std::shared_ptr between the filters that show it.
//
// A mesh may carry colours per vertex (the combined meshes of static
// geometry do): the vertex colour multiplies the draw's base colour and the
// vertex emission adds to the draw's emission, so a mesh without them draws
// as it always has.
//
//     mesh->SetVertexColors(baseColors, emissionColors);   // one of each per vertex
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"

namespace ks
{

struct MeshBounds
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Mesh
{
public:
    explicit Mesh(std::string name = {});

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Empties vertices, normals, colours and triangles.
    void Clear();
    // Replaces the vertices; normals and colours of another length are
    // dropped, and triangles that no longer fit are dropped with an error.
    void SetVertices(std::vector<glm::vec3> value);
    // One normal per vertex; a list of another length is refused with an
    // error naming the mesh.
    void SetNormals(std::vector<glm::vec3> value);
    // One base colour and one emission colour per vertex, or both empty for
    // none; lists of another length are refused with an error naming the
    // mesh, and the colours are left as they were.
    void SetVertexColors(std::vector<Color> base, std::vector<Color> emission);
    // Three indices per triangle, each below the vertex count. A list that
    // breaks either rule is refused whole with an error naming the mesh, and
    // the mesh keeps no triangles.
    void SetTriangles(std::vector<std::uint32_t> value);
    // Replaces vertices, normals and triangles in one go, copied into the
    // mesh's own storage, which it keeps: a mesh refilled every frame
    // allocates nothing once it has grown. The bounds are found once. The
    // rules of SetNormals and SetTriangles hold, with their errors; empty
    // normals leave the mesh without any. Colours of another length are
    // dropped.
    void Assign(std::span<const glm::vec3> newVertices, std::span<const glm::vec3> newNormals,
                std::span<const std::uint32_t> newTriangles);
    // Smooth normals: each vertex gets the area-weighted sum of the normals
    // of the triangles that use it.
    void RecalculateNormals();

    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<std::uint32_t>& Triangles() const { return triangles; }
    // Empty, or one per vertex each.
    const std::vector<Color>& VertexColors() const { return colors; }
    const std::vector<Color>& VertexEmissions() const { return emissions; }
    bool HasVertexColors() const { return !colors.empty(); }
    std::size_t TriangleCount() const { return triangles.size() / 3; }
    // Bounds of the vertices (all zero for an empty mesh).
    MeshBounds GetBounds() const { return bounds; }

    // A process-wide number of this mesh, never reused.
    std::uint64_t Id() const { return id; }
    // Grows on every change.
    std::uint64_t Version() const { return version; }

private:
    void Changed();
    void DropColorsOfAnotherLength();
    // The error for triangles that break a rule, or empty when they keep them.
    std::string TriangleFault(std::span<const std::uint32_t> indices) const;

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> triangles;
    std::vector<Color> colors;
    std::vector<Color> emissions;
    MeshBounds bounds;
    std::uint64_t id = 0;
    std::uint64_t version = 1;
};

}  // namespace ks

#include "platform/rendering/static_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <tuple>

#include "platform/engine/component_cast.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/rendering/light.h"
#include "platform/rendering/material.h"
#include "platform/rendering/material_colors.h"
#include "platform/rendering/mesh_filter.h"
#include "platform/rendering/mesh_renderer.h"

namespace ks
{

namespace
{

// What a merged part may carry beside its mesh and look: nothing of it moves,
// hides or recolours anything.
bool StaysAsItIs(Component& component)
{
    return component_types::IsA<MeshFilter>(component) ||
           component_types::IsA<MeshRenderer>(component) ||
           component_types::IsA<MaterialColors>(component) ||
           component_types::IsA<Collider>(component) || component_types::IsA<Light>(component);
}

bool OnlyStaysAsItIs(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (!StaysAsItIs(component) && !component_types::IsA<StaticGeometry>(component))
        {
            return false;
        }
    }
    return true;
}

// The mesh a renderer would draw if it drew itself, or null.
const Mesh* DrawnMesh(const MeshRenderer& renderer)
{
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->GetMesh() || filter->GetMesh()->TriangleCount() == 0)
    {
        return nullptr;
    }
    return filter->GetMesh().get();
}

// Whether a renderer may be drawn from a merged mesh now: it would draw
// itself, opaque, as nothing else but the one look.
bool Mergeable(const MeshRenderer& renderer)
{
    return renderer.IsActiveAndEnabled() && !renderer.IsBeingDestroyed() && !renderer.keepVisible &&
           !renderer.Transparent() && DrawnMesh(renderer) != nullptr;
}

// The part's place in the merged mesh's space: the object's inverse world
// matrix times the part's own (exactly the part's own under an object that
// stands at the origin unturned, as a street's root does).
glm::mat4 PartMatrix(const glm::mat4& toOwnSpace, bool ownIsIdentity, const MeshRenderer& renderer)
{
    const glm::mat4& world = renderer.GetTransform().LocalToWorldMatrix();
    return ownIsIdentity ? world : toOwnSpace * world;
}

// A part's vertices and normals as the lit shader would place them with its
// model matrix: the normal times the matrix's rotation and scale with each
// axis divided by its squared scale (the inverse transpose of a matrix
// without shear), and left unnormalised, so that the shader's own
// normalising gives the same light.
void PlacePart(const Mesh& mesh, const glm::mat4& m, std::vector<glm::vec3>& positions,
               std::vector<glm::vec3>& normals)
{
    const glm::mat3 axes(m);
    const glm::vec3 scale2{glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]),
                           glm::dot(axes[2], axes[2])};
    const glm::vec3 divisor = glm::max(scale2, glm::vec3(1e-12f));
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        positions.push_back(glm::vec3(m * glm::vec4(v[i], 1.0f)));
        const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        normals.push_back(axes * (normal / divisor));
    }
}

bool Near(const glm::vec3& a, const glm::vec3& b)
{
    const float scale = 1.0f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-4f * scale)));
}

// The parts of one cell that cast shadows, or of those that do not.
struct Half
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<Color> emissions;
    std::vector<std::uint32_t> triangles;
};

// One cell's merged mesh in the making: the casting parts go first, so that
// the shadow pass draws the mesh's first triangles only.
struct Building
{
    Half halves[2];  // casting, then not
    // Where each half ends up: its merged mesh, and its first vertex there.
    std::uint32_t batch[2] = {0, 0};
    std::uint32_t offset[2] = {0, 0};
};

std::shared_ptr<Mesh> MeshOf(const std::string& name, const Half& first, const Half* second)
{
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<glm::vec3> positions = first.positions;
    std::vector<glm::vec3> normals = first.normals;
    std::vector<Color> colors = first.colors;
    std::vector<Color> emissions = first.emissions;
    std::vector<std::uint32_t> triangles = first.triangles;
    if (second != nullptr)
    {
        const auto offset = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), second->positions.begin(), second->positions.end());
        normals.insert(normals.end(), second->normals.begin(), second->normals.end());
        colors.insert(colors.end(), second->colors.begin(), second->colors.end());
        emissions.insert(emissions.end(), second->emissions.begin(), second->emissions.end());
        for (const std::uint32_t index : second->triangles)
        {
            triangles.push_back(offset + index);
        }
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetVertexColors(std::move(colors), std::move(emissions));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

const std::vector<StaticGeometry::Batch>& StaticGeometry::Batches()
{
    if (started && !merged && IsActiveAndEnabled())
    {
        Merge();
    }
    return batches;
}

void StaticGeometry::Start()
{
    started = true;
    // Headless runs draw nothing: the merge waits for a frame to be drawn.
    if (GetObject().GetEngine().FramesDrawn())
    {
        Merge();
    }
}

void StaticGeometry::OnEnable()
{
    if (merged)
    {
        MarkSources(true);
    }
}

void StaticGeometry::OnDisable()
{
    MarkSources(false);
}

void StaticGeometry::OnDestroy()
{
    MarkSources(false);
    sources.clear();
    batches.clear();
}

void StaticGeometry::Rebuild()
{
    MarkSources(false);
    merged = false;
    if (started && IsActiveAndEnabled())
    {
        Merge();
    }
}

void StaticGeometry::MarkSources(bool value)
{
    for (const Source& source : sources)
    {
        if (MeshRenderer* renderer = source.renderer.Get())
        {
            renderer->SetMerged(value);
        }
    }
}

void StaticGeometry::Merge()
{
    merged = true;
    batches.clear();
    sources.clear();
    const glm::mat4& own = GetTransform().LocalToWorldMatrix();
    const bool ownIsIdentity = own == glm::mat4(1.0f);
    const glm::mat4 toOwnSpace = ownIsIdentity ? own : glm::inverse(own);

    std::vector<Building> building;
    // The merged mesh still filling for each cell.
    std::map<std::pair<int, int>, std::size_t> open;
    // Which half of which building each source went into.
    std::vector<std::uint32_t> halfOf;
    auto cellOf = [&](float coordinate)
    {
        if (!(cellSize > 0.0f) || !std::isfinite(coordinate))
        {
            return 0;
        }
        // Cells are centred on the origin: a street laid along an axis
        // through it is not cut down its middle.
        const float cell = std::floor(coordinate / cellSize + 0.5f);
        return static_cast<int>(std::clamp(cell, -1.0e6f, 1.0e6f));
    };
    auto add = [&](MeshRenderer& renderer)
    {
        const Mesh& mesh = *DrawnMesh(renderer);
        if (mesh.Vertices().size() > MAX_VERTICES_PER_MESH)
        {
            return;  // too big to merge: it draws itself
        }
        const glm::mat4 m = PartMatrix(toOwnSpace, ownIsIdentity, renderer);
        const glm::vec3 centre = glm::vec3(m * glm::vec4(mesh.GetBounds().Center(), 1.0f));
        const bool casts = renderer.castShadows;
        const int half = casts ? 0 : 1;
        const auto key = std::make_pair(cellOf(centre.x), cellOf(centre.z));
        auto found = open.find(key);
        if (found == open.end() ||
            building[found->second].halves[half].positions.size() + mesh.Vertices().size() >
                MAX_VERTICES_PER_MESH)
        {
            building.emplace_back();
            found = open.insert_or_assign(key, building.size() - 1).first;
        }
        Half& b = building[found->second].halves[half];
        const auto first = static_cast<std::uint32_t>(b.positions.size());
        PlacePart(mesh, m, b.positions, b.normals);
        b.colors.insert(b.colors.end(), mesh.Vertices().size(),
                        renderer.EffectiveColor(Material::BASE_COLOR));
        b.emissions.insert(b.emissions.end(), mesh.Vertices().size(),
                           renderer.EffectiveColor(Material::EMISSION_COLOR));
        for (const std::uint32_t index : mesh.Triangles())
        {
            b.triangles.push_back(first + index);
        }
        sources.push_back({.renderer = Ref<MeshRenderer>(renderer),
                           .mesh = &mesh,
                           .meshVersion = mesh.Version(),
                           .batch = static_cast<std::uint32_t>(found->second),
                           .firstVertex = first,
                           .castShadows = casts});
        halfOf.push_back(static_cast<std::uint32_t>(half));
    };
    // Depth first in sibling order; whatever may move or change ends the
    // walk down that branch, as does another StaticGeometry.
    auto walk = [&](auto& self, const SceneObject& object) -> void
    {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed() || !OnlyStaysAsItIs(object))
        {
            return;
        }
        if (&object != &GetObject() && object.GetComponent<StaticGeometry>() != nullptr)
        {
            return;
        }
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        {
            Component& component = object.GetComponentAt(i);
            if (auto* renderer = ComponentCast<MeshRenderer>(&component);
                renderer != nullptr && Mergeable(*renderer))
            {
                add(*renderer);
            }
        }
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        {
            self(self, transform.GetChild(i).GetObject());
        }
    };
    walk(walk, GetObject());

    // One mesh per building, casting triangles first; two where both
    // halves together would pass the vertex limit.
    for (Building& b : building)
    {
        const Half& casting = b.halves[0];
        const Half& other = b.halves[1];
        auto name = [&]
        { return GetObject().Name() + " (merged " + std::to_string(batches.size() + 1) + ")"; };
        const auto castingTriangles = static_cast<std::uint32_t>(casting.triangles.size() / 3);
        if (casting.positions.size() + other.positions.size() <= MAX_VERTICES_PER_MESH)
        {
            b.batch[0] = b.batch[1] = static_cast<std::uint32_t>(batches.size());
            b.offset[1] = static_cast<std::uint32_t>(casting.positions.size());
            batches.push_back(
                {.mesh = MeshOf(name(), casting, &other), .castingTriangles = castingTriangles});
            continue;
        }
        b.batch[0] = static_cast<std::uint32_t>(batches.size());
        batches.push_back(
            {.mesh = MeshOf(name(), casting, nullptr), .castingTriangles = castingTriangles});
        b.batch[1] = static_cast<std::uint32_t>(batches.size());
        batches.push_back({.mesh = MeshOf(name(), other, nullptr), .castingTriangles = 0});
    }
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        const Building& b = building[sources[i].batch];
        const std::uint32_t half = halfOf[i];
        sources[i].batch = b.batch[half];
        sources[i].firstVertex += b.offset[half];
    }
    MarkSources(IsActiveAndEnabled());
}

std::vector<std::string> StaticGeometry::Changes() const
{
    std::vector<std::string> changes;
    if (!merged)
    {
        return changes;
    }
    const glm::mat4& own = GetTransform().LocalToWorldMatrix();
    const bool ownIsIdentity = own == glm::mat4(1.0f);
    const glm::mat4 toOwnSpace = ownIsIdentity ? own : glm::inverse(own);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    for (const Source& source : sources)
    {
        const MeshRenderer* renderer = source.renderer.Get();
        if (renderer == nullptr)
        {
            changes.push_back("a merged part of " + ShownPlace(GetObject()) + " was destroyed");
            continue;
        }
        const std::string place = ShownPlace(renderer->GetObject());
        if (!Mergeable(*renderer))
        {
            changes.push_back(place + ": hidden, disabled, transparent or without its mesh");
            continue;
        }
        const Mesh* mesh = DrawnMesh(*renderer);
        if (mesh != source.mesh || mesh->Version() != source.meshVersion)
        {
            changes.push_back(place + ": another mesh, or its mesh changed");
            continue;
        }
        if (renderer->castShadows != source.castShadows)
        {
            changes.push_back(place + ": casts shadows otherwise");
            continue;
        }
        const Mesh& batch = *batches[source.batch].mesh;
        const std::size_t first = source.firstVertex;
        if (renderer->EffectiveColor(Material::BASE_COLOR) != batch.VertexColors()[first] ||
            renderer->EffectiveColor(Material::EMISSION_COLOR) != batch.VertexEmissions()[first])
        {
            changes.push_back(place + ": recoloured");
            continue;
        }
        positions.clear();
        normals.clear();
        PlacePart(*mesh, PartMatrix(toOwnSpace, ownIsIdentity, *renderer), positions, normals);
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            if (!Near(positions[i], batch.Vertices()[first + i]) ||
                !Near(normals[i], batch.Normals()[first + i]))
            {
                changes.push_back(place + ": moved, turned or scaled");
                break;
            }
        }
    }
    return changes;
}

void Describe(Fields<StaticGeometry>& f)
{
    f.Field("cellSize", &StaticGeometry::cellSize, {.min = 1.0});
}

static const ComponentType<StaticGeometry> STATIC_GEOMETRY_COMPONENT("StaticGeometry");

}  // namespace ks

// FieldOfView: a policeman's vision cone. It does two jobs on one geometry:
//
// - Detection: every delayBetweenFOVUpdates seconds it looks for hideable
//   objects (an IHideable on the object of a collider on targetMask) inside
//   viewRadius and tells each one OnFOVEnter or OnFOVLeave. The calls report a
//   level, not a change: a seen object hears OnFOVEnter on every scan, an
//   unseen one OnFOVLeave on every scan, and one that left the sphere hears a
//   single OnFOVLeave on the next scan.
// - Display: every frame, after the updates, a fan of rays against
//   obstacleMask rebuilds "View Mesh", the flat area the policeman can see;
//   edges between disagreeing rays are refined by bisection, and with
//   peripheral vision a short sweep closes the circle behind the cone. While
//   nothing draws the frames (Engine::FramesDrawn false: a headless run) the
//   display step is skipped, as it changes nothing in play.
//
//     auto& cone = cop.AddComponent<FieldOfView>();
//     cone.targetMask = ks::Physics::GetMask({"Thief"});
//     cone.obstacleMask = ks::Physics::GetMask({"Obstacle"});
//     cone.viewMeshFilter = cop.GetComponent<ks::MeshFilter>();
//     cone.SetViewAngle(45.0f);           // narrower from the next scan and mesh
//
// Angles are degrees; angle a points along (sin a, 0, cos a), so 0 is world +z
// and 90 is world +x. A local angle is added to the transform's yaw first.
// The mesh is in the cone's own space: put the mesh filter on the cone's
// object or on a child without offset.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/mesh_filter.h"

class FieldOfView;

// What a vision cone notifies: sits on the same object as the collider the
// cone's sphere query finds. Both calls come on every scan; receivers must
// tolerate repeats.
class IHideable
{
public:
    virtual ~IHideable() = default;
    // catcher sees this object in its current scan.
    virtual void OnFOVEnter(FieldOfView& catcher) = 0;
    // catcher does not see it in its current scan, or it left the cone's
    // search sphere since the previous one.
    virtual void OnFOVLeave(FieldOfView& catcher) = 0;
};

// One display ray: where it ended (hit point or far end), how far it went
// (the full radius when it hit nothing) and its global angle.
struct ViewCastInfo
{
    ViewCastInfo(bool hitValue, glm::vec3 pointValue, float distanceValue, float angleValue)
        : hit(hitValue), point(pointValue), distance(distanceValue), angle(angleValue)
    {
    }

    bool hit;
    glm::vec3 point;
    float distance;
    float angle;
};

// The ends of the last refining rays on each side of an edge; a side no
// refining ray fell on stays the zero vector.
struct EdgeInfo
{
    EdgeInfo(glm::vec3 a, glm::vec3 b) : pointA(a), pointB(b) {}

    glm::vec3 pointA;  // on the side of the earlier ray
    glm::vec3 pointB;  // on the side of the later ray
};

class FieldOfView : public ks::Component
{
public:
    float viewRadius = 50.0f;
    float viewAngle = 90.0f;  // full opening, degrees
    bool hasPeripheralVision = false;
    float viewRadiusPeripheralVision = 10.0f;
    int edgeResolveIterations = 1;
    float edgeDstThreshold = 0.0f;        // a larger jump between two hits is an edge
    float delayBetweenFOVUpdates = 0.2f;  // seconds; read when the cone is enabled
    ks::LayerMask targetMask = ks::NO_LAYERS;
    ks::LayerMask obstacleMask = ks::NO_LAYERS;
    bool visualizeFieldOfView = true;
    int meshResolution = 10;                  // rays per degree of the cone
    int meshResolutionPeripheralVision = 10;  // segments of the peripheral sweep
    ks::Ref<ks::MeshFilter> viewMeshFilter;

    float ViewAngle() const { return viewAngle; }
    void SetViewAngle(float value) { viewAngle = value; }

    glm::vec3 DirFromAngle(float angleInDegrees, bool IsAngleGlobal) const;

    // One display ray from the cone's position against obstacleMask.
    ViewCastInfo ViewCast(float globalAngle, float radius) const;
    // Bisects between two neighbouring rays that make an edge.
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                      float radius) const;
    // The display step: sweeps, refines edges and rebuilds the mesh.
    void DrawFieldOfView();
    // One detection scan with its leave pass.
    void FindVisibleTargets();

    // The outline of the last display step, world space, in sweep order.
    const std::vector<glm::vec3>& ViewPoints() const { return viewPoints; }
    // Made before the first frame; null until then.
    const std::shared_ptr<ks::Mesh>& ViewMesh() const { return viewMesh; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    ks::Routine FindTargetsWithDelay(float delay);
    // An edge found by a sweep, while it is bisected: index is the later of
    // its two rays in the sweep.
    struct PendingEdge
    {
        std::size_t index;
        float minAngle;
        float maxAngle;
        glm::vec3 minPoint;
        glm::vec3 maxPoint;
    };

    // One sweep's rays: their global angles and directions, and the
    // direction halfway between each ray and the one before it (where the
    // first halving of an edge looks), made again only when the yaw or
    // the sweep's shape changed since the last frame (a policeman walking
    // straight keeps his), so most frames take no sine.
    struct FanTable
    {
        float yaw = 0.0f;
        float first = 0.0f;
        float step = 0.0f;
        long count = -1;
        std::vector<float> angles;
        std::vector<glm::vec3> directions;
        std::vector<glm::vec3> halfwayDirections;  // [i]: between rays i - 1 and i
        // Both made ready for the fan (normalised and inverted) with them.
        ks::FanDirections rays;
        ks::FanDirections halfwayRays;
    };

    bool IsEdge(bool previousHit, float previousDistance, bool nextHit, float nextDistance) const;
    bool OnMinSide(bool minHit, float minDistance, bool hit, float distance) const;
    // Casts one ray per entry of the table, refines the edges between
    // neighbours, and appends edge points and ray ends to viewPoints.
    void Sweep(const FanTable& fan, float radius);
    // A ray that hits nothing ends at its full radius, as ViewCast has it.
    static void EndMisses(glm::vec3 origin, float radius, glm::vec3 direction, ks::RayEnd& end);
    void BuildMesh();

    // What a display step reads: while all of it holds, the next step would
    // draw the same outline and mesh, so it keeps them (a policeman who
    // stands still in a street that does not move casts no rays).
    struct DrawnFrom
    {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        glm::mat4 toLocal{1.0f};
        float viewRadius = 0.0f;
        float viewAngle = 0.0f;
        bool hasPeripheralVision = false;
        float viewRadiusPeripheralVision = 0.0f;
        int edgeResolveIterations = 0;
        float edgeDstThreshold = 0.0f;
        int meshResolution = 0;
        int meshResolutionPeripheralVision = 0;
        ks::LayerMask obstacleMask = ks::NO_LAYERS;
        std::uint64_t obstacleChanges = 0;
        bool operator==(const DrawnFrom&) const = default;
    };
    DrawnFrom DrawingNow() const;
    std::optional<DrawnFrom> drawnFrom;

    std::shared_ptr<ks::Mesh> viewMesh;
    std::vector<glm::vec3> viewPoints;
    std::vector<ks::Ref<ks::Collider>> lastInView;
    ks::RoutineHandle scanRoutine;
    FanTable mainFan;
    FanTable peripheralFan;
    // The mesh's fan, in the cone's space; its triangles and normals change
    // only with the number of points.
    std::vector<glm::vec3> meshVertices;
    std::vector<glm::vec3> meshNormals;
    std::vector<std::uint32_t> meshTriangles;
    // Scratch reused every frame and scan, so steady frames allocate nothing.
    std::vector<ks::Ref<ks::Collider>> inView;
    std::vector<glm::vec3> fanDirections;
    std::vector<ks::RayEnd> sweepEnds;
    std::vector<ks::RayEnd> halvingEnds;
    std::vector<ks::Collider*> found;
    std::vector<PendingEdge> edges;
    std::vector<std::uint32_t> edgeRays;  // the later ray of each edge
};

void Describe(ks::Fields<FieldOfView>& f);

/*
 * Tells hideable targets whether they are in sight and, separately, draws the visible area as a
 * flat mesh. Detection is a routine that runs from OnEnable until OnDisable and repeats
 * FindVisibleTargets. Drawing happens in LateUpdate once Start has made the mesh: RefreshFan
 * prepares the ray tables, Sweep casts them and appends the outline to viewPoints, and BuildMesh
 * turns that outline into triangles. The two halves share the view settings and the obstacle mask
 * but not their results, so mesh resolution has no effect on who is detected.
 */
#include "actors/field_of_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/lanes.h"
#include "platform/physics/physics_queries.h"

namespace
{

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr ks::Color DEBUG_RAY_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

// A level unit vector in world space, measured from +Z toward +X: 0 degrees gives (0, 0, 1) and 90
// gives (1, 0, 0).
glm::vec3 Direction(float degrees)
{
    const float radians = degrees * DEG_TO_RAD;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

// The 3D angle between two directions, degrees, 0..180.
float AngleBetween(glm::vec3 a, glm::vec3 b)
{
    const float lengths = glm::length(a) * glm::length(b);
    // Written as a negated comparison so that a NaN length also ends here, along with a zero one.
    if (!(lengths > 0.0f))
    {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Looks on the collider's own object only, and gives null when nothing there is hideable.
IHideable* HideableOf(const ks::Collider& collider)
{
    return collider.GetObject().GetComponent<IHideable>();
}

}  // namespace

glm::vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool IsAngleGlobal) const
{
    // A local angle is turned by the object's yaw: 30 degrees on an object facing 90 becomes 120
    // in world space.
    if (!IsAngleGlobal)
    {
        angleInDegrees += GetTransform().EulerAngles().y;
    }
    return Direction(angleInDegrees);
}

// One ray against the obstacle mask. A miss still yields a usable end, the point at full radius,
// so callers can put either result into the outline.
ViewCastInfo FieldOfView::ViewCast(float globalAngle, float radius) const
{
    const glm::vec3 origin = GetTransform().Position();
    const glm::vec3 dir = Direction(globalAngle);
    ks::Physics::DrawLine(origin, origin + dir * radius, DEBUG_RAY_COLOR);
    ks::RaycastHit hit;
    if (ks::Physics::Raycast(origin, dir, hit, radius, {.mask = obstacleMask}))
    {
        return {true, hit.point, hit.distance, globalAngle};
    }
    return {false, origin + dir * radius, radius, globalAngle};
}

bool FieldOfView::IsEdge(bool previousHit, float previousDistance, bool nextHit,
                         float nextDistance) const
{
    // Two neighbouring rays have an edge between them when just one hits, or when both hit at
    // clearly different depths. With a threshold of 0.5, hits at 3 and 4 make an edge, hits at 3
    // and 3.2 do not, and two misses never do.
    return previousHit != nextHit ||
           (previousHit && nextHit && std::abs(previousDistance - nextDistance) > edgeDstThreshold);
}

// Always measured against the earlier ray of the edge, never against later
// halves.
bool FieldOfView::OnMinSide(bool minHit, float minDistance, bool hit, float distance) const
{
    // A difference of exactly the threshold still counts as the min side. When both rays miss,
    // both distances are the radius, so the hit flags alone decide.
    return hit == minHit && !(std::abs(minDistance - distance) > edgeDstThreshold);
}

// Bisects the angle between two rays to close in on an obstacle's border. Between 10 and 12
// degrees the first ray goes to 11; if it resembles the min ray the range becomes 11 to 12 and the
// next goes to 11.5. A side that no halving ray lands on keeps its zero point.
EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                               float radius) const
{
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    glm::vec3 minPoint{0.0f};
    glm::vec3 maxPoint{0.0f};
    for (int i = 0; i < edgeResolveIterations; ++i)
    {
        const float angle = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(angle, radius);
        if (OnMinSide(minViewCast.hit, minViewCast.distance, cast.hit, cast.distance))
        {
            minAngle = angle;
            minPoint = cast.point;
        }
        else
        {
            maxAngle = angle;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

// Casts one whole fan, refines its edges and appends the outline in angle order. It never clears
// viewPoints, so the main and peripheral fans can build one outline in turn.
void FieldOfView::Sweep(const FanTable& fan, float radius)
{
    const glm::vec3 origin = GetTransform().Position();
    const ks::QueryFilter filter{.mask = obstacleMask};
    sweepEnds.resize(fan.directions.size());
    ks::Physics::RaycastFanEnds(origin, fan.rays, {}, radius, sweepEnds, filter);
    for (std::size_t i = 0; i < sweepEnds.size(); ++i)
    {
        // Misses need their end and distance filled in before the halving steps compare against
        // them and before their points join the outline.
        EndMisses(origin, radius, fan.directions[i], sweepEnds[i]);
    }
    const bool drawLines = ks::Physics::DebugLinesOn();
    if (drawLines)
    {
        for (const glm::vec3& direction : fan.directions)
        {
            ks::Physics::DrawLine(origin, origin + direction * radius, DEBUG_RAY_COLOR);
        }
    }

    // Every edge is bisected at once, one fan per halving step: the halves
    // of one edge never depend on another's, and a fan ray equals a single
    // cast, so this is FindEdge for each edge, with far fewer queries. The
    // first halving ray of each edge comes from the table.
    edges.clear();
    edgeRays.clear();
    // Starts at 1 because an edge lies between a ray and the one before it; index i stands for the
    // gap from i - 1 to i.
    for (std::size_t i = 1; i < sweepEnds.size(); ++i)
    {
        const ks::RayEnd& previous = sweepEnds[i - 1];
        const ks::RayEnd& next = sweepEnds[i];
        if (IsEdge(previous.hit, previous.distance, next.hit, next.distance))
        {
            edges.push_back({i, fan.angles[i - 1], fan.angles[i], glm::vec3(0.0f),
                             glm::vec3(0.0f)});
            // Halfway entry i lies in the gap before ray i, so the edge's index also picks its
            // first halving ray.
            edgeRays.push_back(static_cast<std::uint32_t>(i));
        }
    }
    for (int step = 0; step < edgeResolveIterations && !edges.empty(); ++step)
    {
        fanDirections.clear();
        halvingEnds.resize(edges.size());
        if (step == 0)
        {
            for (std::uint32_t i : edgeRays)
            {
                fanDirections.push_back(fan.halfwayDirections[i]);
            }
            ks::Physics::RaycastFanEnds(origin, fan.halfwayRays, edgeRays, radius, halvingEnds,
                                        filter);
        }
        else
        {
            for (const PendingEdge& edge : edges)
            {
                fanDirections.push_back(Direction((edge.minAngle + edge.maxAngle) / 2.0f));
            }
            ks::Physics::RaycastFanEnds(origin, fanDirections, radius, halvingEnds, filter);
        }
        for (std::size_t e = 0; e < edges.size(); ++e)
        {
            EndMisses(origin, radius, fanDirections[e], halvingEnds[e]);
        }
        for (std::size_t e = 0; e < edges.size(); ++e)
        {
            if (drawLines)
            {
                ks::Physics::DrawLine(origin, origin + fanDirections[e] * radius, DEBUG_RAY_COLOR);
            }
            PendingEdge& edge = edges[e];
            const float angle = (edge.minAngle + edge.maxAngle) / 2.0f;
            const ks::RayEnd& cast = halvingEnds[e];
            // The comparison uses the original sweep ray, not the latest halving result, so small
            // depth changes cannot add up and drift past the threshold.
            const ks::RayEnd& min = sweepEnds[edge.index - 1];
            if (OnMinSide(min.hit, min.distance, cast.hit, cast.distance))
            {
                edge.minAngle = angle;
                edge.minPoint = cast.point;
            }
            else
            {
                edge.maxAngle = angle;
                edge.maxPoint = cast.point;
            }
        }
    }

    // Edges were collected by rising index, so a single cursor is enough to merge them with the
    // rays.
    std::size_t nextEdge = 0;
    for (std::size_t i = 0; i < sweepEnds.size(); ++i)
    {
        if (nextEdge < edges.size() && edges[nextEdge].index == i)
        {
            const PendingEdge& edge = edges[nextEdge++];
            // Refined points go in before ray i's own end, min side first, which keeps the outline
            // sorted by angle. A side no halving ray reached is still zero and adds nothing.
            if (edge.minPoint != glm::vec3(0.0f))
            {
                viewPoints.push_back(edge.minPoint);
            }
            if (edge.maxPoint != glm::vec3(0.0f))
            {
                viewPoints.push_back(edge.maxPoint);
            }
        }
        viewPoints.push_back(sweepEnds[i].point);
    }
}

void FieldOfView::EndMisses(glm::vec3 origin, float radius, glm::vec3 direction, ks::RayEnd& end)
{
    if (!end.hit)
    {
        end.point = origin + direction * radius;
        end.distance = radius;
    }
}

namespace
{

// Angles first + step * i for i in 0..count, after yaw (which the angles
// already contain): remade only when any of them changed.
template <class Table, class AngleOf>
void RefreshFan(Table& fan, float yaw, float first, float step, long count, AngleOf angleOf)
{
    // These values determine every angle in the table, so equal ones mean the stored directions
    // can be reused. A NaN never compares equal and forces a rebuild.
    if (fan.count == count && fan.yaw == yaw && fan.first == first && fan.step == step)
    {
        return;
    }
    fan.yaw = yaw;
    fan.first = first;
    fan.step = step;
    fan.count = count;
    fan.angles.clear();
    fan.directions.clear();
    fan.halfwayDirections.clear();
    for (long i = 0; i <= count; ++i)
    {
        const float angle = angleOf(i);
        // Reads the previous angle from the back of the list, so it must come before the push.
        // Entry 0 has no gap before it and repeats its own angle, just to keep both tables on the
        // same indices.
        const float halfway = i > 0 ? (fan.angles.back() + angle) / 2.0f : angle;
        fan.angles.push_back(angle);
        fan.directions.push_back(Direction(angle));
        fan.halfwayDirections.push_back(Direction(halfway));
    }
    fan.rays.Assign(fan.directions);
    fan.halfwayRays.Assign(fan.halfwayDirections);
}

}  // namespace

// Gathers what the outline and mesh depend on, for comparison with the last drawing. The matrix is
// included besides position and yaw because vertices are stored in local space, where tilt or
// scale changes them too.
FieldOfView::DrawnFrom FieldOfView::DrawingNow() const
{
    const ks::Transform& transform = GetTransform();
    return {transform.Position(),
            transform.EulerAngles().y,
            transform.WorldToLocalMatrix(),
            viewRadius,
            viewAngle,
            hasPeripheralVision,
            viewRadiusPeripheralVision,
            edgeResolveIterations,
            edgeDstThreshold,
            meshResolution,
            meshResolutionPeripheralVision,
            obstacleMask,
            ks::Physics::Changes(obstacleMask)};
}

void FieldOfView::DrawFieldOfView()
{
    // The same inputs give the same outline, bit for bit: keep last
    // frame's, unless debug lines want this frame's rays drawn. A NaN
    // anywhere never compares equal, so such a frame is drawn afresh.
    const DrawnFrom now = DrawingNow();
    if (drawnFrom == now && viewMesh && !ks::Physics::DebugLinesOn())
    {
        return;
    }
    drawnFrom = now;
    viewPoints.clear();
    const float yaw = now.yaw;

    // A step count of 0 casts the one ray on the cone's first boundary
    // instead of dividing by zero into a NaN angle.
    const long stepCount = std::lround(viewAngle * static_cast<float>(meshResolution));
    // A negative viewAngle or meshResolution can make the count negative; the main fan is then
    // left out.
    if (stepCount >= 0)
    {
        // With a viewAngle of 90 and a meshResolution of 2 there are 180 steps of 0.5 degrees,
        // hence 181 rays, running from yaw - 45 to yaw + 45.
        const float stepAngle = stepCount > 0 ? viewAngle / static_cast<float>(stepCount) : 0.0f;
        RefreshFan(mainFan, yaw, viewAngle, stepAngle, stepCount,
                   [&](long i)
                   { return yaw - viewAngle / 2.0f + stepAngle * static_cast<float>(i); });
        Sweep(mainFan, viewRadius);
    }

    // Covers the rest of the circle, starting at the main cone's last boundary. With a viewAngle
    // of 90, yaw 0 and 3 segments, the rays go to 45, 135, 225 and 315 degrees; the last is the
    // same direction as -45, where the main fan began, so the outline closes.
    if (hasPeripheralVision && viewAngle < 360.0f && meshResolutionPeripheralVision >= 0)
    {
        const int segments = meshResolutionPeripheralVision;
        RefreshFan(peripheralFan, yaw, viewAngle, 0.0f, segments,
                   [&](long j)
                   {
                       const float around =
                           segments > 0 ? ((360.0f - viewAngle) * static_cast<float>(j)) /
                                              static_cast<float>(segments)
                                        : 0.0f;
                       return yaw + viewAngle / 2.0f + around;
                   });
        Sweep(peripheralFan, viewRadiusPeripheralVision);
    }
    BuildMesh();
}

void FieldOfView::BuildMesh()
{
    const glm::mat4 toLocal = GetTransform().WorldToLocalMatrix();
    meshVertices.resize(viewPoints.size() + 1);
    // Vertex 0 is the object's own position in local space, the tip shared by all triangles;
    // outline point k becomes vertex k + 1.
    meshVertices[0] = glm::vec3(0.0f);
    // toLocal * (point, 1) four components at once, in glm's order of
    // operations: (m0 x + m1 y) + (m2 z + m3).
    auto column = [&](int c)
    { return ks::Lanes{toLocal[c][0], toLocal[c][1], toLocal[c][2], toLocal[c][3]}; };
    const ks::Lanes m0 = column(0);
    const ks::Lanes m1 = column(1);
    const ks::Lanes m2 = column(2);
    const ks::Lanes m3 = column(3);
    for (std::size_t k = 0; k < viewPoints.size(); ++k)
    {
        const glm::vec3 p = viewPoints[k];
        const ks::Lanes local = (m0 * ks::Broadcast(p.x) + m1 * ks::Broadcast(p.y)) +
                                (m2 * ks::Broadcast(p.z) + m3);
        meshVertices[k + 1] = glm::vec3(local[0], local[1], local[2]);
    }
    // A fan around the first vertex: its triangles depend on the number of
    // points alone, and a flat fan swept by rising angle faces straight up.
    const std::size_t triangleCount = viewPoints.size() >= 2 ? viewPoints.size() - 1 : 0;
    // Four points give the triangles 0-1-2, 0-2-3 and 0-3-4. The index list is rebuilt only when
    // the number of points changes.
    if (meshTriangles.size() != triangleCount * 3)
    {
        meshTriangles.clear();
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(triangleCount); ++k)
        {
            meshTriangles.push_back(0);
            meshTriangles.push_back(k + 1);
            meshTriangles.push_back(k + 2);
        }
    }
    // Resizing fills only added entries, which is enough because every normal is the same up
    // vector.
    meshNormals.resize(meshVertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    viewMesh->Assign(meshVertices, meshNormals, meshTriangles);
}

// One detection scan. Each hideable within viewRadius hears enter or leave on every scan, not just
// when its state changes, so handlers must cope with repeats.
void FieldOfView::FindVisibleTargets()
{
    const ks::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 forward = transform.Forward();
    ks::Physics::OverlapSphere(position, viewRadius, found, {.mask = targetMask});

    // Handlers run inside the scan and may move or disable colliders, so
    // the scan works on its own copy of this scan's list.
    inView.assign(found.begin(), found.end());
    for (const ks::Ref<ks::Collider>& collider : inView)
    {
        // A handler called earlier in this loop may have left this reference empty.
        if (!collider)
        {
            continue;
        }
        const glm::vec3 target = collider->GetTransform().Position();
        const glm::vec3 dir = glm::normalize(target - position);
        const float dist = glm::distance(position, target);
        ks::RaycastHit blocker;
        // Kept as a lambda so the ray is cast only after the cheaper angle or distance test
        // passes. It stops at the target's position, so obstacles behind the target do not count.
        const auto clear = [&]
        { return !ks::Physics::Raycast(position, dir, blocker, dist, {.mask = obstacleMask}); };
        bool seen = false;
        // Half the cone lies on each side of forward: a viewAngle of 90 accepts less than 45
        // degrees. The angle is three-dimensional, so a height difference counts as well.
        if (AngleBetween(forward, dir) < viewAngle / 2.0f)
        {
            seen = clear();
        }
        else if (hasPeripheralVision)
        {
            // Outside the cone only the shorter range applies. Candidates already come from the
            // viewRadius sphere, so a larger peripheral radius does not extend detection.
            seen = dist < viewRadiusPeripheralVision && clear();
        }
        if (IHideable* hideable = HideableOf(*collider))
        {
            if (seen)
            {
                hideable->OnFOVEnter(*this);
            }
            else
            {
                hideable->OnFOVLeave(*this);
            }
        }
    }

    // Targets that dropped out of the sphere since the last scan were not visited above, so they
    // are told here. Those still in the list already had their answer.
    for (const ks::Ref<ks::Collider>& previous : lastInView)
    {
        if (!previous || std::find(inView.begin(), inView.end(), previous) != inView.end())
        {
            continue;
        }
        if (IHideable* hideable = HideableOf(*previous))
        {
            hideable->OnFOVLeave(*this);
        }
    }
    // Remembers everyone in range, seen or not, and keeps both buffers' storage for reuse.
    lastInView.swap(inView);
}

// Scans first and waits afterwards, so a newly started routine looks at once. The delay is passed
// by value; a changed setting takes effect at the next OnEnable.
ks::Routine FieldOfView::FindTargetsWithDelay(float delay)
{
    while (true)
    {
        FindVisibleTargets();
        co_await ks::WaitSeconds(delay);
    }
}

void FieldOfView::Start()
{
    viewMesh = std::make_shared<ks::Mesh>("View Mesh");
    if (viewMeshFilter)
    {
        viewMeshFilter->SetMesh(viewMesh);
    }
}

void FieldOfView::OnEnable()
{
    scanRoutine = StartRoutine(FindTargetsWithDelay(delayBetweenFOVUpdates));
}

void FieldOfView::OnDisable()
{
    // lastInView is kept, so the first scan after enabling again still sends a leave to targets
    // that have gone out of range.
    StopRoutine(scanRoutine);
}

void FieldOfView::LateUpdate()
{
    if (!viewMesh)
    {
        return;
    }
    if (!visualizeFieldOfView)
    {
        if (viewMeshFilter)
        {
            // Only the filter lets go of the mesh; viewMesh stays alive, and the SetMesh below
            // puts it back when the display is switched on again.
            viewMeshFilter->RemoveMesh();
        }
        return;
    }
    if (viewMeshFilter)
    {
        viewMeshFilter->SetMesh(viewMesh);
    }
    // The display step only shapes what is drawn; detection has rays of its
    // own. While nothing draws the frames (a headless run) its rays would be
    // cast for nobody, so they are not: the next frame that is drawn builds
    // the mesh afresh, as every frame does.
    if (const ks::Engine* engine = ks::Engine::Current(); engine != nullptr && !engine->FramesDrawn())
    {
        return;
    }
    DrawFieldOfView();
}

// The angle and both resolutions carry no minimum here, which is why DrawFieldOfView checks for
// zero and negative counts itself.
void Describe(ks::Fields<FieldOfView>& f)
{
    f.Field("viewRadius", &FieldOfView::viewRadius, {.min = 0.0});
    f.Field("viewAngle", &FieldOfView::viewAngle);
    f.Field("hasPeripheralVision", &FieldOfView::hasPeripheralVision);
    f.Field("viewRadiusPeripheralVision", &FieldOfView::viewRadiusPeripheralVision, {.min = 0.0});
    f.Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations);
    f.Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold);
    f.Field("delayBetweenFOVUpdates", &FieldOfView::delayBetweenFOVUpdates, {.min = 0.0});
    f.Field("targetMask", &FieldOfView::targetMask);
    f.Field("obstacleMask", &FieldOfView::obstacleMask);
    f.Field("visualizeFieldOfView", &FieldOfView::visualizeFieldOfView);
    f.Field("meshResolution", &FieldOfView::meshResolution);
    f.Field("meshResolutionPeripheralVision", &FieldOfView::meshResolutionPeripheralVision);
    f.Field("viewMeshFilter", &FieldOfView::viewMeshFilter);
}

namespace
{
// Scene files refer to a component type by this string, so renaming it would break scenes that use
// it.
const ks::ComponentType<FieldOfView> FIELD_OF_VIEW_COMPONENT("FieldOfView");
}

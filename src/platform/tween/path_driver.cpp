/*
 * Measures the path once as a chain of straight samples with running distances, then places the
 * target by distance travelled, so uneven spacing of the points does not change its speed. Begin()
 * has to run before Apply() or Rewind(), because it fills the tables that PointAt() reads. The
 * fields next and backward carry waypoint reporting from one Apply() to the next.
 */
#include "platform/tween/path_driver.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/math/rotation.h"

namespace ks
{

PathDriver::PathDriver(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
                       std::vector<glm::vec3> waypoints, const PathOptions& pathOptions,
                       Setter<glm::quat> orientation)
    : get(std::move(getter)),
      set(std::move(setter)),
      orient(std::move(orientation)),
      options(pathOptions),
      points(waypoints.begin(), waypoints.end())
{
    // With no pieces, Begin() would add no samples for a curve and its length would stay 0.
    options.samplesPerSegment = std::max(options.samplesPerSegment, 1);
}

void PathDriver::Begin()
{
    const glm::vec3 start = get();
    points.insert(points.begin(), start);
    if (options.closed && points.size() > 1)
    {
        points.push_back(start);
    }
    const int pieces = options.type == PathType::Linear ? 1 : options.samplesPerSegment;
    reach.assign(points.size(), 0.0f);
    samples.assign(1, points.front());
    sampleReach.assign(1, 0.0f);
    for (std::size_t segment = 0; segment + 1 < points.size(); ++segment)
    {
        for (int piece = 1; piece <= pieces; ++piece)
        {
            const glm::vec3 spot =
                CurvePoint(segment, static_cast<float>(piece) / static_cast<float>(pieces));
            sampleReach.push_back(sampleReach.back() + glm::length(spot - samples.back()));
            samples.push_back(spot);
        }
        // Copied from the running sum, so the last waypoint's reach equals Length() exactly and
        // the <= test in Apply() passes at eased 1.
        reach[segment + 1] = sampleReach.back();
    }
}

glm::vec3 PathDriver::CurvePoint(std::size_t segment, float t) const
{
    const glm::vec3& p1 = points[segment];
    const glm::vec3& p2 = points[segment + 1];
    if (options.type == PathType::Linear)
    {
        return p1 + (p2 - p1) * t;
    }
    // The ends of an open path are mirrored so the curve leaves and arrives
    // along its first and last segments; a closed path wraps around.
    const std::size_t last = points.size() - 1;
    glm::vec3 p0 = segment > 0 ? points[segment - 1] : 2.0f * p1 - p2;
    glm::vec3 p3 = segment + 2 <= last ? points[segment + 2] : 2.0f * p2 - p1;
    // The last point repeats the first, so the neighbours across the seam are last - 1 and 1.
    if (options.closed && last >= 2)
    {
        p0 = segment > 0 ? points[segment - 1] : points[last - 1];
        p3 = segment + 2 <= last ? points[segment + 2] : points[1];
    }
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float PathDriver::Length() const
{
    return sampleReach.empty() ? 0.0f : sampleReach.back();
}

glm::vec3 PathDriver::PointAt(float distance) const
{
    if (distance <= 0.0f)
    {
        return samples.front();
    }
    // Finds the first sample strictly beyond distance, so i is at least 1 and zero-length pieces
    // are skipped. With reaches 0, 3, 7 and distance 4, i is 2 and t is 0.25.
    const auto after = std::upper_bound(sampleReach.begin(), sampleReach.end(), distance);
    if (after == sampleReach.end())
    {
        return samples.back();
    }
    const auto i = static_cast<std::size_t>(after - sampleReach.begin());
    const float span = sampleReach[i] - sampleReach[i - 1];
    const float t = span > 0.0f ? (distance - sampleReach[i - 1]) / span : 1.0f;
    return samples[i - 1] + (samples[i] - samples[i - 1]) * t;
}

void PathDriver::Place(float distance)
{
    const glm::vec3 here = PointAt(distance);
    set(here);
    if (!orient || options.lookAhead <= 0.0f)
    {
        return;
    }
    const float ahead = (backward ? -1.0f : 1.0f) * options.lookAhead * Length();
    const glm::vec3 toward = PointAt(distance + ahead) - here;
    // At the path's end PointAt() clamps, leaving no direction to face, so the last rotation
    // stays.
    if (glm::length(toward) > 1e-5f)
    {
        orient(LookRotation(toward));
    }
}

void PathDriver::Apply(float eased, float)
{
    const float distance = eased * Length();
    Place(distance);
    const int count = static_cast<int>(points.size());
    if (!backward)
    {
        // A step from distance 2 to 8 over reaches 0, 3, 7 reports waypoints 1 and 2. The index
        // moves on before the handler runs, and Interrupted() is asked again before each report.
        while (next < count && reach[static_cast<std::size_t>(next)] <= distance && !Interrupted())
        {
            Notify(next++);
        }
    }
    else
    {
        while (next >= 0 && reach[static_cast<std::size_t>(next)] >= distance && !Interrupted())
        {
            Notify(next--);
        }
    }
}

void PathDriver::OnLoopStart(bool backwardLoop)
{
    backward = backwardLoop;
    // A return leg starts one before the last waypoint, which is where it turns: with 4 waypoints,
    // at index 2.
    next = backward ? static_cast<int>(points.size()) - 2 : 0;
}

void PathDriver::Rewind(float eased)
{
    // Cleared before Place(), which reads it to choose the look direction. No waypoint is reported
    // here; the next Apply() does that.
    backward = false;
    next = 0;
    Place(eased * Length());
}

void PathDriver::SetWaypointHandler(WaypointHandler handler)
{
    onWaypoint.Set(std::move(handler));
}

void PathDriver::Notify(int waypoint)
{
    if (onWaypoint)
    {
        onWaypoint(waypoint);
    }
}

}  // namespace ks

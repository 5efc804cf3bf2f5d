#include "platform/tween/path_driver.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

namespace ks
{

PathDriver::PathDriver(std::function<glm::vec3()> getter,
                       std::function<void(const glm::vec3&)> setter,
                       std::vector<glm::vec3> waypoints, bool isClosed)
    : get(std::move(getter)), set(std::move(setter)), points(std::move(waypoints)), closed(isClosed)
{
}

void PathDriver::Begin()
{
    const glm::vec3 start = get();
    points.insert(points.begin(), start);
    if (closed && points.size() > 1)
    {
        points.push_back(start);
    }
    reach.assign(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        reach[i] = reach[i - 1] + glm::length(points[i] - points[i - 1]);
    }
}

float PathDriver::Length() const
{
    return reach.empty() ? 0.0f : reach.back();
}

glm::vec3 PathDriver::PointAt(float distance) const
{
    if (distance <= 0.0f)
    {
        return points.front();
    }
    const auto after = std::upper_bound(reach.begin(), reach.end(), distance);
    if (after == reach.end())
    {
        return points.back();
    }
    const auto i = static_cast<std::size_t>(after - reach.begin());
    const float span = reach[i] - reach[i - 1];
    const float t = span > 0.0f ? (distance - reach[i - 1]) / span : 1.0f;
    return points[i - 1] + (points[i] - points[i - 1]) * t;
}

void PathDriver::Apply(float eased, float)
{
    const float distance = eased * Length();
    set(PointAt(distance));
    const int count = static_cast<int>(points.size());
    if (!backward)
    {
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

void PathDriver::OnLoopStart(bool toward)
{
    backward = toward;
    if (backward)
    {
        next = static_cast<int>(points.size()) - 2;
        return;
    }
    next = 0;
}

void PathDriver::Rewind(float eased)
{
    backward = false;
    next = 0;
    set(PointAt(eased * Length()));
}

void PathDriver::SetWaypointHandler(std::function<void(int)> handler)
{
    onWaypoint = std::move(handler);
}

void PathDriver::Notify(int waypoint)
{
    if (onWaypoint)
    {
        const auto handler = onWaypoint;
        handler(waypoint);
    }
}

}  // namespace ks

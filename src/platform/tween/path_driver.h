// PathDriver: a position carried along straight segments through a list of
// points, at constant speed along the whole path (the ease maps time to the
// distance travelled).
//
// Waypoint numbering: waypoint 0 is where the target stands when the path
// begins (read when the delay ends); waypoint k (k >= 1) is point k-1 of the
// list, that is its k-th point. Reaching waypoint i therefore means the target
// now heads for list point i. Waypoint 0 is reached when the tween starts
// moving and again at each restart loop; when the first point is where the
// target stands, waypoints 0 and 1 are reached together. A closed path ends
// with a segment back to waypoint 0, reached as waypoint count+1. Every
// waypoint passed in one step is reported, in order; the return legs of yoyo
// loops report them in reverse order.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/tween/tween_driver.h"

namespace ks
{

class PathDriver final : public TweenDriver
{
public:
    PathDriver(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               std::vector<glm::vec3> waypoints, bool isClosed);

    void Begin() override;
    float Length() const override;
    void Apply(float eased, float linear) override;
    void OnLoopStart(bool backward) override;
    void Rewind(float eased) override;
    void SetWaypointHandler(std::function<void(int)> handler) override;

private:
    glm::vec3 PointAt(float distance) const;
    void Notify(int waypoint);

    std::function<glm::vec3()> get;
    std::function<void(const glm::vec3&)> set;
    std::function<void(int)> onWaypoint;
    std::vector<glm::vec3> points;  // the list given; waypoints once begun
    std::vector<float> reach;       // distance along the path of each waypoint
    bool closed;
    bool backward = false;
    int next = 0;  // the next waypoint to report in the current direction
};

}  // namespace ks

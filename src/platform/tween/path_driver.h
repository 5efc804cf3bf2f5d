// PathDriver: a position carried through a list of points at constant speed
// along the whole path (the ease maps time to the distance travelled).
//
//     ks::PathOptions options;
//     options.closed = true;
//     auto path = std::make_unique<ks::PathDriver>(getPos, setPos, points, options);
//     manager.Create(std::move(path), 4.0f).SetSpeedBased();   // 4 units/s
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

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_handler.h"

namespace ks
{

enum class PathType
{
    Linear,      // straight segments between the points
    CatmullRom,  // a smooth curve through every point
};

struct PathOptions
{
    PathType type = PathType::Linear;
    // Adds a segment from the last point back to the start.
    bool closed = false;
    // A curved path is measured as this many straight pieces per segment,
    // which keeps its speed even; straight segments are measured exactly.
    int samplesPerSegment = 10;
    // Off at 0. Otherwise the target turns to look at the point that lies
    // this fraction of the whole path further on (needs a rotation setter).
    float lookAhead = 0.0f;
};

class PathDriver final : public TweenDriver
{
public:
    PathDriver(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
               std::vector<glm::vec3> waypoints, const PathOptions& pathOptions = {},
               Setter<glm::quat> orient = nullptr);

    void Begin() override;
    float Length() const override;
    void Apply(float eased, float linear) override;
    void OnLoopStart(bool backward) override;
    void Rewind(float eased) override;
    void SetWaypointHandler(WaypointHandler handler) override;

private:
    glm::vec3 PointAt(float distance) const;
    glm::vec3 CurvePoint(std::size_t segment, float t) const;
    void Place(float distance);
    void Notify(int waypoint);

    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    Setter<glm::quat> orient;
    TweenHandler<int> onWaypoint;
    PathOptions options;
    // The lists are the block pool's: a path started in play allocates
    // nothing once the pool has grown.
    PooledVector<glm::vec3> points;  // the list given; waypoints once begun
    PooledVector<float> reach;       // distance along the path of each waypoint
    // The measured pieces: distance at each sample and the spot it stands for.
    PooledVector<float> sampleReach;
    PooledVector<glm::vec3> samples;
    bool backward = false;
    int next = 0;  // the next waypoint to report in the current direction
};

}  // namespace ks

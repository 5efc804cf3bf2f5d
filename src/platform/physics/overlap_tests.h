// Exact overlap tests between shapes and the closest-point routines behind
// them: sphere queries, trigger contacts and the character controller all
// use these.
//
// Shapes are closed: two shapes that only touch overlap.
//
//     if (ks::Overlaps(ks::SphereShape{.centre = p, .radius = 2}, shape)) { ... }
#pragma once

#include "platform/physics/shapes.h"

namespace ks
{

glm::vec3 ClosestPointOnSegment(glm::vec3 point, glm::vec3 a, glm::vec3 b);
glm::vec3 ClosestPointOnBox(glm::vec3 point, const BoxShape& box);

// The closest points between segments p0-p1 and q0-q1 (either may be a point).
void ClosestPointsOfSegments(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, glm::vec3& onP,
                             glm::vec3& onQ);

// Distance between the segment a-b and the solid box, with the closest points.
// When the segment enters the box the distance is 0 and both points are one
// point of the segment inside the box.
float SegmentBoxDistance(glm::vec3 a, glm::vec3 b, const BoxShape& box, glm::vec3& onSegment,
                         glm::vec3& onBox);

bool Overlaps(const SphereShape& sphere, const Shape& shape);
bool Overlaps(const Shape& first, const Shape& second);

}  // namespace ks

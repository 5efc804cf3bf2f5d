// Reformation: the police pack's formation. Lays the members out on
// concentric rings around the pack's centre, ring 0 (radius 0, the centre
// itself) first, then ring k at radius k x verticalDistance.
// agentsPerCircle[k] members go on ring k, the first straight ahead (local
// +z) and the rest clockwise seen from above, spread evenly over the whole
// circle even when the ring is not full. Each member's angle is written to
// the debug log as "ROTATE TO ANGLE 90".
//
//     Reformation(members, 2.0f, {1, 4});   // 5 members: the centre, then 0, 90, 180, 270 at 2
//
// Fewer than two units are left where they are. Members left over once the
// rings are used up keep their positions; a ring of 0 (or, against the
// authored data's contract, a negative count) places nobody and the next
// ring is used. Every call places all members anew.
#pragma once

#include <span>
#include <string>

namespace ks
{
class Transform;
}

void Reformation(std::span<ks::Transform* const> units, float verticalDistance,
                 std::span<const int> agentsPerCircle);

// "ROTATE TO ANGLE " followed by the angle in the shortest form that reads
// back as the same float: "ROTATE TO ANGLE 0", "... 72", "... 51.42857".
std::string RotateToAngleLine(float degrees);

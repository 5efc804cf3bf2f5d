// Rotation helpers in the game's convention: left-handed, Y up, +Z forward,
// +X right; yaw a turns +Z toward +X, so the direction of yaw a is
// (sin a, 0, cos a). Euler angles are degrees applied Z, then X, then Y
// (q = qY * qX * qZ) and read back each in 0..360.
//
//     glm::quat facing = ks::LookRotation(target - position);
//     rotation = ks::RotateTowards(rotation, facing, turnSpeed * ks::Time::DeltaTime());
//     float yaw = ks::ToEuler(rotation).y;
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ks
{

inline constexpr glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 WORLD_FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 WORLD_RIGHT{1.0f, 0.0f, 0.0f};

// The rotation from Euler angles in degrees (x pitch, y yaw, z roll).
glm::quat FromEuler(const glm::vec3& degrees);
// The Euler angles of a rotation, each in 0..360 degrees. At a pitch of
// exactly +-90 the roll is folded into the yaw and read back as 0.
glm::vec3 ToEuler(const glm::quat& rotation);

// The rotation whose +Z points along forward and whose +Y is as close to up
// as possible. A zero forward gives the identity; a forward parallel to up
// gives the shortest turn from +Z onto forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = WORLD_UP);

// Turns from toward to by at most maxDegrees, never overshooting.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// The angle between two rotations in degrees, 0..180.
float Angle(const glm::quat& a, const glm::quat& b);

// Moves current toward target by at most maxDistance, never overshooting.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

}  // namespace ks

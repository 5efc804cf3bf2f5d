// Steering maths of the ride: the track's lateral bounds, the smoothing that
// slides the bicycle toward its lateral target, and the lean about z that
// follows sideways motion and returns to upright. Pure functions of their
// arguments (the frame's delta time included), so FreeMove feeds them the
// settings and the frame, and tests feed them tables.
//
//     x = Runner::SmoothApproach(x, pastX, targetX, settings.SlideSpeed, dt);
//     z = Runner::RotateZ(direction, angles, settings.AngularSpeed, dt);
//     z = Runner::ReverseZ(angles, settings.ReverseAngularSpeed, dt);
#pragma once

#include <glm/vec3.hpp>

namespace Runner
{

// The track's lateral range in world x; not symmetric about 0.
inline constexpr float MIN_POSITION_X = -4.9f;
inline constexpr float MAX_POSITION_X = 5.4f;
// The lean about z never exceeds this many degrees either way.
inline constexpr float MAX_LEAN_ANGLE = 20.0f;

// An angle in degrees reduced to -180..180 (above 180 after the modulo it
// goes negative).
float SignedAngle(float degrees);

// The lateral value after one step of dt toward targetPosition, with
// k = dt * speed:
//     v = (targetPosition - pastTargetPosition) / k
//     result = targetPosition - v + (pastPosition - pastTargetPosition + v) * e^-k
// A step with k of 0 or less (no time passed, or no stiffness) leaves
// pastPosition as it is, the formula's limit there, instead of dividing by 0.
float SmoothApproach(float pastPosition, float pastTargetPosition, float targetPosition,
                     float speed, float dt);

// The lean after a step: angles.z reduced to -180..180, minus
// angularSpeed * inputs.x * dt, held inside the lean limit. Moving toward +x
// leans toward negative z.
float RotateZ(const glm::vec3& inputs, const glm::vec3& angles, float angularSpeed, float dt);

// The lean taken back toward upright by reverseAngularSpeed * dt degrees,
// never swinging past 0; a lean of exactly 0 stays 0.
float ReverseZ(const glm::vec3& angles, float reverseAngularSpeed, float dt);

}  // namespace Runner

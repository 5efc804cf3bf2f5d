// Scalar helpers the game's steering and turning code leans on: stepping a
// value toward a target by at most a given amount, and angle arithmetic in
// degrees that wraps correctly across 0/360.
//
//     speed = ks::MoveTowards(speed, maxSpeed, acceleration * ks::Time::DeltaTime());
//     float turn = ks::DeltaAngle(currentYaw, targetYaw);  // -180..180
#pragma once

namespace ks
{

// Moves current toward target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);

// The signed shortest difference from current to target, in degrees, in
// (-180, 180]. DeltaAngle(350, 10) is 20; DeltaAngle(10, 350) is -20.
float DeltaAngle(float current, float target);

// value wrapped into [0, length); Repeat(-30, 360) is 330.
float Repeat(float value, float length);

}  // namespace ks

// ChaseFormation: where the police pack's members run while it chases the
// bicycle. The pack's centre closes in right behind the bicycle, on its line;
// the camera looks at the rider from behind and above along that same line,
// so a member at the centre would stand between the camera and the rider
// and hide him. In a chase the members run beside and behind him instead,
// in pairs, a V that opens back from the centre:
//
//     member  0      1      2      3      4      5      6 ...
//     x      +1.3   -1.3   +1.8   -1.8   +2.3   -2.3   +2.8
//     z       0      0     -1.6   -1.6   -3.2   -3.2   -4.8
//
// The first pair runs level with the centre, at the rider's shoulders once
// the pack has closed in; each pair after it half a unit wider and 1.6
// further back, low enough under the camera's line to the rider. Only where
// the members stand changes: the pack's centre moves as it always does, so a
// chase, a catch and the caught ending take the time they did.
//
//     ChaseFormation(members);           // each at its slot, local to the pack
//     glm::vec3 slot = ChaseSlot(2);     // (1.8, 0, -1.6)
#pragma once

#include <glm/vec3.hpp>
#include <span>

namespace ks
{
class Transform;
}

// Sideways distance of the first pair from the pack's centre, world units.
inline constexpr float CHASE_FIRST_SIDE = 1.3f;
// Each pair after the first: this much wider and this much further back.
inline constexpr float CHASE_WIDEN = 0.5f;
inline constexpr float CHASE_ROW_BACK = 1.6f;

// The local position of the member at index (0 the first), right side first.
glm::vec3 ChaseSlot(int index);

// Puts units[i] at ChaseSlot(i), as local positions under the pack.
void ChaseFormation(std::span<ks::Transform* const> units);

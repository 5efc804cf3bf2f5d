/*
 * Computes a pack member's place from its index alone, whatever the pack's size.
 */
#include "hazards/chase_formation.h"

#include <cstddef>

#include "platform/engine/transform.h"

glm::vec3 ChaseSlot(int index)
{
    // Index 5: row 2, side -1, x = -(1.3 + 0.5 * 2) = -2.3.
    const int row = index / 2;
    const float side = index % 2 == 0 ? 1.0f : -1.0f;
    const float along = static_cast<float>(row);
    return {side * (CHASE_FIRST_SIDE + CHASE_WIDEN * along), 0.0f, -CHASE_ROW_BACK * along};
}

void ChaseFormation(std::span<ks::Transform* const> units)
{
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        units[i]->SetLocalPosition(ChaseSlot(static_cast<int>(i)));
    }
}

/*
 * Places the pack's members by walking the unit list once, cutting off one ring's share at a time,
 * and logs each angle through a stack buffer.
 */
#include "hazards/reformation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "platform/debug_log.h"
#include "platform/engine/transform.h"

namespace
{
// The line for one angle, written into a buffer on the stack, so that a
// reformation logs without heap room.
struct AngleLine
{
    explicit AngleLine(float degrees)
    {
        constexpr std::string_view prefix = "ROTATE TO ANGLE ";
        char* at = std::copy(prefix.begin(), prefix.end(), text);
        // The prefix takes 16 of the 64 characters, leaving ample room for the shortest form of a
        // float, so the result's error code is not checked.
        length = static_cast<std::size_t>(std::to_chars(at, text + sizeof text, degrees).ptr - text);
    }
    std::string_view View() const { return {text, length}; }

    char text[64];
    std::size_t length = 0;
};
}  // namespace

void Reformation(std::span<ks::Transform* const> units, float verticalDistance,
                 std::span<const int> agentsPerCircle)
{
    const std::size_t n = units.size();
    if (n < 2)
    {
        return;
    }
    std::size_t start = 0;
    for (std::size_t ring = 0; start < n && ring < agentsPerCircle.size(); ++ring)
    {
        // A negative count would step the ring's start backwards; it places
        // nobody, like 0.
        const std::size_t wanted = static_cast<std::size_t>(std::max(agentsPerCircle[ring], 0));
        // The last ring takes whoever is left: 5 units on {1, 6} put four on ring 1, 90 degrees
        // apart.
        const std::size_t end = std::min(start + wanted, n);
        const std::size_t count = end - start;
        // Radius follows the ring's index, so an empty ring still leaves its gap.
        const float radius = static_cast<float>(ring) * verticalDistance;
        for (std::size_t j = 0; j < count; ++j)
        {
            const float theta = 360.0f / static_cast<float>(count) * static_cast<float>(j);
            ks::Debug::Log(AngleLine(theta).View());
            const float radians = glm::radians(theta);
            // A null unit keeps its slot and its logged angle; the others do not close up.
            if (units[start + j] != nullptr)
            {
                // Sine on x and cosine on z put 0 degrees at +z and 90 at +x.
                units[start + j]->SetLocalPosition(
                    glm::vec3(std::sin(radians), 0.0f, std::cos(radians)) * radius);
            }
        }
        start = end;
    }
}

std::string RotateToAngleLine(float degrees)
{
    return std::string(AngleLine(degrees).View());
}

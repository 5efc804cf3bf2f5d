/*
 * Holds the one drawing size shared by the whole program.
 */
#include "platform/rendering/screen.h"

#include <glm/common.hpp>

namespace ks::Screen
{

namespace
{
glm::ivec2 size = DEFAULT_SIZE;
}

glm::ivec2 Size()
{
    return size;
}
int Width()
{
    return size.x;
}
int Height()
{
    return size.y;
}
void SetSize(glm::ivec2 value)
{
    // Clamped per axis: (0, 720) becomes (1, 720).
    size = glm::max(value, glm::ivec2(1));
}

}  // namespace ks::Screen

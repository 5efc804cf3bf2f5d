#include "platform/math/scalar.h"

#include <cmath>

namespace ks
{

float MoveTowards(float current, float target, float maxDelta)
{
    const float difference = target - current;
    if (std::fabs(difference) <= maxDelta)
    {
        return target;
    }
    return current + std::copysign(maxDelta, difference);
}

float DeltaAngle(float current, float target)
{
    float difference = Repeat(target - current, 360.0f);
    if (difference > 180.0f)
    {
        difference -= 360.0f;
    }
    return difference;
}

float Repeat(float value, float length)
{
    float wrapped = value - std::floor(value / length) * length;
    // Rounding can land exactly on length for values a hair below a multiple.
    if (wrapped >= length)
    {
        wrapped -= length;
    }
    return wrapped;
}

}  // namespace ks

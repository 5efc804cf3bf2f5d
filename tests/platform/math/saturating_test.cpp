/*
 * Checks 32-bit add, subtract and multiply that clamp to the nearest end of the range, using a
 * table of operand pairs with all three expected results.
 */
#include "platform/math/saturating.h"

#include <gtest/gtest.h>

namespace ks
{
namespace
{

constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

TEST(Saturating, StopsAtTheEndsOfTheTypeInsteadOfWrapping)
{
    struct Case
    {
        std::int32_t a;
        std::int32_t b;
        std::int32_t sum;
        std::int32_t difference;
        std::int32_t product;
    };
    // In the last row 214748365 * 10 is 2147483650, just 3 past MAX; MIN * -1 is 1 past it.
    const Case cases[] = {
        {2, 3, 5, -1, 6},
        {MAX, 1, MAX, MAX - 1, MAX},
        {MAX, MAX, MAX, 0, MAX},
        {MIN, -1, MIN, MIN + 1, MAX},
        {MIN, 1, MIN + 1, MIN, MIN},
        {-5, MAX, MAX - 5, MIN, MIN},
        {214748365, 10, 214748375, 214748355, MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.difference);
        EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.product);
    }
}

}  // namespace
}  // namespace ks

// Compares a vector with the one expected, component by component, so a
// failure names the axis that is off.
//
//     ks::testing::ExpectNear(transform.Forward(), {1, 0, 0});
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace ks::testing
{

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace ks::testing

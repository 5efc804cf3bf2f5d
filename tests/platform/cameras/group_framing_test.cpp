#include "platform/cameras/group_framing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

namespace ks
{
namespace
{

TEST(GroupFraming, CentreIsTheWeightedAverage)
{
    // The arrest's group: the thief weighted 0.7, the policeman 0.3.
    const std::vector<GroupMember> members{{.position = {0, 0, 0}, .weight = 0.7f},
                                           {.position = {10, 0, 0}, .weight = 0.3f}};
    const GroupBounds bounds = MeasureGroup(members);
    ASSERT_TRUE(bounds.valid);
    EXPECT_NEAR(bounds.centre.x, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bounds.centre.y, 0.0f);
    // The farther member, seven units from the centre, bounds the group.
    EXPECT_NEAR(bounds.radius, 7.0f, 1e-5f);
}

TEST(GroupFraming, RadiiWidenTheBoundsAndWeightlessMembersAreLeftOut)
{
    const std::vector<GroupMember> members{{.position = {0, 0, 0}, .weight = 1.0f, .radius = 1.0f},
                                           {.position = {0, 0, 4}, .weight = 1.0f, .radius = 0.5f},
                                           {.position = {100, 0, 0}, .weight = 0.0f},
                                           {.position = {-100, 0, 0}, .weight = -2.0f}};
    const GroupBounds bounds = MeasureGroup(members);
    ASSERT_TRUE(bounds.valid);
    EXPECT_NEAR(bounds.centre.z, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.radius, 3.0f, 1e-5f);
}

TEST(GroupFraming, NothingToFrameWithoutPositiveWeight)
{
    EXPECT_FALSE(MeasureGroup({}).valid);
    const std::vector<GroupMember> weightless{{.position = {1, 2, 3}, .weight = 0.0f}};
    EXPECT_FALSE(MeasureGroup(weightless).valid);
}

TEST(GroupFraming, DistanceFitsTheNarrowerViewAngle)
{
    // Tall view (portrait): the horizontal angle is the narrow one.
    const float fov = 60.0f;
    const float aspect = 0.5f;
    const float distance = FramingDistance(2.0f, fov, aspect);
    const float halfHorizontal = std::atan(std::tan(glm::radians(fov) * 0.5f) * aspect);
    EXPECT_NEAR(std::asin(2.0f / distance), halfHorizontal, 1e-5f);
    // Wide view: the vertical angle decides; r / sin(30 degrees) = 2r.
    EXPECT_NEAR(FramingDistance(2.0f, fov, 2.0f), 4.0f, 1e-4f);
    EXPECT_EQ(FramingDistance(0.0f, fov, 1.0f), 0.0f);
}

}  // namespace
}  // namespace ks

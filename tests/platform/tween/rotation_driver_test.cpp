/*
 * Steps rotation tweens by hand and checks the quaternion they leave behind. The drivers read and
 * write the fixture's rotation through a pair of lambdas, so a test can overwrite that member
 * between two steps and act as a second writer. Results are read back as a heading in degrees, or
 * compared as whole orientations.
 */
#include "platform/tween/rotation_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/math/rotation.h"
#include "platform/tween/tween_manager.h"

namespace ks
{
namespace
{

float Yaw(const glm::quat& q)
{
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    // atan2 gives -180 to 180, so a heading of 225 arrives as -135 and is lifted by 360.
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

class RotationTest : public ::testing::Test
{
protected:
    Tween RotateBy(const glm::vec3& euler, float duration, RotateSpace space = RotateSpace::World)
    {
        return tweens.Create(std::make_unique<RotateByDriver>(
                                 [this] { return rotation; },
                                 [this](const glm::quat& q) { rotation = q; }, euler, space),
                             duration);
    }

    Tween RotateTo(const glm::vec3& euler, float duration)
    {
        return tweens.Create(std::make_unique<RotateToDriver>(
                                 [this] { return rotation; },
                                 [this](const glm::quat& q) { rotation = q; }, FromEuler(euler)),
                             duration);
    }

    TweenManager tweens;
    // glm takes w first, so this is the identity.
    glm::quat rotation{1, 0, 0, 0};
};

TEST_F(RotationTest, RotateByPastAFullTurnPassesEveryAngle)
{
    // 450 degrees ends at the same orientation as 90. Halfway must read 225; interpolating towards
    // the end orientation would give 45.
    RotateBy({0, 450, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f);
    EXPECT_NEAR(Yaw(rotation), 225.0f, 1e-3f);
    tweens.Advance(0.5f);
    EXPECT_NEAR(Yaw(rotation), 90.0f, 1e-3f);
}

TEST_F(RotationTest, TwoRotateBysOnOneTargetSum)
{
    RotateBy({0, 90, 0}, 1.0f);
    RotateBy({0, 360, 0}, 0.5f).SetEase(Ease::Linear);
    tweens.Advance(0.25f);
    const float first = 90.0f * Evaluate(DEFAULT_EASE, 0.25f);
    EXPECT_NEAR(Yaw(rotation), first + 180.0f, 1e-3f);
    tweens.Advance(1.0f);
    EXPECT_NEAR(Yaw(rotation), 90.0f, 1e-3f);
}

TEST_F(RotationTest, RotateByAddsOnlyWhatItMovedSinceItsLastWrite)
{
    // Another writer resets the rotation to a lean halfway through: the spin
    // adds its remaining half turn about the world up on top of that.
    const glm::quat lean = FromEuler({0, 0, 20});
    rotation = lean;
    RotateBy({0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f);
    rotation = lean;
    tweens.Advance(0.5f);
    // q and -q are the same orientation, hence the absolute dot product. A world turn multiplies
    // from the left, the local one below from the right.
    EXPECT_NEAR(std::abs(glm::dot(rotation, FromEuler({0, 180, 0}) * lean)), 1.0f, 1e-5f);

    rotation = lean;
    RotateBy({0, 90, 0}, 1.0f, RotateSpace::Local);
    tweens.Advance(1.0f);
    EXPECT_NEAR(std::abs(glm::dot(rotation, lean * FromEuler({0, 90, 0}))), 1.0f, 1e-5f);
}

TEST_F(RotationTest, RotateToTakesTheShortWay)
{
    rotation = FromEuler({0, 350, 0});
    RotateTo({0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f);
    // The short arc from 350 to 10 is 20 degrees, so halfway is 0. A tiny negative yaw plus 360
    // rounds to 360, which fmod folds to 0.
    EXPECT_NEAR(std::fmod(Yaw(rotation), 360.0f), 0.0f, 1e-3f);
    tweens.Advance(0.5f);
    EXPECT_NEAR(Yaw(rotation), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace ks

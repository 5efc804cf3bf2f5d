#include "thief/bicycle_circle.h"

#include <gtest/gtest.h>

#include "platform/math/scalar.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Thief::BicycleCircle;

constexpr float DT = 1.0f / 60.0f;

// A circle spinning at 90 degrees per second whose ring rests at local z 0.2
// and bobs 0.5 up over 0.5 s legs.
class BicycleCircleTest : public ks::testing::EngineFixture
{
protected:
    void SetUp() override
    {
        SceneObject& object = SceneObject::Create("Circle");
        SceneObject& ring = SceneObject::Create({.name = "Ring", .parent = &object.GetTransform()});
        ring.GetTransform().SetLocalPosition({0.0f, 0.0f, REST_Z});
        circle = &object.AddComponent<BicycleCircle>();
        circle->_rotationSpeed = 90.0f;
        circle->moveDistance = 0.5f;
        circle->time = 0.5f;
        circle->rotator = &ring.GetTransform();
        rotator = &ring.GetTransform();
    }

    float Spin() const { return rotator->LocalEulerAngles().z; }
    float Height() const { return rotator->LocalPosition().z; }

    static constexpr float REST_Z = 0.2f;
    BicycleCircle* circle = nullptr;
    ks::Transform* rotator = nullptr;
};

TEST_F(BicycleCircleTest, SpinsAndBobsFromTheFirstFrame)
{
    Frames(30);  // half a second: one leg of the bob
    EXPECT_NEAR(Spin(), 90.0f * 30 * DT, 0.01f);
    EXPECT_NEAR(Height(), REST_Z + 0.5f, 1e-4f) << "at the top of the bob after one leg";
    Frames(30);
    EXPECT_NEAR(Spin(), 90.0f * 60 * DT, 0.01f);
    EXPECT_NEAR(Height(), REST_Z, 1e-4f) << "the yoyo brings it back down";
    Frames(15);
    EXPECT_GT(Height(), REST_Z + 0.05f) << "and the bob loops on";
}

TEST_F(BicycleCircleTest, HideStopsTheSpinAndShrinksAtOnceOrOverPointFourSeconds)
{
    struct Case
    {
        bool immediately;
        int framesToHalfway;  // frames after which the scale is checked mid-way
    };
    for (const Case c : {Case{true, 0}, Case{false, 12}})
    {
        SCOPED_TRACE(c.immediately ? "immediately" : "animated");
        SetUp();
        Frames(10);
        const float spunBefore = Spin();
        circle->Hide(c.immediately);
        const glm::vec3 scaleNow = circle->GetTransform().LocalScale();
        if (c.immediately)
        {
            EXPECT_EQ(scaleNow, glm::vec3(0.0f)) << "gone in the same frame";
        }
        else
        {
            EXPECT_EQ(scaleNow, glm::vec3(1.0f)) << "the shrink starts with the next tween step";
            Frames(c.framesToHalfway);
            const float mid = circle->GetTransform().LocalScale().x;
            EXPECT_GT(mid, 0.0f);
            EXPECT_LT(mid, 1.0f);
        }
        const float heightBefore = Height();
        Frames(25);  // past 0.4 s in every case
        EXPECT_EQ(circle->GetTransform().LocalScale(), glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(Spin(), spunBefore) << "no spin after Hide";
        EXPECT_NE(Height(), heightBefore) << "the bob is left running";
    }
}

// The rest height is the one seen at the very first start, so a second start
// in mid-bob and a stop still bring the ring home.
TEST_F(BicycleCircleTest, StopRotatingSettlesAtTheFirstRestHeightInHalfALeg)
{
    Frames(10);
    circle->StartRotating(45.0f);
    Frames(10);
    const float spun = Spin();
    circle->StopRotating();
    Frames(15);  // 0.25 s: half a leg
    EXPECT_NEAR(Height(), REST_Z, 1e-4f);
    Frames(40);
    EXPECT_NEAR(Height(), REST_Z, 1e-4f) << "the bob is over";
    EXPECT_FLOAT_EQ(Spin(), spun);
}

TEST_F(BicycleCircleTest, AStartInMidBobBobsFromThereToTheRestHeightPlusTheDistance)
{
    Frames(15);
    const float spun = Spin();
    circle->StartRotating(-180.0f);
    Frames(30);
    EXPECT_NEAR(Height(), REST_Z + 0.5f, 1e-4f) << "the new bob's top is the first rest + 0.5";
    EXPECT_NEAR(ks::DeltaAngle(spun, Spin()), -180.0f * 30 * DT, 0.05f) << "spins the new way";
}

}  // namespace

/*
 * Checks that a Ref reads as null once its target is gone, doesn't come back to life when a new
 * object is made, and casts by the target's real type. Destruction takes effect at the end of the
 * frame, so a test calls Destroy and steps one frame before it expects null.
 */
#include "platform/engine/ref.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class Seat : public Component
{
};

class RefTest : public ks::testing::EngineFixture
{
};

TEST_F(RefTest, ReadsAsNullOnceTheTargetIsDeletedAtTheEndOfTheFrame)
{
    SceneObject& bike = SceneObject::Create("Bike");
    Ref<SceneObject> object = bike;
    Ref<Transform> transform = bike.GetTransform();
    Ref<Seat> seat = bike.AddComponent<Seat>();
    // Converted to the base type, to show that such a reference turns null as well.
    Ref<Component> asComponent = seat;

    Destroy(bike);
    EXPECT_EQ(object.Get(), &bike) << "still there until the end of the frame";
    EXPECT_TRUE(seat->IsBeingDestroyed());
    Frames(1);

    EXPECT_FALSE(object);
    EXPECT_FALSE(IsAlive(transform));
    EXPECT_EQ(seat.Get(), nullptr);
    EXPECT_EQ(asComponent, nullptr);
    EXPECT_EQ(object, Ref<SceneObject>());
}

TEST_F(RefTest, AReusedSlotDoesNotRevive)
{
    Ref<SceneObject> old = SceneObject::Create("Old");
    Destroy(*old);
    Frames(1);
    // Made after the old one went, likely in its slot.
    Ref<SceneObject> fresh = SceneObject::Create("Fresh");

    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(fresh->Name(), "Fresh");
    EXPECT_FALSE(old == fresh);
}

TEST_F(RefTest, CastsFollowTheTargetsType)
{
    SceneObject& bike = SceneObject::Create("Bike");
    Ref<Component> seat = bike.AddComponent<Seat>();
    // A plain Component is no Seat, so the cast below gives null.
    Ref<Component> other = bike.AddComponent<Component>();

    EXPECT_EQ(RefCast<Seat>(seat).Get(), bike.GetComponent<Seat>());
    EXPECT_FALSE(RefCast<Seat>(other));
    EXPECT_TRUE(seat == Ref<Seat>(bike.GetComponent<Seat>()));
}

}  // namespace
}  // namespace ks

/*
 * Checks the transform arithmetic and the hierarchy operations: world poses, conversions between
 * spaces, reparenting, sibling order and turning. Most cases use turns of 90 or 180 degrees about
 * Y, so the expected values can be worked out by hand; a yaw of 90 turns +Z into +X and +X into
 * -Z. Positions and directions are compared with a tolerance because rotations leave rounding
 * errors.
 */
#include "platform/engine/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/expect_near.h"

namespace ks
{
namespace
{

using ks::testing::ExpectNear;

class TransformTest : public ks::testing::EngineFixture
{
protected:
    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        return SceneObject::Create({.name = name, .parent = parent}).GetTransform();
    }
};

TEST_F(TransformTest, WorldPoseComposesTheParentChain)
{
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({0, 0, 1});

    // The parent's forward is +X; one local unit is two world units.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // Moving the parent moves the cached world pose of the child.
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});
    child.SetPosition({0, 5, -4});
    // The way back: the offset (0,0,-4) from the parent turns into (4,0,0) along its axes and
    // halves to (2,0,0).
    ExpectNear(child.LocalPosition(), {2, 0, 0});
}

TEST_F(TransformTest, PointsDirectionsAndVectorsConvertBothWays)
{
    Transform& t = Make("T");
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 90, 0});
    t.SetLocalScale({2, 1, 1});

    // A point takes scale, rotation and position: (1,0,0) becomes (2,0,0), then (0,0,-2), then
    // (1,2,1).
    ExpectNear(t.TransformPoint({1, 0, 0}), {1, 2, 1});
    ExpectNear(t.InverseTransformPoint({1, 2, 1}), {1, 0, 0});
    // A direction is only rotated, so its length stays 1; a vector, further down, is scaled as
    // well and has length 2.
    ExpectNear(t.TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(t.InverseTransformDirection({0, 0, -1}), {1, 0, 0});
    ExpectNear(t.TransformVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(t.InverseTransformVector({0, 0, -2}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentKeepingOrNotKeepingTheWorldPose)
{
    Transform& seat = Make("Seat");
    seat.SetPosition({5, 1, 0});
    seat.SetEulerAngles({0, 180, 0});
    seat.SetLocalScale({2, 2, 2});

    Transform& kept = Make("Kept");
    kept.SetPosition({5, 1, 4});
    kept.SetEulerAngles({0, 90, 0});
    kept.SetParent(&seat, true);
    ExpectNear(kept.Position(), {5, 1, 4});
    EXPECT_NEAR(kept.EulerAngles().y, 90.0f, 1e-3f);
    ExpectNear(kept.LossyScale(), {1, 1, 1});
    // The world offset (0,0,4) is turned back by 180 degrees to (0,0,-4) and halved by the seat's
    // scale. The local scale halves too, which keeps the world scale at 1.
    ExpectNear(kept.LocalPosition(), {0, 0, -2});

    Transform& moved = Make("Moved");
    moved.SetLocalPosition({0, 0, 1});
    moved.SetParent(&seat, false);
    ExpectNear(moved.LocalPosition(), {0, 0, 1});
    // Here the local pose is kept, so the object jumps: (0,0,1) doubles, turns to (0,0,-2) and is
    // added to (5,1,0).
    ExpectNear(moved.Position(), {5, 1, -2});

    kept.SetParent(nullptr, true);
    EXPECT_EQ(kept.Parent(), nullptr);
    ExpectNear(kept.Position(), {5, 1, 4});
}

TEST_F(TransformTest, ReparentUnderItsOwnDescendantIsRefused)
{
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    a.SetParent(&b);
    // An object counts as its own descendant. Either call would close a loop in the parent chain,
    // and a walk up to the root would never end.
    a.SetParent(&a);

    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 2u);
    EXPECT_TRUE(
        log.Contains("Object \"A\" cannot be moved under \"B\", which is itself or one of "
                     "its children"));
}

TEST_F(TransformTest, SiblingOrderAndMakeLastChild)
{
    Transform& parent = Make("P");
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &parent);
    Transform& c = Make("c", &parent);
    auto order = [&]
    {
        std::string names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        {
            names += parent.GetChild(i).GetObject().Name();
        }
        return names;
    };

    a.SetAsLastSibling();
    EXPECT_EQ(order(), "bca");
    // The index counts after the child has been taken out: "bca" without a is "bc", and inserting
    // at 1 gives "bac".
    a.SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cba");
    // An index past the end is clamped to the last place, here 2.
    b.SetSiblingIndex(99);
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(b.GetSiblingIndex(), 2u);

    // "Move under a parent keeping the world position and make it the last
    // child", as the game does with a rider and a seat.
    Transform& other = Make("other");
    other.SetParent(&parent, true);
    other.SetAsLastSibling();
    EXPECT_EQ(order(), "cabother");
    EXPECT_EQ(parent.FindChild("other"), &other);
}

TEST_F(TransformTest, TranslateAlongOwnAxesOrTheWorlds)
{
    Transform& t = Make("T");
    t.SetEulerAngles({0, 90, 0});
    // Without a space argument the offset follows the object's own axes: its forward is +X, so z =
    // 2 moves it along world X.
    t.Translate({0, 0, 2});
    ExpectNear(t.Position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.Position(), {2, 0, 2});
}

TEST_F(TransformTest, RotateAboutOwnLocalAxis)
{
    Transform& t = Make("T");
    t.SetEulerAngles({0, 90, 0});
    // About its own X (which points at world -Z) by 90: forward tips down.
    t.Rotate({1, 0, 0}, 90.0f);
    ExpectNear(t.Forward(), {0, -1, 0});
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({1, 0, 0}, 90.0f, Space::World);
    // The world X axis coincides with the object's forward, so forward stays and only up turns,
    // from +Y to +Z.
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtAPointOrATransform)
{
    Transform& t = Make("T");
    t.SetPosition({1, 0, 1});
    t.LookAt(glm::vec3(1, 0, 5));
    ExpectNear(t.Forward(), {0, 0, 1});
    Transform& target = Make("Target");
    target.SetPosition({4, 0, 1});
    // Only the target's position matters: from (1,0,1) to (4,0,1) is straight along +X, a yaw of
    // 90.
    t.LookAt(target);
    ExpectNear(t.Forward(), {1, 0, 0});
    EXPECT_NEAR(t.EulerAngles().y, 90.0f, 1e-3f);
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentIntoAnotherSceneMovesTheWholeHierarchy)
{
    Scene& other = engine.Scenes().CreateScene("Other");
    Transform& root = SceneObject::Create({.name = "R", .scene = &other}).GetTransform();
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    a.SetParent(&root);
    // Only A was reparented, but B below it has to change scene too.
    EXPECT_EQ(&b.GetObject().GetScene(), &other);
    // A now hangs under R, so R remains the scene's single root.
    EXPECT_EQ(other.RootCount(), 1u);
}

}  // namespace
}  // namespace ks

/*
 * Checks how an object pool builds, hands out, takes back and destroys copies of a template
 * component in a running engine scene. The fixture supplies one template object and one parent
 * transform, and each test builds its own pool from them, or from a template file or a component
 * of its own. The tests follow an object from creation ahead of use, through Pop and Push, to
 * shrinking or clearing, and compare the pool's counters with what the scene holds. Destroyed
 * objects are counted only after a frame has run, so destruction is followed by Frames before the
 * scene is searched.
 */
#include "pool/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Pooling::ObjectPool;

class Token : public ks::Component
{
};
// Registers Token under the name that template files use in their type field and that the pool's
// error messages print. Copying a template needs this registration, as the test with an
// unregistered component shows.
const ks::ComponentType<Token> TOKEN_COMPONENT("PoolTestToken");

class ObjectPoolTest : public ks::testing::EngineFixture
{
protected:
    // The template is itself a Token in the scene and stays outside the shelf, so the shelf's
    // children are the pool's copies alone, while a search for Tokens finds the template as well.
    ObjectPoolTest()
    {
        SceneObject& source = SceneObject::Create("Token");
        templateToken = &source.AddComponent<Token>();
        shelf = &SceneObject::Create("Shelf").GetTransform();
    }

    // Live copies of the template (every Token but the template itself).
    int LiveCopies() { return static_cast<int>(ks::FindAllOfType<Token>(true).size()) - 1; }

    Token* templateToken = nullptr;
    ks::Transform* shelf = nullptr;
};

TEST_F(ObjectPoolTest, ConstructionCreatesTheCapacityInactiveUnderTheParent)
{
    ObjectPool<Token> pool(*templateToken, 3, shelf);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(pool.Template().Get(), templateToken);
    EXPECT_EQ(pool.Parent(), shelf);
    ASSERT_EQ(shelf->ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(shelf->GetChild(i).GetObject().ActiveSelf());
    }
}

// Starting from capacity 0 makes each of the first two pops grow the pool, so the capacity reads 1
// and then 2 with nothing left inactive.
TEST_F(ObjectPoolTest, PopHandsOutTheOldestAndGrowsByOneWhenNoneIsLeft)
{
    ObjectPool<Token> empty(*templateToken, 0, shelf);
    Token* first = empty.Pop(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(empty.Capacity(), 1) << "a pool of 0 popped once owns one";
    EXPECT_TRUE(first->GetObject().ActiveSelf());

    Token* second = empty.Pop(false);
    EXPECT_EQ(empty.Capacity(), 2) << "all handed out: grows by exactly one";
    EXPECT_FALSE(second->GetObject().ActiveSelf()) << "left inactive without autoEnable";
    EXPECT_EQ(empty.InactiveCount(), 0);

    // Returned in the reverse of their creation order, so the pops below can tell the order of
    // return from the order of creation.
    empty.Push(second);
    empty.Push(first);
    EXPECT_EQ(empty.Pop(true), second) << "oldest returned first";
    EXPECT_EQ(empty.Pop(true), first);
    EXPECT_EQ(empty.Capacity(), 2);
}

TEST_F(ObjectPoolTest, PreparedObjectsAreTakenInOrderWhenThePoolGrowsAndBuiltOnlyOnce)
{
    ObjectPool<Token> pool(*templateToken, 0, shelf);
    pool.Prepare(3);
    EXPECT_EQ(LiveCopies(), 3);
    EXPECT_EQ(pool.PreparedCount(), 3);
    EXPECT_EQ(pool.Capacity(), 0) << "built ahead, not owned yet";
    ASSERT_EQ(shelf->ChildCount(), 3u);
    std::vector<Token*> ahead;
    for (std::size_t i = 0; i < 3; ++i)
    {
        ahead.push_back(shelf->GetChild(i).GetObject().GetComponent<Token>());
        EXPECT_FALSE(ahead.back()->GetObject().ActiveSelf()) << "prepared object " << i;
    }
    // A prepared object destroyed while it waits is passed over.
    ks::Destroy(ahead[1]->GetObject());

    // No frame has run since the Destroy above, so the pool has to recognise a destroyed object
    // before the engine has finished removing it. Taking a prepared object is what raises the
    // capacity: 0 to 1 here, then 2 with the last prepared one, and 3 once a new one must be
    // built.
    Token* first = pool.Pop(true);
    EXPECT_EQ(first, ahead[0]);
    EXPECT_TRUE(first->GetObject().ActiveSelf());
    pool.Push(first);
    EXPECT_EQ(pool.Pop(true), first) << "a returned object before a prepared one";
    EXPECT_EQ(pool.Pop(true), ahead[2]);
    EXPECT_EQ(pool.PreparedCount(), 0);
    EXPECT_EQ(pool.Capacity(), 2);
    Token* built = pool.Pop(true);
    EXPECT_NE(built, nullptr);
    EXPECT_EQ(pool.Capacity(), 3);
    // Lets the destroyed prepared object leave the scene. Four were made in all, three ahead and
    // one on demand, so three remain.
    Frames(1);
    EXPECT_EQ(LiveCopies(), 3) << "two prepared, one built as the pool grew";
}

TEST_F(ObjectPoolTest, PushKeepsTheLocalPoseUnderTheParent)
{
    // The shelf is moved off the origin so that local and world positions differ. Keeping the
    // world position on Push would give a local position of (-9, 2, 3) instead of the expected (1,
    // 2, 3).
    shelf->SetPosition({10, 0, 0});
    ObjectPool<Token> pool(*templateToken, 1, shelf);
    Token* token = pool.Pop(true);
    token->GetTransform().SetParent(nullptr);
    token->GetTransform().SetPosition({1, 2, 3});

    pool.Push(token);
    EXPECT_EQ(token->GetTransform().Parent(), shelf);
    EXPECT_EQ(token->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(token->GetObject().ActiveSelf());
}

struct ShrinkCase
{
    const char* name;
    int handedOut;  // of a pool of 4, popped in order
    // May be negative; the pool then shrinks to nothing, as it does for zero.
    int newCapacity;
    std::vector<int> survivors;  // indices of the popped order that remain
};

class ObjectPoolShrinkTest : public ObjectPoolTest, public ::testing::WithParamInterface<ShrinkCase>
{
};

// Objects are numbered 0 to 3 in the order popped, and those from handedOut onwards are pushed
// back in that order. With 1 handed out and a capacity of 2, the available queue is 1, 2, 3, so 1
// and 2 go and 0 and 3 stay. With 3 handed out and a capacity of 1, the only available object, 3,
// goes first, then 0 and 1, which leaves 2.
TEST_P(ObjectPoolShrinkTest, RemovesAvailableObjectsFirstThenTheOldestHandedOut)
{
    const ShrinkCase& c = GetParam();
    ObjectPool<Token> pool(*templateToken, 4, shelf);
    // Refs rather than raw pointers, because some of these objects are destroyed below and a Ref
    // to a destroyed object tests false.
    std::vector<ks::Ref<Token>> order;
    for (int i = 0; i < 4; ++i)
    {
        order.emplace_back(pool.Pop(false));
    }
    for (int i = c.handedOut; i < 4; ++i)
    {
        pool.Push(order[static_cast<std::size_t>(i)].Get());
    }

    pool.SetCapacity(c.newCapacity);
    // The capacity drops at once, before the frame in which the removed objects disappear.
    EXPECT_EQ(pool.Capacity(), static_cast<int>(c.survivors.size()));
    Frames(1);
    std::vector<int> alive;
    for (int i = 0; i < 4; ++i)
    {
        if (order[static_cast<std::size_t>(i)])
        {
            alive.push_back(i);
        }
    }
    EXPECT_EQ(alive, c.survivors);
    EXPECT_EQ(LiveCopies(), static_cast<int>(c.survivors.size()));
}

INSTANTIATE_TEST_SUITE_P(Capacities, ObjectPoolShrinkTest,
                         ::testing::Values(ShrinkCase{"AvailableOldestReturnedFirst", 1, 2, {0, 3}},
                                           ShrinkCase{"ThenHandedOutOldestOwnedFirst", 3, 1, {2}},
                                           ShrinkCase{"NegativeActsAsZero", 2, -5, {}},
                                           ShrinkCase{"Unchanged", 2, 4, {0, 1, 2, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

// One object is handed out and one is still waiting, so both kinds must go.
TEST_F(ObjectPoolTest, ClearDestroysEveryOwnedObject)
{
    ObjectPool<Token> pool(*templateToken, 2, shelf);
    pool.Pop(true);
    pool.Clear();
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.InactiveCount(), 0);
    Frames(1);
    EXPECT_EQ(LiveCopies(), 0);
}

// Pushing an object the pool did not make raises both counters by one and moves it under the
// pool's parent, from where it can be handed out like the others.
TEST_F(ObjectPoolTest, AForeignObjectPushedBecomesOwned)
{
    ObjectPool<Token> pool(*templateToken, 1, shelf);
    auto& stranger = SceneObject::Create("Stranger").AddComponent<Token>();
    pool.Push(&stranger);
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.InactiveCount(), 2);
    EXPECT_EQ(stranger.GetTransform().Parent(), shelf);

    pool.Push(nullptr);
    EXPECT_EQ(pool.Capacity(), 2) << "null is ignored";
}

TEST_F(ObjectPoolTest, PushAllReturnsEveryHandedOutObjectOnce)
{
    ObjectPool<Token> pool(*templateToken, 3, shelf);
    pool.PushAll();
    EXPECT_EQ(pool.InactiveCount(), 3) << "nothing handed out: nothing changes";

    Token* a = pool.Pop(true);
    Token* b = pool.Pop(true);
    pool.PushAll();
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_FALSE(a->GetObject().ActiveSelf());
    // Both were popped with autoEnable, so being inactive here is the work of PushAll.
    EXPECT_FALSE(b->GetObject().ActiveSelf());
    // The one never handed out is still first, then the two in owned order.
    Token* third = pool.Pop(true);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    EXPECT_EQ(pool.Pop(true), a);
    EXPECT_EQ(pool.Pop(true), b);
    EXPECT_EQ(pool.Capacity(), 3);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedFromOutsideAreSkippedAndDropped)
{
    ObjectPool<Token> pool(*templateToken, 2, shelf);
    Token* first = pool.Pop(false);
    Token* second = pool.Pop(false);
    pool.Push(first);
    pool.Push(second);
    // Destroyed while it waits at the front of the queue, so the next Pop meets it first.
    ks::Destroy(first->GetObject());
    Frames(1);

    EXPECT_EQ(pool.Pop(true), second) << "the destroyed one is skipped";
    EXPECT_EQ(pool.Capacity(), 2) << "and still counted";

    ks::Destroy(second->GetObject());  // now every owned object is gone from outside
    Frames(1);
    pool.SetCapacity(0);  // must not spin on entries it cannot remove
    EXPECT_EQ(pool.Capacity(), 0);
}

// The routine adds one object per step: one when started, the second a frame later, the third in
// the next. The five further frames show that it stops at the requested count, and a negative
// count adds nothing.
TEST_F(ObjectPoolTest, DoCreateObjectMakesOnePerFrame)
{
    ObjectPool<Token> pool(*templateToken, 0, shelf);
    auto& owner = SceneObject::Create("Owner").AddComponent<Token>();
    owner.StartRoutine(pool.DoCreateObject(3));
    EXPECT_EQ(pool.Capacity(), 1) << "the first step runs at once";
    Frames(1);
    EXPECT_EQ(pool.Capacity(), 2);
    Frames(5);
    EXPECT_EQ(pool.Capacity(), 3);

    owner.StartRoutine(pool.DoCreateObject(-2));
    Frames(2);
    EXPECT_EQ(pool.Capacity(), 3);
}

TEST_F(ObjectPoolTest, ATemplateThatCannotBeCopiedHandsOutNothingAndSaysSo)
{
    // A local type with no ComponentType object, so the engine cannot copy it.
    class Unregistered : public ks::Component
    {
    };
    auto& loose = SceneObject::Create("Loose").AddComponent<Unregistered>();
    ObjectPool<Unregistered> pool(loose, 2, shelf);
    EXPECT_EQ(pool.Pop(true), nullptr);
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(shelf->ChildCount(), 0u) << "no half-made copies left behind";
    // Three copies are asked for, two at construction and one by Pop, yet two messages are
    // expected: construction gives up after its first failed copy, and Pop tries again and reports
    // once more.
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>(2,
                                       "Object pool: the template \"Loose\" carries a "
                                       "component type that is not registered"));
}

TEST_F(ObjectPoolTest, BuildsFromATemplateFile)
{
    ks::testing::AssetFolder assets;
    assets.Write("templates/Token.template",
                 R"({"name": "Token", "components": [{"type": "PoolTestToken"}]})");
    // The root is static state shared by the whole process, so it is set before the load and
    // replaced at the end, before the temporary folder object goes out of scope.
    ks::Resources::SetRoot(assets.Path());
    std::string error;
    const ks::Template file = ks::Template::Load("templates/Token.template", error);
    ASSERT_TRUE(file) << error;

    ObjectPool<Token> pool(file, 2, shelf);
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_NE(pool.Pop(true), nullptr);
    ks::Resources::SetRoot({});
}

// The file loads without error; the failure appears only when a copy is made and its root turns
// out to have no Token. One message comes from construction and one from Pop.
TEST_F(ObjectPoolTest, ATemplateFileWithoutThePooledTypeHandsOutNothingAndNamesTheFile)
{
    ks::testing::AssetFolder assets;
    assets.Write("templates/Plain.template", R"({"name": "Plain"})");
    ks::Resources::SetRoot(assets.Path());
    std::string error;
    const ks::Template file = ks::Template::Load("templates/Plain.template", error);
    ASSERT_TRUE(file) << error;

    ObjectPool<Token> pool(file, 1, shelf);
    EXPECT_EQ(pool.Pop(true), nullptr);
    EXPECT_EQ(shelf->ChildCount(), 0u) << "no half-made copies left behind";
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>(2,
                                       "assets/templates/Plain.template: object \"Plain\": the "
                                       "pooled template's root has no PoolTestToken"));
    ks::Resources::SetRoot({});
}

}  // namespace

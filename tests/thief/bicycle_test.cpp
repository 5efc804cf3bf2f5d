/*
 * Checks how a bicycle is built from template data: its level, its reward, and its links to route
 * and circle. Two tests load the shipped template, one directly and one to copy the result, while
 * the reward test writes small templates of its own. All of them go from template text through
 * Template::Load to Instantiate, so the resource root has to be set before the first load.
 */
#include "thief/bicycle.h"

#include <gtest/gtest.h>

#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace
{

using Thief::Bicycle;

class BicycleTest : public ks::testing::EngineFixture
{
protected:
    // Returns null when the template does not load, when instantiation fails or when the root
    // object carries no Bicycle; callers assert on the result before they use it. A load error is
    // also recorded as a test failure here.
    Bicycle* Make(const std::string& path)
    {
        std::string error;
        const ks::Template made = ks::Template::Load(path, error);
        EXPECT_TRUE(made) << error;
        ks::SceneObject* object = made ? ks::Instantiate(made) : nullptr;
        return object != nullptr ? object->GetComponent<Bicycle>() : nullptr;
    }
};

TEST_F(BicycleTest, TheShippedTemplateWiresLevelRewardRouteAndCircle)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    Bicycle* bicycle = Make("templates/bicycles/Bicycle.template");
    ASSERT_NE(bicycle, nullptr);
    EXPECT_EQ(bicycle->Level(), 1);
    // Reward() hands out the base type, so the cast is what tells the reward kinds apart; it gives
    // null for another kind and for no reward.
    const auto* exp = dynamic_cast<const RewardSystem::ExpReward*>(bicycle->Reward().get());
    ASSERT_NE(exp, nullptr) << "a stealable bicycle earns experience";
    EXPECT_GT(exp->Exp, 0);
    EXPECT_TRUE(bicycle->UseZRotation);
    ASSERT_TRUE(bicycle->RunAwayPath);
    // The address comparison shows that the path component sits on the bicycle's own object and
    // not on a child.
    EXPECT_EQ(&bicycle->RunAwayPath->GetTransform(), &bicycle->GetTransform())
        << "the route carries the bicycle itself";
    ASSERT_TRUE(bicycle->Circle);
    EXPECT_EQ(bicycle->Circle->GetTransform().Parent(), &bicycle->GetTransform());
    EXPECT_TRUE(bicycle->Circle->rotator);
}

TEST_F(BicycleTest, RewardKindsReadByNameAndBadOnesAreNamedFaults)
{
    ks::testing::AssetFolder assets;
    ks::Resources::SetRoot(assets.Path());
    struct Case
    {
        const char* reward;
        int exp;                // -1: no experience reward expected
        int coins;              // -1: no coins reward expected
        const char* complaint;  // part of the one fault line, or null when it loads
    };
    // A null reward is valid and gives a bicycle without one, so both counts stay at -1. The last
    // three rows fail at different depths: an unknown kind, a value that is not an object, and a
    // wrong type inside a known kind.
    const Case cases[] = {
        {R"({"ExpReward": {"Exp": 25}})", 25, -1, nullptr},
        {R"({"CoinsReward": {"Count": 3}})", -1, 3, nullptr},
        {"null", -1, -1, nullptr},
        {R"({"Gold": {}})", -1, -1, "field \"reward.Gold\": unknown reward kind"},
        {"[1]", -1, -1, "field \"reward\": expected an object naming one reward kind"},
        {R"({"ExpReward": {"Exp": "lots"}})", -1, -1, "field \"reward.ExpReward.Exp\": expected"},
    };
    int file = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reward);
        // The log is emptied for each case, so that the count of exactly one fault line below
        // belongs to this case alone.
        log.Clear();
        // Each case gets a file of its own, B0 to B5, so none can pick up the text of another.
        const std::string path = "templates/B" + std::to_string(file++) + ".template";
        assets.Write(path, std::string(R"({"name": "Bike", "components": [{"type": "Bicycle",
            "fields": {"level": 4, "reward": )") +
                               c.reward + "}}]}");
        std::string error;
        const ks::Template made = ks::Template::Load(path, error);
        // Loading succeeds even for the faulty rewards; the fields are judged at instantiation,
        // which then returns null and logs the fault.
        ASSERT_TRUE(made) << error;
        ks::SceneObject* object = ks::Instantiate(made);
        if (c.complaint != nullptr)
        {
            EXPECT_EQ(object, nullptr);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].text.find(c.complaint), std::string::npos)
                << log.Lines()[0].text;
            continue;
        }
        ASSERT_NE(object, nullptr);
        const Bicycle& bicycle = *object->GetComponent<Bicycle>();
        EXPECT_EQ(bicycle.Level(), 4);
        const auto* exp = dynamic_cast<const RewardSystem::ExpReward*>(bicycle.Reward().get());
        const auto* coins = dynamic_cast<const RewardSystem::CoinsReward*>(bicycle.Reward().get());
        // For {"Count": 3} the first cast gives null and so -1, and the second gives 3, which
        // matches the row's -1 and 3.
        EXPECT_EQ(exp != nullptr ? exp->Exp : -1, c.exp);
        EXPECT_EQ(coins != nullptr ? coins->Count : -1, c.coins);
    }
}

TEST_F(BicycleTest, ACopySharesTheRewardRecordAndRemapsItsCircle)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    Bicycle* original = Make("templates/bicycles/Bicycle.template");
    ASSERT_NE(original, nullptr);
    Bicycle* copy = ks::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // This compares the pointers, not the contents: both bicycles refer to one reward record.
    EXPECT_EQ(copy->Reward(), original->Reward());
    ASSERT_TRUE(copy->Circle);
    EXPECT_NE(copy->Circle.Get(), original->Circle.Get()) << "the copy points at its own circle";
    // The parent check rules out a circle that is merely different: it has to be the one below the
    // copy.
    EXPECT_EQ(copy->Circle->GetTransform().Parent(), &copy->GetTransform());
}

}  // namespace

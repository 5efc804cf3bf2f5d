/*
 * Shows and hides the notice that tells the player which level a bicycle needs. The tests act as
 * the state machine: they pass an entry record holding the bicycle to OnEntered(), read label,
 * attachment and visibility, then call OnExited(). The label's scene text serves as the format,
 * taken at the first entry that has a bicycle, because writing the level into the label overwrites
 * the placeholder. Entries without a bicycle must leave that text and the hidden notice as they
 * are.
 */
#include "thief/near_high_level_bicycle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace
{

using ks::SceneObject;
using Thief::Bicycle;
using Thief::NearHighLevelBicycle;

// A hidden notice whose scene text asks for a level, and bicycles of levels
// 4 and 6.
class NearHighLevelBicycleTest : public ks::testing::EngineFixture
{
protected:
    // The settings and both bicycle templates are written before the resource root is pointed at
    // them, and the root is set before the controller is created.
    void SetUp() override
    {
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
            "StealingStateSettings": {"Time": 2, "BarOffset": [0, 2.5, 0.5]}}})");
        for (const int level : {4, 6})
        {
            assets.Write(
                "templates/Level" + std::to_string(level) + ".template",
                R"({"name": "Bike", "components": [{"type": "Bicycle", "fields": {"level": )" +
                    std::to_string(level) + "}}]}");
        }
        ks::Resources::SetRoot(assets.Path());

        // The notice starts hidden, and the controller sits on a separate object that stays
        // active, so hiding the notice does not switch off the controller.
        notice = &SceneObject::Create({.name = "Notice", .active = false});
        controller = &SceneObject::Create("Near").AddComponent<NearHighLevelBicycle>();
        controller->activator = &notice->AddComponent<UI::UIActivator>();
        controller->attacher = &notice->AddComponent<UI::ToWorldAttacher>();
        controller->label = &notice->AddComponent<ks::Text>();
        controller->label->text = "YOU NEED LEVEL {0}";
    }
    // The level selects one of the two templates written in SetUp(), so 4 and 6 are the values
    // that work here.
    Bicycle& MakeBicycle(int level)
    {
        std::string error;
        const ks::Template bike =
            ks::Template::Load("templates/Level" + std::to_string(level) + ".template", error);
        EXPECT_TRUE(bike) << error;
        SceneObject* made = ks::Instantiate(bike);
        EXPECT_NE(made, nullptr);
        return *made->GetComponent<Bicycle>();
    }

    // Wraps the bicycle in the record type OnEntered() expects; Target is what the controller
    // reads the level and the position from.
    void Enter(Bicycle& bicycle)
    {
        auto data = std::make_shared<NearHighLevelBicycle::EnterData>();
        data->Target = &bicycle;
        controller->OnEntered(data);
    }

    ks::testing::AssetFolder assets;
    SceneObject* notice = nullptr;
    NearHighLevelBicycle* controller = nullptr;
};

TEST_F(NearHighLevelBicycleTest, ShowsTheLevelNeededOverEachBicycleFromTheSceneText)
{
    Bicycle& four = MakeBicycle(4);
    Bicycle& six = MakeBicycle(6);
    struct Visit
    {
        Bicycle* bicycle;
        const char* text;
    };
    // Going from 4 to 6 and back to 4 catches a format taken from the label on each entry: after
    // the first visit the label reads "YOU NEED LEVEL 4", has no {0} left and would stay at 4 for
    // the second bicycle.
    for (const Visit v : {Visit{&four, "YOU NEED LEVEL 4"}, Visit{&six, "YOU NEED LEVEL 6"},
                          Visit{&four, "YOU NEED LEVEL 4"}})
    {
        SCOPED_TRACE(v.text);
        Enter(*v.bicycle);
        EXPECT_EQ(controller->label->text, v.text) << "the first entry's text is the format";
        EXPECT_TRUE(notice->ActiveSelf());
        // The attachment is compared by address on each visit, so the notice has to move to the
        // new bicycle and not stay over the first.
        EXPECT_EQ(controller->attacher->AttachedTransform.Get(), &v.bicycle->GetTransform());
        // These are the numbers of BarOffset in the settings written by SetUp(), not values set on
        // the attacher by the test.
        EXPECT_EQ(controller->attacher->Offset, glm::vec3(0.0f, 2.5f, 0.5f))
            << "where the stealing bar would be";
        // Leaving hands no data on to the next state, and the notice is hidden within the call,
        // before a frame is stepped.
        EXPECT_EQ(controller->OnExited(), nullptr);
        EXPECT_FALSE(notice->ActiveSelf());
        Frames(1);
    }
}

TEST_F(NearHighLevelBicycleTest, SceneDataWiresTheNotice)
{
    // The three fields name the same child by its path from the root, and each has to resolve to
    // the component of its own type on that object.
    assets.Write("templates/Notice.template", R"({"name": "Game",
      "components": [{"type": "NearHighLevelBicycle", "fields": {
        "activator": "Game/Notice", "attacher": "Game/Notice", "label": "Game/Notice"}}],
      "children": [{"name": "Notice", "active": false, "components": [
        {"type": "UIActivator"}, {"type": "ToWorldAttacher"},
        {"type": "Text", "fields": {"text": "LEVEL {0} NEEDED"}}]}]})");
    std::string error;
    const ks::Template made = ks::Template::Load("templates/Notice.template", error);
    ASSERT_TRUE(made) << error;
    SceneObject* game = ks::Instantiate(made);
    ASSERT_NE(game, nullptr);
    auto& wired = *game->GetComponent<NearHighLevelBicycle>();
    SceneObject& shown = game->GetTransform().FindChild("Notice")->GetObject();
    EXPECT_EQ(wired.attacher.Get(), shown.GetComponent<UI::ToWorldAttacher>());
    auto data = std::make_shared<NearHighLevelBicycle::EnterData>();
    data->Target = &MakeBicycle(4);
    wired.OnEntered(data);
    EXPECT_TRUE(shown.ActiveSelf());
    // The text differs from the one in SetUp(), which shows that the wording comes from the scene
    // data and not from the code.
    EXPECT_EQ(shown.GetComponent<ks::Text>()->text, "LEVEL 4 NEEDED");
}

TEST_F(NearHighLevelBicycleTest, AnEntryWithoutABicycleIsReportedAndLeavesTheNoticeAlone)
{
    // Three ways to lack a bicycle: no record at all, a record of the base type, which fails the
    // cast to EnterData, and a proper record whose Target is empty.
    const std::shared_ptr<Morvane::StateMachine::EnterDataBase> records[] = {
        nullptr, std::make_shared<Morvane::StateMachine::EnterDataBase>(),
        std::make_shared<NearHighLevelBicycle::EnterData>()};
    for (const auto& record : records)
    {
        // Cleared for each record, so that the comparison with exactly one error line holds on
        // every pass.
        log.Clear();
        controller->OnEntered(record);
        EXPECT_EQ(log.Texts(ks::LogChannel::Error),
                  std::vector<std::string>{"NearHighLevelBicycle entered without a bicycle"});
        EXPECT_FALSE(notice->ActiveSelf());
        EXPECT_EQ(controller->label->text, "YOU NEED LEVEL {0}");
    }
    // A good entry after the three bad ones: the placeholder has to be intact for the 6 to appear.
    Enter(MakeBicycle(6));
    EXPECT_EQ(controller->label->text, "YOU NEED LEVEL 6") << "the format was not taken early";
}

}  // namespace

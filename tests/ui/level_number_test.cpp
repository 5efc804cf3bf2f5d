// The level number label names the level the loader chose, through its
// format, and keeps naming it when the stored level moves on.
#include "ui/level_number.h"

#include <gtest/gtest.h>

#include "game/level_builder.h"
#include "game/shipped_game_fixture.h"
#include "game/game_root.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/text.h"

namespace
{

class LevelNumberTest : public shell_test::ShippedGameFixture
{
};

TEST_F(LevelNumberTest, TheShippedInterfaceNamesTheLevelBeingPlayedApartFromTheCharacterLevel)
{
    store.WriteInt("Level", 7);
    store.WriteInt("CharacterLevel", 3);
    engine.Scenes().LoadSceneAsync("Loading");
    Frames(4);
    ASSERT_EQ(LevelBuilder::CurrentLevel(), 7);
    ks::SceneObject* heist = ks::FindObject("Heist");
    ASSERT_NE(heist, nullptr);
    EXPECT_EQ(heist->GetComponent<ks::Text>()->text, "HEIST 7");

    // The win advances the stored level before the result screen comes up;
    // the screen still names the level just played.
    store.WriteInt("Level", 8);
    ks::SceneObject* winScreen = ks::FindObject("Win Screen", true);
    ASSERT_NE(winScreen, nullptr);
    winScreen->SetActive(true);
    Frames(1);
    const ks::Transform& title = winScreen->GetTransform();
    const ks::Text* done = nullptr;
    for (std::size_t i = 0; i < title.ChildCount(); ++i)
    {
        if (title.GetChild(i).GetObject().Name() == "Heist")
        {
            done = title.GetChild(i).GetObject().GetComponent<ks::Text>();
        }
    }
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text, "HEIST 7 DONE");
}

TEST_F(LevelNumberTest, BeforeAnyLevelWasChosenTheLabelKeepsItsText)
{
    LevelBuilder::ClearCurrentLevel();
    auto& label = ks::SceneObject::Create("Label").AddComponent<ks::Text>();
    label.text = "HEIST";
    auto& number = label.GetObject().AddComponent<UI::LevelNumber>();
    number.label = &label;
    Frames(1);
    EXPECT_EQ(label.text, "HEIST");
}

}  // namespace

// The worn skins on the shipped game: the outfit on the thief in the thief
// stage and in the runner stage, the paint on the bicycle he rides, read back
// from the renderers' material colours.
#include "game/skin_wearer.h"

#include <gtest/gtest.h>

#include "game/game_root.h"
#include "game/player_data.h"
#include "game/shipped_game_fixture.h"
#include "game/skin_catalogue.h"
#include "game/skin_look.h"
#include "game/thief_stage.h"
#include "platform/rendering.h"
#include "runner/runner_root.h"

namespace
{

// A limit on the wait rather than its length: the run ends as soon as the wanted state is reached.
constexpr int FRAMES_TO_START = 600;

// A test stores the worn names, calls Play, waits with RunUntilGame for the stage it needs, and
// then compares Drawn with ItemColour where the item recolours a material, or with Authored where
// it leaves it alone.
class SkinWearerTest : public shell_test::ShippedGameFixture
{
protected:
    void Play()
    {
        ks::Screen::SetSize({540, 960});
        engine.Scenes().LoadSceneAsync("Loading");
    }
    bool RunUntilGame(GameRoot::States state)
    {
        return runner.RunUntil(
            [state]
            {
                // The scene holding the root is still loading during the first frames, so finding
                // none means "not yet".
                const GameRoot* root = ks::FindFirstOfType<GameRoot>();
                return root != nullptr && root->CurrentState() == state;
            },
            FRAMES_TO_START);
    }
    static const SkinCatalogue& Catalogue() { return SkinCatalogue::Instance(); }
    // Takes the expected colour from the catalogue, so an item can be recoloured without touching
    // the tests. The item must be one the catalogue holds.
    static ks::Color ItemColour(const char* item, const char* material)
    {
        for (const SkinColor& colour : Catalogue().Find(item)->Colors)
        {
            if (colour.Material == material)
            {
                return colour.Color;
            }
        }
        // Records the failure and goes on, because a fatal assertion cannot be used in a function
        // that returns a value.
        ADD_FAILURE() << item << " has no colour for " << material;
        return {};
    }
    // The colour drawn for the first renderer of that material in the model.
    static ks::Color Drawn(ks::SceneObject& model, const char* material)
    {
        for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(model))
        {
            if (renderer->material && renderer->material->name == material)
            {
                // The colour after whatever the renderer lays over its material, which is where a
                // skin shows.
                return renderer->EffectiveColor(ks::Material::BASE_COLOR);
            }
        }
        ADD_FAILURE() << "no renderer of " << material << " in " << model.Name();
        return {};
    }
    // The material's own base colour, whatever is worn. It gives a default colour without a
    // failure when no renderer has the material; the tests pair it with Drawn on the same
    // material, which does report that.
    static ks::Color Authored(ks::SceneObject& model, const char* material)
    {
        for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(model))
        {
            if (renderer->material && renderer->material->name == material)
            {
                return renderer->material->baseColor;
            }
        }
        return {};
    }
    static ks::SceneObject& Thief() { return ThiefStage::Instance().PlayerObject(); }
    static bool HasPart(ks::SceneObject& model, const std::string& templatePath)
    {
        // A part put on by a skin is recognised by its object name: the prefix followed by the
        // path of its template.
        return FindInHierarchy(model, std::string(SKIN_PART_PREFIX) + templatePath) != nullptr;
    }
};

TEST_F(SkinWearerTest, TheThiefWearsTheOutfitInTheThiefStageAndChangesWithinAFrame)
{
    // Stored before the game loads, so the thief has to come up dressed, not change later.
    PlayerData::Instance().SetCurrentSkin("Striped Classic,Chrome Gold");
    Play();
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Thief));
    Frames(1);
    EXPECT_EQ(Drawn(Thief(), "Hoodie"), ItemColour("Striped Classic", "Hoodie"));
    EXPECT_EQ(Drawn(Thief(), "Mask"), ItemColour("Striped Classic", "Mask"));
    EXPECT_TRUE(HasPart(Thief(), "templates/thief/skins/Stripes.template"));
    // The bicycles standing in the street are nobody's yet. What painting
    // one sets is made already, so the thief getting on it copies no
    // material; what no paint touches shares its material still.
    for (Thief::Bicycle* bicycle : ThiefStage::Instance().Bicycles())
    {
        EXPECT_EQ(Drawn(bicycle->GetObject(), "Paint"), Authored(bicycle->GetObject(), "Paint"));
        for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(bicycle->GetObject(), true))
        {
            const std::string& material = renderer->material ? renderer->material->name : "";
            // Other materials are not judged here, since a paint may recolour more than Paint:
            // Carbon Black also sets Chrome.
            if (material == "Paint")
            {
                EXPECT_NE(renderer->OwnMaterialIfAny(), nullptr) << bicycle->GetObject().Name();
            }
            else if (material == "Carbon" || material == "Chain")
            {
                EXPECT_EQ(renderer->OwnMaterialIfAny(), nullptr) << bicycle->GetObject().Name();
            }
        }
    }

    // The paint now stands first, which must make no difference. Street Cap brings no mask colour,
    // so the mask has to fall back to its authored one instead of keeping that of Striped Classic,
    // and the stripes must go as the cap comes.
    PlayerData::Instance().SetCurrentSkin("Chrome Gold,Street Cap");
    Frames(2);
    EXPECT_EQ(Drawn(Thief(), "Hoodie"), ItemColour("Street Cap", "Hoodie"));
    EXPECT_EQ(Drawn(Thief(), "Mask"), Authored(Thief(), "Mask"));
    EXPECT_FALSE(HasPart(Thief(), "templates/thief/skins/Stripes.template"));
    EXPECT_TRUE(HasPart(Thief(), "templates/thief/skins/Cap.template"));

    // An empty text is the default look: colours return to the authored ones and the cap is taken
    // off.
    PlayerData::Instance().SetCurrentSkin("");
    Frames(2);
    EXPECT_EQ(Drawn(Thief(), "Hoodie"), Authored(Thief(), "Hoodie"));
    EXPECT_FALSE(HasPart(Thief(), "templates/thief/skins/Cap.template"));
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(SkinWearerTest, TheRiddenBicycleWearsThePaintInTheRunnerStage)
{
    // With a bicycle saved the game reaches the runner stage by itself; the test sends no input.
    store.WriteText(GameRoot::SAVED_BICYCLE_KEY, "Red Bicycle");
    PlayerData::Instance().SetCurrentSkin("Gold Tracksuit,Carbon Black");
    Play();
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Runner));
    Frames(1);
    ks::SceneObject& bicycle = Runner::RunnerRoot::Instance().Bicycle()->GetObject();
    EXPECT_EQ(Drawn(bicycle, "Paint"), ItemColour("Carbon Black", "Paint"));
    EXPECT_EQ(Drawn(bicycle, "Chrome"), ItemColour("Carbon Black", "Chrome"));
    // Carbon Black names no saddle colour, so the saddle stays as authored.
    EXPECT_EQ(Drawn(bicycle, "Saddle"), Authored(bicycle, "Saddle"));
    // The thief is still reached through the thief stage, and his outfit must hold during the
    // ride.
    EXPECT_EQ(Drawn(Thief(), "Hoodie"), ItemColour("Gold Tracksuit", "Hoodie"));
    EXPECT_EQ(Drawn(Thief(), "Trousers"), ItemColour("Gold Tracksuit", "Trousers"));

    // The other bicycles of the level keep their own paint.
    for (Thief::Bicycle* other : ThiefStage::Instance().Bicycles())
    {
        // Told apart by address, as the ridden bicycle may be in the stage's list too.
        if (&other->GetObject() != &bicycle)
        {
            EXPECT_EQ(Drawn(other->GetObject(), "Paint"), Authored(other->GetObject(), "Paint"));
        }
    }
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

TEST_F(SkinWearerTest, AnUnknownStoredNameIsWornAsTheDefaultLookWithOneLine)
{
    PlayerData::Instance().SetCurrentSkin("Moth-Eaten Scarf");
    Play();
    ASSERT_TRUE(RunUntilGame(GameRoot::States::Thief));
    // Enough frames for a line logged on each of them to be seen more than once.
    Frames(30);
    EXPECT_EQ(Drawn(Thief(), "Hoodie"), Authored(Thief(), "Hoodie"));
    const std::string line =
        "Skins: \"Moth-Eaten Scarf\" in CurrentSkin is not in the catalogue; the default look "
        "is worn";
    int seen = 0;
    for (const std::string& text : log.Texts(ks::LogChannel::Log))
    {
        seen += text == line ? 1 : 0;
    }
    EXPECT_EQ(seen, 1);
    // The unknown name is only ignored, not erased from the player's stored text.
    EXPECT_EQ(PlayerData::Instance().CurrentSkin(), "Moth-Eaten Scarf");
}

}  // namespace

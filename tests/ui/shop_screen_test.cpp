// The shop on the shipped game, played with taps: opened from the thief
// stage's start and from the win screen, buying and wearing, the "not enough
// coins" state, the coin counter counting down, and the layout on phones
// from 9:16 to 9:21 and on a tablet.
#include "ui/shop_screen.h"

#include <gtest/gtest.h>

#include "game/game_root.h"
#include "game/player_data.h"
#include "game/shipped_game_fixture.h"
#include "game/skin_look.h"
#include "game/thief_stage.h"
#include "platform/math/rotation.h"
#include "platform/input.h"
#include "platform/interface.h"
#include "platform/rendering.h"

namespace
{

// A limit, not a wait: RunUntil stops as soon as the thief stage is reached.
constexpr int FRAMES_TO_START = 600;

// Drives the shop through scripted input. Taps are queued for a coming frame and take effect only
// as frames run, so the helpers here run the frames as well.
class ShopScreenTest : public shell_test::ShippedGameFixture
{
protected:
    // Tests that need a certain number of coins set it before calling this, so that the game
    // starts with it.
    void Play()
    {
        ks::Screen::SetSize({540, 960});
        engine.Scenes().LoadSceneAsync("Loading");
        ASSERT_TRUE(runner.RunUntil(
            []
            {
                const GameRoot* root = ks::FindFirstOfType<GameRoot>();
                return root != nullptr && root->CurrentState() == GameRoot::States::Thief;
            },
            FRAMES_TO_START));
        Frames(2);
    }
    // Inactive objects are found too, since tests ask about buttons and screens while they are
    // hidden.
    static ks::SceneObject& Object(const char* name)
    {
        ks::SceneObject* found = ks::FindObject(name, /*includeInactive=*/true);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The shop is looked up even while closed, when its object may be inactive.
    static UI::ShopScreen& Shop()
    {
        return *ks::FindFirstOfType<UI::ShopScreen>(/*includeInactive=*/true);
    }
    // A tap on the object's rectangle, and the frames for it to land.
    void Tap(const ks::SceneObject& target)
    {
        const auto* rect = target.GetComponent<ks::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.Name();
        // Aims at the rectangle's centre on the next frame. The layout must be up to date by then,
        // and the second frame lets the result settle before a check reads it.
        script.Tap(ks::Time::FrameCount() + 1, rect->Rect().Center());
        Frames(2);
    }
    void TapTile(int index)
    {
        // The index counts within the tab that is open, and the tiles are asked for afresh because
        // switching tabs changes what they show. Index 0 is the thief's own look.
        const std::vector<UI::ShopTile*> tiles = Shop().Tiles();
        ASSERT_LT(static_cast<std::size_t>(index), tiles.size());
        Tap(tiles[static_cast<std::size_t>(index)]->GetObject());
    }
    ks::SceneObject& ShopButton() { return Object("Shop Button"); }
    ks::SceneObject& Action() { return Shop().actionButton->GetObject(); }
    std::string ActionText() { return Shop().actionLabel->text; }
    // Reads the colour in effect on the first renderer whose material is named Hoodie, so a
    // model's look can be compared with a catalogue item. Without such a renderer the test fails
    // and a default colour is returned.
    static ks::Color Hoodie(ks::SceneObject& model)
    {
        for (ks::MeshRenderer* renderer : ks::RenderersInHierarchy(model))
        {
            if (renderer->material && renderer->material->name == "Hoodie")
            {
                return renderer->EffectiveColor(ks::Material::BASE_COLOR);
            }
        }
        ADD_FAILURE() << "no hoodie on " << model.Name();
        return {};
    }
    // The name must be in the catalogue and the item must have at least one colour; the first is
    // the one compared with the hoodie.
    static ks::Color ItemColour(const char* name)
    {
        return SkinCatalogue::Instance().Find(name)->Colors.front().Color;
    }

    // Order matters: the script feeds the input and the step uses both, so each is declared after
    // what it refers to.
    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep step{engine, input, &script};
    // The shared instance, so coins set here are the ones the shop spends.
    PlayerData& data = PlayerData::Instance();
};

TEST_F(ShopScreenTest, APlayerBuysAndWearsAnOutfitAndAPaintWithTaps)
{
    // 100 coins cover the Forest Green outfit at 30, leaving 70, and Hot Pink at 42, leaving 28.
    // That is short of the 44 for Carbon Black, which brings up the refusal.
    data.SetCoins(100);
    Play();
    ASSERT_TRUE(ShopButton().ActiveInHierarchy());
    Tap(ShopButton());
    ASSERT_TRUE(Shop().IsOpen());
    EXPECT_FALSE(Object("Joystick").ActiveSelf());
    // Play behind the shop is held by the time scale; closing has to bring it back to 1.
    EXPECT_EQ(ks::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Shop().Tab(), SkinKind::Outfit);
    EXPECT_EQ(ActionText(), "WORN");  // the thief's own look, selected

    TapTile(2);  // after the own look: Red Hoodie, Forest Green
    EXPECT_EQ(Shop().Selected(), SkinCatalogue::Instance().Find("Forest Green"));
    EXPECT_EQ(ActionText(), "BUY  30");
    // The preview wears what is selected; the thief keeps what he wears.
    ASSERT_NE(Shop().preview->Model(), nullptr);
    // Selecting dresses the preview only. The thief changes after the tap on the action button,
    // which both buys and wears.
    EXPECT_EQ(Hoodie(*Shop().preview->Model()), ItemColour("Forest Green"));
    EXPECT_NE(Hoodie(ThiefStage::Instance().PlayerObject()), ItemColour("Forest Green"));

    Tap(Action());
    EXPECT_EQ(data.Coins(), 70);
    EXPECT_EQ(ActionText(), "WORN");
    const auto& counter = *Shop().coinCounter;
    // The counter's true value jumps to 70 at once while the displayed one trails behind. It still
    // gets there in 40 frames with the time scale at 0, so the count must not depend on scaled
    // time.
    EXPECT_EQ(counter.CurrentCoins(), 70);
    EXPECT_GT(counter.ShownCoins(), 70);  // counting down, as it counts up
    Frames(40);
    EXPECT_EQ(counter.ShownCoins(), 70);
    EXPECT_EQ(counter.label->text, "70");
    EXPECT_EQ(Hoodie(ThiefStage::Instance().PlayerObject()), ItemColour("Forest Green"));

    Tap(Shop().paintsTab->GetObject());
    EXPECT_EQ(Shop().Tab(), SkinKind::Paint);
    TapTile(4);  // Hot Pink, 42
    Tap(Action());
    EXPECT_EQ(data.Coins(), 28);
    TapTile(5);  // Carbon Black, 44: more than he has
    EXPECT_EQ(ActionText(), "NOT ENOUGH COINS");
    // Tapping the button in its refusing state must take no coins, unlock nothing and leave the
    // worn look alone.
    Tap(Action());
    EXPECT_EQ(data.Coins(), 28);
    EXPECT_EQ(data.UnlockedSkins(), (std::vector<std::string>{"", "Forest Green", "Hot Pink"}));
    // The worn look is one string, the outfit and the paint joined by a comma. Going back to the
    // own paint drops the second part and leaves "Forest Green".
    EXPECT_EQ(data.CurrentSkin(), "Forest Green,Hot Pink");

    // Back to the own paint, which needs no coins; the outfit stays.
    TapTile(0);
    EXPECT_EQ(ActionText(), "WEAR");
    Tap(Action());
    EXPECT_EQ(data.CurrentSkin(), "Forest Green");

    Tap(Object("Back"));
    EXPECT_FALSE(Shop().IsOpen());
    // The preview's copy of the thief lasts only while the shop is open.
    EXPECT_EQ(Shop().preview->Model(), nullptr);
    EXPECT_TRUE(Object("Joystick").ActiveSelf());
    EXPECT_EQ(ks::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(ShopButton().ActiveInHierarchy());
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

// The preview stands in the figure's authored pose, whatever pose the
// thief's animation has him in.
TEST_F(ShopScreenTest, ThePreviewStandsInTheAuthoredPose)
{
    Play();
    ks::SceneObject& thief = ThiefStage::Instance().PlayerObject();
    ks::SceneObject* leg = FindInHierarchy(thief, "LeftLeg");
    ASSERT_NE(leg, nullptr);
    // The animation turns the legs; it leaves their places as authored.
    const glm::vec3 authored = leg->GetTransform().LocalPosition();
    // Moves and turns the leg well away from its authored pose, so a preview that merely copied
    // the live thief would show both changes.
    leg->GetTransform().SetLocalPositionAndRotation(authored + glm::vec3(0.0f, 0.3f, 0.0f),
                                                    ks::FromEuler({80.0f, 0.0f, 0.0f}));
    // Opened directly instead of by a tap: a tap runs frames, and the animation could then
    // overwrite the pose just set.
    Shop().Open();
    ks::SceneObject* copy = Shop().preview->Model();
    ASSERT_NE(copy, nullptr);
    ks::SceneObject* copiedLeg = FindInHierarchy(*copy, "LeftLeg");
    ASSERT_NE(copiedLeg, nullptr);
    const glm::quat rest = copiedLeg->GetTransform().LocalRotation();
    // No rotation means w is 1 or -1, since a quaternion and its negative are the same turn; hence
    // the absolute value. The 80 degree turn would give cos 40, about 0.77, and fail.
    EXPECT_NEAR(std::abs(rest.w), 1.0f, 1e-5f);
    EXPECT_NEAR(copiedLeg->GetTransform().LocalPosition().y, authored.y, 1e-5f);
    Shop().Close();
}

TEST_F(ShopScreenTest, TheStartButtonGoesWithTheFirstPushOfTheJoystick)
{
    Play();
    ASSERT_TRUE(ShopButton().ActiveInHierarchy());
    const std::uint64_t now = ks::Time::FrameCount();
    // The key is held for 30 frames but only 10 are run, so the button must go during the push and
    // not on its release.
    script.HoldKey(ks::Key::W, now + 1, now + 30);
    Frames(10);
    EXPECT_FALSE(ShopButton().ActiveInHierarchy());
}

TEST_F(ShopScreenTest, TheWinScreenOpensTheShopAndComesBackAfter)
{
    Play();
    GameRoot* root = ks::FindFirstOfType<GameRoot>();
    root->Fire(GameRoot::Triggers::Win);
    // Fetched while still inactive, so that the wait below can watch it come up.
    ks::SceneObject& winScreen = Object("Win Screen");
    ASSERT_TRUE(runner.RunUntil([&] { return winScreen.ActiveSelf(); }, 120));
    Frames(2);
    // Searched for under the win screen, so the tap goes to this screen's own shop button and not
    // to the one at the start.
    Tap(winScreen.GetTransform().FindChild("Shop")->GetObject());
    ASSERT_TRUE(Shop().IsOpen());
    // The win screen steps aside while the shop is open, and Back must return to it instead of to
    // play.
    EXPECT_FALSE(winScreen.ActiveSelf());
    Tap(Object("Back"));
    EXPECT_TRUE(winScreen.ActiveSelf());
    EXPECT_FALSE(Shop().IsOpen());
}

// Everything a thumb taps lies on the screen, and no two of them overlap.
TEST_F(ShopScreenTest, TheShopFitsPhonesAndTabletsWithNothingOverlapping)
{
    Play();
    Shop().Open();
    // In order 9:16, 9:19.5, 9:21 and 3:4.
    for (const glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{1080, 2340},
                                    glm::ivec2{1080, 2520}, glm::ivec2{1536, 2048}})
    {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        ks::Screen::SetSize(screen);
        // The new size reaches the rectangles only when a frame lays them out.
        Frames(1);
        std::vector<std::pair<std::string, ks::ScreenRect>> parts;
        for (UI::ShopTile* tile : Shop().Tiles())
        {
            parts.emplace_back(tile->nameLabel->text,
                               tile->GetComponent<ks::RectTransform>()->Rect());
        }
        for (const char* name : {"Outfits Tab", "Paints Tab", "Item Title", "Action", "Back"})
        {
            parts.emplace_back(name, Object(name).GetComponent<ks::RectTransform>()->Rect());
        }
        parts.emplace_back("Preview Window", Shop().preview->window->Rect());
        parts.emplace_back("Coin Counter",
                           Shop().coinCounter->GetComponent<ks::RectTransform>()->Rect());
        // Each part is checked against the screen's edges and then against the parts after it, so
        // every pair is compared once.
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const ks::ScreenRect& a = parts[i].second;
            EXPECT_GE(a.min.x, 0.0f) << parts[i].first;
            EXPECT_GE(a.min.y, 0.0f) << parts[i].first;
            EXPECT_LE(a.max.x, static_cast<float>(screen.x)) << parts[i].first;
            EXPECT_LE(a.max.y, static_cast<float>(screen.y)) << parts[i].first;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
            {
                const ks::ScreenRect& b = parts[j].second;
                // Two rectangles are apart if a gap separates them along either axis. Shared edges
                // are allowed: one ending at x = 100 and another starting at 100 do not overlap.
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x ||
                                   a.max.y <= b.min.y || b.max.y <= a.min.y;
                EXPECT_TRUE(apart) << parts[i].first << " overlaps " << parts[j].first;
            }
        }
        // Thumb-sized targets: no tap target under 7 % of the screen's width.
        for (const char* name : {"Outfits Tab", "Action", "Back"})
        {
            const ks::ScreenRect rect = Object(name).GetComponent<ks::RectTransform>()->Rect();
            // The height is measured against the screen's width: at 1080 wide a target needs at
            // least 75.6 pixels, at 1536 about 107.5.
            EXPECT_GE(rect.Size().y, 0.07f * static_cast<float>(screen.x)) << name;
        }
    }
}

}  // namespace

// The vibrations of a whole level: the bot plays level 1 of the shipped
// game, which has one theft and one trap hit (the spike strip across the
// whole road); the recording backend keeps what the game asked for.
#include "game/game_haptics.h"

#include <gtest/gtest.h>

#include "app/bot/bot_play_fixture.h"
#include "game/game_options.h"
#include "game/game_root.h"
#include "game/game_settings.h"
#include "platform/haptics/haptics.h"

namespace
{

class GameHapticsTest : public shell_test::BotPlayFixture
{
protected:
    ~GameHapticsTest() override { ks::Haptics::SetEnabled(true); }

    bool PlayLevelOne()
    {
        engine.Scenes().LoadSceneAsync("Loading");
        return PlayUntil(GameRoot::States::Win, 60 * 60);
    }

    ks::NullHaptics haptics;
};

TEST_F(GameHapticsTest, TheTheftAndTheTrapHitVibrateInTheirOrder)
{
    ASSERT_TRUE(PlayLevelOne());
    const HapticsSettings& tuned = GameSettings::Instance().HapticsSettings;
    EXPECT_EQ(haptics.Pulses(),
              (std::vector<ks::HapticPulse>{{tuned.TheftSeconds, tuned.TheftStrength},
                                            {tuned.TrapHitSeconds, tuned.TrapHitStrength}}));
}

TEST_F(GameHapticsTest, VibrationTurnedOffStaysStillFromTheStart)
{
    store.WriteInt(GameOptions::VIBRATION_KEY, 0);
    ASSERT_TRUE(PlayLevelOne());
    EXPECT_TRUE(haptics.Pulses().empty());
}

}  // namespace

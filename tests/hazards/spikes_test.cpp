/*
 * Checks the timing between a policeman starting to use his spikes and the strip unrolling.
 * Activate switches the policeman's animation at once and starts a wait of spikesDelay, after
 * which the strip's clip plays. The tests count frames of 1/60 s around the end of that wait.
 */
#include "hazards/spikes.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/time.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

// A policeman on the game's controller and the game's spike strip clip,
// wired to a Spikes trap with the given delay.
class SpikesTest : public TrapFixture
{
protected:
    Spikes& MakeSpikes(float delay)
    {
        ks::SceneObject& root = ks::SceneObject::Create("Spikes");
        ks::SceneObject& cop = Make("templates/traps/parts/TrapPoliceman.template");
        cop.GetTransform().SetParent(&root.GetTransform(), false);
        policeman = cop.GetComponent<ks::Animator>();
        ks::SceneObject& holder =
            ks::SceneObject::Create({.name = "Holder", .parent = &root.GetTransform()});
        ks::SceneObject::Create({.name = "Strip", .parent = &holder.GetTransform()});
        strip = &holder.AddComponent<ks::ClipPlayer>();
        strip->clip = "animations/spike_strip.clip";
        auto& spikes = root.AddComponent<Spikes>();
        spikes.SetParts(
            {.policemanAnimator = policeman, .spikesAnimation = strip, .spikesDelay = delay});
        // The parts are set before this first frame, so the components meet it fully wired.
        Frames(1);
        return spikes;
    }

    ks::Animator* policeman = nullptr;
    ks::ClipPlayer* strip = nullptr;
};

TEST_F(SpikesTest, TheStripUnrollsSpikesDelayAfterThePolicemanStartsUsingSpikes)
{
    Spikes& spikes = MakeSpikes(0.25f);
    spikes.Activate();
    EXPECT_TRUE(spikes.IsActivated());
    EXPECT_EQ(policeman->CurrentState(), "Use Spikes");
    const double started = ks::Time::GameTime();
    // Frame 14 is at 0.233 s, short of the delay, and frame 15 reaches 0.25 s. The small tolerance
    // on the elapsed time allows for rounding in the summed frame times.
    EXPECT_FALSE(strip->IsPlaying());
    // 250 ms at 60 frames a second: the 15th frame after the one it began in.
    Frames(14);
    EXPECT_FALSE(strip->IsPlaying()) << ks::Time::GameTime() - started << " s after";
    Frames(1);
    EXPECT_TRUE(strip->IsPlaying()) << ks::Time::GameTime() - started << " s after";
    EXPECT_GE(ks::Time::GameTime() - started, 0.25 - 1e-6);
}

TEST_F(SpikesTest, AZeroDelayUnrollsInTheNextFrame)
{
    Spikes& spikes = MakeSpikes(0.0f);
    spikes.Activate();
    EXPECT_FALSE(strip->IsPlaying()) << "a wait never ends in the frame it began in";
    Frames(1);
    EXPECT_TRUE(strip->IsPlaying());
}

TEST_F(SpikesTest, SpikesDestroyedDuringTheDelayNeverUnrollTheStrip)
{
    Spikes& spikes = MakeSpikes(0.25f);
    spikes.Activate();
    Frames(5);
    // Destroys just the component: the strip's object lives on and can still be asked whether it
    // plays. The 30 frames after it run well past the 15th, when the strip would have started.
    ks::Destroy(spikes);
    Frames(30);
    EXPECT_FALSE(strip->IsPlaying());
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace

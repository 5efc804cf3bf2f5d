#include "runner/run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/game_root.h"
#include "game/game_settings.h"
#include "game/game_sounds.h"
#include "game/heard_sounds.h"
#include "hazards/trapped_state.h"
#include "platform/engine/resources.h"
#include "platform/physics/shape_colliders.h"
#include "ride_fixture.h"
#include "runner/coin.h"
#include "runner/free_move.h"

namespace
{

using ride_test::ProbeTrap;
using Runner::RunStates;
using Strings = std::vector<std::string>;

class RunStateTest : public ride_test::RideFixture
{
protected:
    // Moves the bicycle onto a solid trap and steps the frame whose contact
    // reports the hit.
    void Hit(const ProbeTrap& trap)
    {
        // Only z is taken from the trap, and the bicycle goes to x = 0. A trap set to the side
        // must still reach it: at x = 0.2 its box covers -0.3 to 0.7.
        PlaceBicycle(trap.GetTransform().Position().z);
        Frames(1);
    }
    Runner::Coin& AddCoin(float z)
    {
        ks::SceneObject& object = ks::SceneObject::Create("Coin");
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        object.AddComponent<ks::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        return object.AddComponent<Runner::Coin>();
    }
    // The landing the trapped sequence reports through its entry record.
    void Land()
    {
        // The cast gives null when the trapped controller was never entered or got another kind of
        // record. The fatal assertion then leaves only this helper, and the calling test runs on.
        auto data = std::dynamic_pointer_cast<TrappedState::EnterData>(trapped->lastData);
        ASSERT_NE(data, nullptr);
        data->LandCallback();
    }
};

TEST_F(RunStateTest, EntryTurnsTheRideCameraOnAndStartsSteeringAtFullSpeed)
{
    Enter();
    EXPECT_TRUE(runnerCamera->ActiveSelf());
    EXPECT_FALSE(underAttackCamera->ActiveSelf());
    EXPECT_EQ(ride->CurrentState(), RunStates::FreeMove);
    EXPECT_EQ(steering->entered, 1);
    // Null data is what marks plain riding at full speed; an acceleration passes a
    // FreeMove::EnterData instead.
    EXPECT_EQ(steering->lastData, nullptr);
    ASSERT_NE(ride->Catcher(), nullptr);
    EXPECT_EQ(ride->Catcher()->GetTransform().Parent(), &bicycle->GetTransform());
}

TEST_F(RunStateTest, ACatcherTemplateWithoutACatcherIsNamedAndTheRideGoesOn)
{
    assets.Write("templates/Plain.template", R"({"name": "Plain", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}}]})");
    std::string error;
    ride->obstacleCatcherTemplate = ks::Template::Load("templates/Plain.template", error);
    ASSERT_TRUE(ride->obstacleCatcherTemplate) << error;
    Enter();
    EXPECT_EQ(ride->CurrentState(), RunStates::FreeMove);
    EXPECT_EQ(ride->Catcher(), nullptr);
    // The whole list of errors is compared, so a second error of any kind during the ride would
    // fail this too.
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{
                  "object \"Ride\": component RunState: field \"obstacleCatcherTemplate\" makes "
                  "no ObstacleCatcher; traps and coins go unnoticed"});
}

TEST_F(RunStateTest, TrapsFallDueInActivationOrderAndOneAlreadyBehindAtTheFirstCheck)
{
    // Listed out of order; "Level" and "Tall" tie at 70 and keep list order.
    AddTrap("Level", 80, 10);  // 70
    AddTrap("Near", 50, 0);    // 50
    AddTrap("Tall", 100, 30);  // 70
    AddTrap("Behind", 5, 0);   // 5, behind the bicycle at 10
    PlaceBicycle(10);
    Enter();
    // Entering activates nothing, even for a trap already behind; the first check comes with the
    // first frame.
    EXPECT_EQ(trapLog, Strings{});
    Frames(1);
    EXPECT_EQ(trapLog, Strings{"Behind.Activate"});

    PlaceBicycle(150);  // every other trap falls due in one frame
    Frames(1);
    EXPECT_EQ(trapLog,
              (Strings{"Behind.Activate", "Near.Activate", "Level.Activate", "Tall.Activate"}));
    Frames(5);
    EXPECT_EQ(trapLog.size(), 4u);  // each trap once
}

TEST_F(RunStateTest, ATrapIsActivatedWhenTheBicycleReachesItsPositionLessItsDistance)
{
    AddTrap("Car", 100, 30);
    Enter();
    // The trap is due at 100 - 30 = 70. At 69.9 several frames pass without a call, and at exactly
    // 70 it comes, so the comparison includes the point itself.
    PlaceBicycle(69.9f);
    Frames(3);
    EXPECT_EQ(trapLog, Strings{});
    PlaceBicycle(70);
    Frames(1);
    EXPECT_EQ(trapLog, Strings{"Car.Activate"});
}

// Ending the ride drops the pending activations and lets go of the
// catcher's events; the catcher stays on the bicycle and the ride camera on.
TEST_F(RunStateTest, EndingTheRideDropsEveryPendingActivation)
{
    AddTrap("Car", 60, 10);
    AddTrap("Puddle", 90, 0);
    AddTrap("Late", 150, 0, true);
    Enter();
    Frames(2);
    root->Fire(Runner::Triggers::PoliceCatchPlayer);
    EXPECT_EQ(ride->CurrentState(), RunStates::Exit);
    EXPECT_EQ(steering->exited, 1);
    // The three traps are due at 50, 80 and 150, so this one move passes them all. It also puts
    // the bicycle on the solid \"Late\", where a catcher still being listened to would log
    // PlayerTrapped.
    PlaceBicycle(150);
    Frames(5);
    EXPECT_EQ(trapLog, Strings{});
    ASSERT_NE(ride->Catcher(), nullptr);
    EXPECT_EQ(ride->Catcher()->GetTransform().Parent(), &bicycle->GetTransform());
    EXPECT_TRUE(runnerCamera->ActiveSelf());
}

TEST_F(RunStateTest, AHitStartsTheJumpAndAHitInTheAirIsToldButChangesNothing)
{
    ProbeTrap& first = AddTrap("First", 30, 0, true);
    // Four units past the first, so the bicycle standing on \"First\" does not touch this one yet.
    ProbeTrap& second = AddTrap("Second", 34, 0, true, 0.0f);
    Enter();
    Hit(first);
    EXPECT_EQ(ride->CurrentState(), RunStates::Trapped);
    EXPECT_EQ(ride->CurrentTrap(), &first);
    ASSERT_EQ(trapped->entered, 1);
    auto data = std::dynamic_pointer_cast<TrappedState::EnterData>(trapped->lastData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Trap.Get(), &first);

    trapLog.clear();
    Hit(second);
    // Only the hit is counted, because the same move also passes the point at 34 where \"Second\"
    // falls due, and its activation may be in the log.
    EXPECT_EQ(std::ranges::count(trapLog, "Second.PlayerTrapped"), 1);
    EXPECT_EQ(ride->CurrentTrap(), &second);
    EXPECT_EQ(ride->CurrentState(), RunStates::Trapped);
    EXPECT_EQ(trapped->entered, 1);
    // The state machine refuses a second Trapped trigger and logs it. The current trap has moved
    // on to the second one by then, but the trapped controller is not entered again.
    EXPECT_TRUE(log.Contains("'Trapped' trigger is not configured for 'Trapped' state."));
}

TEST_F(RunStateTest, LandingAcceleratesUnderTheChaseCameraAndAHitThenJumpsAtOnce)
{
    ProbeTrap& first = AddTrap("First", 30, 0, true);
    ProbeTrap& second = AddTrap("Second", 40, 0, true);
    Enter();
    Hit(first);
    Land();
    EXPECT_EQ(ride->CurrentState(), RunStates::Accelerate);
    EXPECT_TRUE(underAttackCamera->ActiveSelf());
    ASSERT_EQ(steering->entered, 2);
    auto accelerate = std::dynamic_pointer_cast<Runner::FreeMove::EnterData>(steering->lastData);
    ASSERT_NE(accelerate, nullptr);
    EXPECT_FLOAT_EQ(accelerate->AccelerationTime, 1.5f);
    // The curve's keys run from (0, 0) to (1, 1) with slope 1 at both ends, so it is a straight
    // line and returns its input.
    EXPECT_FLOAT_EQ(accelerate->AccelerationCurve.Evaluate(0.25f), 0.25f);

    Hit(second);
    EXPECT_EQ(ride->CurrentState(), RunStates::Trapped);
    EXPECT_EQ(ride->CurrentTrap(), &second);
    // Leaving Accelerate by a hit has to turn the chase camera off, just as finishing the
    // acceleration does below.
    EXPECT_FALSE(underAttackCamera->ActiveSelf());
    EXPECT_EQ(trapped->entered, 2);

    // A re-acceleration finishing after the second hit is too late.
    accelerate->Accelerated();
    EXPECT_EQ(ride->CurrentState(), RunStates::Trapped);
    Land();
    auto again = std::dynamic_pointer_cast<Runner::FreeMove::EnterData>(steering->lastData);
    ASSERT_NE(again, nullptr);
    // The local pointer keeps the record alive while its own callback runs, since that callback
    // enters steering again and replaces lastData.
    again->Accelerated();
    EXPECT_EQ(ride->CurrentState(), RunStates::FreeMove);
    EXPECT_EQ(steering->lastData, nullptr);
    EXPECT_FALSE(underAttackCamera->ActiveSelf());
}

TEST_F(RunStateTest, ACallbackFromAnEndedRideReachesNothing)
{
    ProbeTrap& trap = AddTrap("Trap", 30, 0, true);
    Enter();
    Hit(trap);
    auto data = std::dynamic_pointer_cast<TrappedState::EnterData>(trapped->lastData);
    ASSERT_NE(data, nullptr);
    root->OnExited();
    Enter();  // a new ride, a new machine
    // This record belongs to the first ride. No frame is stepped after the second Enter, because
    // the bicycle still stands on the trap and a fresh contact could change the state being
    // checked.
    data->LandCallback();
    EXPECT_EQ(ride->CurrentState(), RunStates::FreeMove);
}

TEST_F(RunStateTest, TheCarStartsWithinItsDistanceAndTheRideFinishesWithinTheOther)
{
    Enter();
    // 19 units away is inside the start distance of 20 but outside the finishing distance of 5, so
    // only the car reacts.
    PlaceBicycle(CAR_Z - 19.0f);
    Frames(1);
    EXPECT_EQ(root->CurrentState(), Runner::States::Run);
    const float carZ = car->GetTransform().Position().z;
    Frames(10);
    EXPECT_GT(car->GetTransform().Position().z, carZ);  // driving ahead of the bicycle
    EXPECT_EQ(root->CurrentState(), Runner::States::Run);

    // The gap is measured from where the car has driven to, not from CAR_Z. At speed 8 the car
    // gains about 0.13 in a frame, so 4 units stay well under 5.
    PlaceBicycle(car->GetTransform().Position().z - 4.0f);
    Frames(1);
    EXPECT_EQ(root->CurrentState(), Runner::States::MoveIntoCar);
    EXPECT_EQ(moveInCar->entered, 1);
    EXPECT_EQ(ride->CurrentState(), RunStates::Exit);
}

TEST_F(RunStateTest, WithinBothDistancesAtOnceTheCarStartsAndTheRideFinishesInOneFrame)
{
    Enter();
    Frames(2);
    PlaceBicycle(CAR_Z - 3.0f);
    Frames(1);
    EXPECT_EQ(root->CurrentState(), Runner::States::MoveIntoCar);
    const float carZ = car->GetTransform().Position().z;
    Frames(5);
    EXPECT_GT(car->GetTransform().Position().z, carZ);
}

TEST_F(RunStateTest, ACoinTouchedIsCollectedAndCreditedWhereItIs)
{
    Runner::Coin& coin = AddCoin(25);
    Enter();
    PlaceBicycle(25);
    Frames(2);
    EXPECT_EQ(GameRoot::Instance().CoinsCollected(), coin.Count());
    EXPECT_EQ(ride->CurrentState(), RunStates::FreeMove);
    // The coin is credited while its object still exists; it shrinks afterwards, so the credit
    // does not wait for it to vanish.
    EXPECT_LT(coin.GetTransform().LocalScale().x, 1.0f);  // the shrink has begun
}

TEST_F(RunStateTest, ARideEnteredAgainWithoutAnExitListensThroughItsNewCatcherOnly)
{
    Runner::Coin& coin = AddCoin(25);
    AddTrap("Car", 60, 10);
    Enter();
    // Enters the ride again with no exit in between. If the first catcher were still being heard,
    // the coin below would be credited twice.
    ride->OnEntered(nullptr);
    PlaceBicycle(25);
    Frames(2);
    EXPECT_EQ(GameRoot::Instance().CoinsCollected(), coin.Count());
    // Past 60 - 10 = 50, where the trap falls due; one log entry shows that the first entry's
    // pending activation was not kept beside the new one.
    PlaceBicycle(55);
    Frames(2);
    EXPECT_EQ(trapLog, Strings{"Car.Activate"});
}

// The ride's sounds, with the shipped ones copied into the fixture's folder.
class RunStateSoundTest : public RunStateTest
{
protected:
    // Runs after the base fixture has written its own settings file. The new file replaces that
    // one outright, which is why the car and landing sections are repeated here.
    RunStateSoundTest()
    {
        // The fixture's settings with a ride speed for the whirr to follow.
        assets.Write("resources/GameSettings.asset", R"({"type": "GameSettings", "fields": {
            "MoveInCarSettings": {"StartCarDistance": 20, "MoveInCarDistance": 5, "CarMovingSpeed": 8},
            "LandingSettings": {"AccelerationTime": 1.5, "AccelerationCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]},
            "RunnerSettings": {"MoveSpeed": 12}
            }})");
        game_test::HeardSounds::ShipSoundsInto(assets);
        ks::Resources::SetRoot(assets.Path());
    }

    // Member initialisers run before the constructor body, so the recorder is in place before the
    // sounds are copied and before a test enters the ride.
    game_test::HeardSounds heard{engine};
};

TEST_F(RunStateSoundTest, AHitSoundsFromTheTrapAndATrapWithoutASoundIsSilent)
{
    // The offset of 0.2 separates the trap's position from the bicycle's, which stays at x = 0, so
    // the sound's position shows which of the two it was played from.
    ProbeTrap& puddle = AddTrap("Puddle", 30, 5, true, 0.2f);
    puddle.hitSound = &GameSounds::Splash;
    ProbeTrap& silent = AddTrap("Silent", 60, 5, true);
    Enter();
    Hit(puddle);
    ASSERT_EQ(heard.Plays("splash").size(), 1u);
    EXPECT_EQ(heard.Plays("splash")[0].params.position, glm::vec3(0.2f, 0, 30));
    Land();
    // The splash and whatever entering and landing played are already counted, so the check is
    // that the silent hit adds nothing to this number.
    const std::size_t before = heard.AllPlays().size();
    Hit(silent);
    EXPECT_EQ(std::ranges::count(trapLog, "Silent.PlayerTrapped"), 1);
    EXPECT_EQ(heard.AllPlays().size(), before);
}

TEST_F(RunStateSoundTest, CoinsOfOneLineClimbASemitoneEachAndAGapStartsAgain)
{
    // The first three are 2 units apart. The catcher's radius of 0.5 and a coin's half-size of 0.5
    // reach 1 unit together, so each stop touches a single coin.
    for (float z : {25.0f, 27.0f, 29.0f, 60.0f})
    {
        AddCoin(z);
    }
    Enter();
    for (float z : {25.0f, 27.0f, 29.0f})
    {
        PlaceBicycle(z);
        // Ten frames are a sixth of a second, short enough for the next coin to count as the same
        // line.
        Frames(10);
    }
    Frames(60);  // a second: past the line's gap
    PlaceBicycle(60);
    Frames(2);
    const auto coins = heard.Plays("coin");
    ASSERT_EQ(coins.size(), 4u);
    // An octave doubles the pitch over twelve equal steps, so one step is 2^(1/12), about 1.0595,
    // and the third coin, two steps up, plays at about 1.1225.
    const float semitone = std::exp2(1.0f / 12.0f);
    EXPECT_FLOAT_EQ(coins[0].params.pitch, 1.0f);
    EXPECT_FLOAT_EQ(coins[1].params.pitch, semitone);
    EXPECT_FLOAT_EQ(coins[2].params.pitch, semitone * semitone);
    EXPECT_FLOAT_EQ(coins[3].params.pitch, 1.0f);
    EXPECT_EQ(coins[1].params.position, glm::vec3(0, 0, 27));
}

TEST_F(RunStateSoundTest, TheWhirrRisesWithTheBicyclesSpeedAndStopsWithTheRide)
{
    const GameSounds& sounds = GameSounds::Instance();
    const float fullSpeed = GameSettings::Instance().RunnerSettings.MoveSpeed;
    Enter();
    ASSERT_EQ(heard.Plays("bicycle_whirr").size(), 1u);
    EXPECT_FLOAT_EQ(heard.Plays("bicycle_whirr")[0].params.pitch, sounds.WhirrPitchAtRest);
    // The voice number ties later updates and the final stop to this one play, whatever else
    // sounds in the meantime.
    const int voice = heard.Plays("bicycle_whirr")[0].voice;
    // The pitch the whirr was last given.
    const auto pitch = [&]
    {
        // Walks all requests and keeps the latest update for the voice; 0 means that the pitch was
        // never updated.
        float last = 0.0f;
        for (const ks::AudioRequest& request : heard.backend.Requests())
        {
            if (request.voice == voice && request.kind == ks::AudioRequest::Kind::Update)
            {
                last = request.params.pitch;
            }
        }
        return last;
    };
    const auto rideAt = [&](float speed, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Moves on from the current place by one frame's share of the speed. At 60 frames a
            // second a speed of 12 is 0.2 units a frame, and half of it 0.1.
            PlaceBicycle(BicycleZ() + speed / 60.0f);
            Frames(1);
        }
    };
    rideAt(fullSpeed * 0.5f, 10);
    // Half speed is expected to give the midpoint of the two pitches, so the pitch follows speed
    // in a straight line between rest and full speed.
    EXPECT_NEAR(pitch(), (sounds.WhirrPitchAtRest + sounds.WhirrPitchAtFullSpeed) * 0.5f, 1e-3f);
    rideAt(fullSpeed, 10);
    EXPECT_NEAR(pitch(), sounds.WhirrPitchAtFullSpeed, 1e-3f);
    root->OnExited();
    EXPECT_FALSE(heard.backend.Requests().empty());
    // The stop must be the very last request, so an update sent after the ride has ended would
    // fail here.
    EXPECT_EQ(heard.backend.Requests().back().kind, ks::AudioRequest::Kind::Stop);
    EXPECT_EQ(heard.backend.Requests().back().voice, voice);
}

}  // namespace

/*
 * Puts a rider through the trapped state and follows what a hit sets off: a jump along world z, a
 * full turn, a camera shake, flashes and then the landing. Enter passes in a trap and a callback
 * that notes whether the pack was following, which shows the order of landing and chase. A first
 * hit starts the chase, and a hit during one fails the run. Times are counted in frames of 1/60 s,
 * so a 1 s jump lands on frame 60.
 */
#include "hazards/trapped_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hazards/car_trap.h"
#include "hazards/police_follower.h"
#include "platform/cameras/camera_shaker.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/rendering/mesh_renderer.h"
#include "runner/runner_root.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

// The fixture's settings: Blinks 3 of 0.1 s to red, a jump 6 long, 2 high,
// 1 s, a 0.5 s turn, a 0.3 s shake. The bicycle faces +x at (1, 0, 10), its
// frame glowing a dim grey; the stage's pack is a real police pack.
class TrappedStateTest : public TrapFixture
{
protected:
    // The base SetUp comes first, as it provides the settings, and the pack is made before the
    // bicycle because MakeBicycle hands it to the runner root.
    void SetUp() override
    {
        TrapFixture::SetUp();
        pack = &ks::SceneObject::Create("Police").AddComponent<PoliceFollower>();
        bike = &MakeBicycle({1, 0, 10}, pack, START_GLOW);
        bike->SetRotation(ks::FromEuler({0, 90, 0}));
        frame = bike->GetObject().GetComponentInChildren<ks::MeshRenderer>();
        shaker = &ks::SceneObject::Create("Runner Camera").AddComponent<ks::CameraShaker>();
        state = &ks::SceneObject::Create("Trapped").AddComponent<TrappedState>();
        state->SetShaker(shaker);
        Frames(1);
    }

    CarTrap& MakeTrap(const Trap::Tuning& tuning)
    {
        auto& trap = ks::SceneObject::Create("Car").AddComponent<CarTrap>();
        trap.SetTuning(tuning);
        return trap;
    }

    void Enter(Trap& trap)
    {
        auto data = std::make_shared<TrappedState::EnterData>();
        data->Trap = &trap;
        data->LandCallback = [this] { landings.push_back(pack->IsFollowing()); };
        state->OnEntered(data);
    }

    ks::Color Glow() const { return frame->OwnMaterial()->GetColor(ks::Material::EMISSION_COLOR); }

    static constexpr ks::Color START_GLOW{0.1f, 0.1f, 0.1f, 1.0f};
    PoliceFollower* pack = nullptr;
    ks::Transform* bike = nullptr;
    ks::MeshRenderer* frame = nullptr;
    ks::CameraShaker* shaker = nullptr;
    TrappedState* state = nullptr;
    std::vector<bool> landings;  // whether the pack was following at each landing
};

// Multipliers 2, 1, 0.5 on length 6, height 2, 1 s: 12 units along world +z
// (the bicycle faces +x), 2 high, landing after 0.5 s.
TEST_F(TrappedStateTest, TheJumpIsTheSettingsScaledByTheTrapsMultipliers)
{
    // From z 10 the jump covers 6 * 2 = 12 and ends at 22. It takes 1 s * 0.5 = 30 frames, so 29
    // must pass without a landing.
    Enter(MakeTrap(
        {.jumpLengthMultiplier = 2, .jumpPowerMultiplier = 1, .jumpTimeMultiplier = 0.5f}));
    EXPECT_TRUE(state->OnExited() == nullptr);  // leaving the state stops nothing
    float highest = 0.0f;
    for (int frameNo = 1; frameNo < 30; ++frameNo)
    {
        Frames(1);
        highest = std::max(highest, bike->Position().y);
        EXPECT_TRUE(landings.empty()) << "landed early, frame " << frameNo;
    }
    Frames(1);
    ASSERT_EQ(landings.size(), 1u) << "lands in the frame the 0.5 s jump completes";
    EXPECT_NEAR(highest, 2.0f, 0.01f);
    EXPECT_NEAR(bike->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bike->Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(bike->Position().z, 22.0f, 1e-4f);
}

TEST_F(TrappedStateTest, AHitShakesSpinsAFullTurnFlashesAndThrowsTheRider)
{
    const glm::quat facing = bike->Rotation();
    Enter(MakeTrap({}));
    EXPECT_TRUE(shaker->IsShaking());
    Frames(15);  // 0.25 s
    // The absolute value is compared because q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(bike->Rotation(), facing)), 0.99f) << "turning";
    EXPECT_GT(bike->Position().y, 0.5f) << "in the air";
    bool flashed = Glow().r > 0.5f;
    // Three blinks in 0.6 s peak about every 12 frames, so 15 more frames reach a peak even if
    // frame 15 falls between two.
    for (int i = 0; i < 15 && !flashed; ++i)
    {
        Frames(1);
        flashed = Glow().r > 0.5f;
    }
    EXPECT_TRUE(flashed);
    Frames(60);
    EXPECT_GT(std::abs(glm::dot(bike->Rotation(), facing)), 0.9999f)
        << "a full turn back to its facing";
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(Glow(), START_GLOW);
    EXPECT_NEAR(bike->Position().z, 16.0f, 1e-4f);
    EXPECT_EQ(landings.size(), 1u);
}

TEST_F(TrappedStateTest, TheFirstHitLandsThenStartsThePacksChase)
{
    Enter(MakeTrap({}));
    Frames(60);
    ASSERT_EQ(landings, std::vector<bool>{false}) << "the ride hears of the landing first";
    EXPECT_TRUE(pack->IsFollowing());
    EXPECT_EQ(runnerRoot->CurrentState(), Runner::States::Run);
}

TEST_F(TrappedStateTest, WithoutAPackTheRiderStillLandsAndTheRunnerRootIsNamed)
{
    // Cleared after SetUp has set it. The landing must still be reported once, with a single error
    // naming the field's owner.
    runnerRoot->policeFollower = nullptr;
    Enter(MakeTrap({}));
    Frames(60);
    EXPECT_EQ(landings.size(), 1u);
    EXPECT_EQ(log.Texts(ks::LogChannel::Error),
              std::vector<std::string>{"object \"Runner Root\": component RunnerRoot: field "
                                       "\"policeFollower\" is not set; nobody chases"});
}

TEST_F(TrappedStateTest, AHitDuringTheChaseLandsThenReportsTheCatch)
{
    pack->StartFollow();
    Enter(MakeTrap({}));
    Frames(59);
    EXPECT_EQ(runnerRoot->CurrentState(), Runner::States::Run) << "not before the landing";
    // Frame 60 completes the jump, and both the landing and the change to Fail must happen within
    // it.
    Frames(1);
    ASSERT_EQ(landings, std::vector<bool>{true});
    EXPECT_EQ(runnerRoot->CurrentState(), Runner::States::Fail);
}

TEST_F(TrappedStateTest, ThreeBlinksIn0point6SecondsEndOnTheStartingColour)
{
    state->Blink();
    int peaks = 0;
    for (int frameNo = 1; frameNo <= 36; ++frameNo)
    {
        Frames(1);
        const ks::Color glow = Glow();
        // Counts frames at full red. A blink takes 0.1 s, or 6 frames, to get there, and a peak
        // held for two frames would count twice.
        peaks += glow.r > 0.999f && glow.g < 0.001f ? 1 : 0;
        if (frameNo == 35)
        {
            EXPECT_NE(glow, START_GLOW) << "still flashing before 0.6 s";
        }
    }
    EXPECT_EQ(peaks, 3);
    EXPECT_EQ(Glow(), START_GLOW);
    // A fourth blink would show up as a changed colour after these frames.
    Frames(10);
    EXPECT_EQ(Glow(), START_GLOW);
}

// The state goes at frame 20 of 60, and the frames that follow run past the moment of landing. Its
// removal must cancel the callback and the chase without logging an error.
TEST_F(TrappedStateTest, DestroyedDuringTheJumpSkipsTheLanding)
{
    Enter(MakeTrap({}));
    Frames(20);
    ks::Destroy(*state);
    Frames(60);
    EXPECT_TRUE(landings.empty());
    EXPECT_FALSE(pack->IsFollowing());
    EXPECT_TRUE(log.Texts(ks::LogChannel::Error).empty());
}

}  // namespace

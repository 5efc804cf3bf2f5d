/*
 * Checks that the runner advances an engine by a number of frames or until a condition holds, and
 * that equal runs end in equal positions.
 */
#include "platform/engine/headless_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace ks
{
namespace
{

using ::testing::ElementsAre;

// Moves forward by its speed; the speed is what the script sets.
class Runner : public Component
{
public:
    float speed = 0.0f;

private:
    void Update() override { GetTransform().Translate({0, 0, speed * Time::DeltaTime()}); }
};

TEST(HeadlessRunner, ScriptRunsBeforeEachFrameAndTheRunRepeatsExactly)
{
    // Each call builds its own engine, so the two runs share no state, and only a plain number
    // leaves the lambda.
    auto run = []
    {
        Engine engine;
        HeadlessRunner runner(engine);
        Runner& runnerComponent = SceneObject::Create("Runner").AddComponent<Runner>();
        std::vector<std::uint64_t> scripted;
        runner.SetInputScript(
            [&](std::uint64_t frame)
            {
                scripted.push_back(frame);
                // Frames count from 1, so the runner moves in exactly 30 of them: 30 frames of
                // 1/60 s at speed 6 give 3.
                runnerComponent.speed = frame <= 30 ? 6.0f : 0.0f;
            });
        runner.Run(60);
        EXPECT_EQ(scripted.size(), 60u);
        EXPECT_EQ(scripted.front(), 1u);
        return runnerComponent.GetTransform().Position().z;
    };
    const float first = run();
    EXPECT_NEAR(first, 3.0f, 1e-4f);
    EXPECT_EQ(first, run()) << "a fixed-step run gives the same result bit for bit";
}

TEST(HeadlessRunner, RunUntilStopsWhenTheConditionHolds)
{
    Engine engine({.fixedDeltaTime = 0.1f});
    HeadlessRunner runner(engine);
    // Four steps reach 0.4 and five reach 0.5, so the run stops at frame 5. The threshold lies
    // between two steps to keep rounding out of it.
    EXPECT_TRUE(runner.RunUntil([] { return Time::GameTime() >= 0.45; }, 100));
    EXPECT_EQ(Time::FrameCount(), 5u);
    // The limit of 3 ends this run, and the frame count carries on from 5 to 8.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 3));
    EXPECT_EQ(Time::FrameCount(), 8u);
}

}  // namespace
}  // namespace ks

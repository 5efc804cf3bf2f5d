/*
 * Checks how tweens are tied to an engine's frame and lifetime. Within a frame the engine runs
 * Update, then advances its tweens, then runs LateUpdate. Each engine has its own manager, and
 * Tweens() picks the one of the current engine.
 */
#include "platform/tween/engine_tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tween/transform_tweens.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// Starts a tween in its first Update and records where the object stands in
// Update and LateUpdate of each frame.
class Mover : public Component
{
public:
    explicit Mover(std::vector<std::string>& log) : trace(log) {}

    void Update() override
    {
        if (!started)
        {
            started = true;
            MoveTo(GetTransform(), {0, 0, 60}, 1.0f).SetEase(Ease::Linear);
        }
        trace.push_back("update " + Z());
    }
    void LateUpdate() override { trace.push_back("late " + Z()); }

private:
    std::string Z() const
    {
        // The cast cuts off the fraction, so adding 0.5 first rounds: a z of 0.9999 is logged as
        // 1.
        return std::to_string(static_cast<int>(GetTransform().Position().z + 0.5f));
    }

    std::vector<std::string>& trace;
    bool started = false;
};

class EngineTweens : public ks::testing::EngineFixture
{
};

TEST_F(EngineTweens, ATweenMadeInUpdateMovesBeforeThatFramesLateUpdate)
{
    std::vector<std::string> trace;
    SceneObject::Create("Mover").AddComponent<Mover>(trace);
    Frames(2);
    // 60 units in 1 s is one unit per frame of 1/60 s. The first update still logs 0, as creating
    // the tween moves nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"update 0", "late 1", "update 1", "late 2"}));
}

TEST_F(EngineTweens, TheManagerGoesWithItsEngine)
{
    // Declared outside the block so that the handle outlives the engine and can be asked about a
    // tween that is gone.
    Tween kept;
    {
        Engine inner;  // current while it lives
        SceneObject& object = SceneObject::Create("Moving");
        kept = MoveTo(object.GetTransform(), {1, 0, 0}, 1.0f);
        EXPECT_EQ(&Tweens(), &TweensOf(inner));
        EXPECT_NE(&TweensOf(inner), &TweensOf(engine));
        inner.Step();
        EXPECT_TRUE(kept.IsPlaying());
    }
    EXPECT_FALSE(kept.IsActive());
    Engine next;
    EXPECT_EQ(TweensOf(next).ActiveCount(), 0u);
}

TEST_F(EngineTweens, ManualTweensAreLeftToTheirOwner)
{
    SceneObject& object = SceneObject::Create("Route");
    Tween route = MoveTo(object.GetTransform(), {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    // Without this, 30 frames would carry the object half way; instead it stays at 0 until
    // Advance(0.5f) takes it to 5.
    route.SetManualUpdate();
    Frames(30);
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(0.0f));
    route.Advance(0.5f);
    EXPECT_NEAR(object.GetTransform().Position().z, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace ks

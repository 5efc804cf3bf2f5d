// A shipped demo played headless: a fresh engine stepped through the input
// system, with a script for the keys and the stick. The demo's loader points
// the resources at the shipped assets; the fixture points them back at
// nothing when the test ends.
//
//     class RewardsDemoTest : public app_test::DemoFixture {};
//     TEST_F(RewardsDemoTest, FliesTheLoot)
//     {
//         app::LoadRewardsDemo(engine);
//         script.HoldKey(ks::Key::Space, 10, 10);
//         Frames(40);
//     }
#pragma once

#include "platform/engine/resources.h"
#include "platform/input.h"
#include "support/engine_fixture.h"

namespace app_test
{

class DemoFixture : public ks::testing::EngineFixture
{
protected:
    void TearDown() override
    {
        EngineFixture::TearDown();
        ks::Resources::SetRoot({});
    }

    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep step{engine, input, &script};
};

}  // namespace app_test

// A shipped demo played headless: a fresh engine stepped through the input
// system, with a script for the keys and the stick.
//
//     class RewardsDemoTest : public app_test::DemoFixture {};
//     TEST_F(RewardsDemoTest, FliesTheLoot)
//     {
//         app::LoadRewardsDemo(engine);
//         script.HoldKey(ks::Key::Space, 10, 10);
//         Frames(40);
//     }
#pragma once

#include "platform/input.h"
#include "support/engine_fixture.h"

namespace app_test
{

class DemoFixture : public ks::testing::EngineFixture
{
protected:
    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep step{engine, input, &script};
};

}  // namespace app_test

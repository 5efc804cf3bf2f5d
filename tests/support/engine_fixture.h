// A fresh engine per test, stepped headless at the fixed step, with the debug
// log captured so tests can assert the exact lines. A test may point the
// resources at a folder of its own: they point at nothing again when it ends.
//
//     class WalkerTest : public ks::testing::EngineFixture {};
//     TEST_F(WalkerTest, Walks)
//     {
//         auto& walker = ks::SceneObject::Create("Walker").AddComponent<Walker>();
//         Frames(60);
//         EXPECT_NEAR(walker.GetTransform().Position().z, 1.0f, 1e-4f);
//     }
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"

namespace ks::testing
{

class EngineFixture : public ::testing::Test
{
protected:
    void Frames(int count) { runner.Run(count); }

    // The engine goes in TearDown, before the test's own members, so that
    // OnDestroy hooks of the teardown may still write into them; the loaded
    // assets go after it, so those hooks may still read them.
    void TearDown() override
    {
        ownedRunner.reset();
        ownedEngine.reset();
        Resources::SetRoot({});
    }

    LogCapture log;

private:
    std::unique_ptr<Engine> ownedEngine = std::make_unique<Engine>();
    std::unique_ptr<HeadlessRunner> ownedRunner = std::make_unique<HeadlessRunner>(*ownedEngine);

protected:
    Engine& engine = *ownedEngine;
    HeadlessRunner& runner = *ownedRunner;
};

}  // namespace ks::testing

// The shipped game under test: the real assets and scene files, a
// memory-only preference store (fresh progress unless a test writes some),
// analytics written into a throwaway data folder, no development run and no
// level chosen yet. All of it is set back when the test ends.
//
//     class LevelOneTest : public shell_test::ShippedGameFixture {};
//     TEST_F(LevelOneTest, Loads)
//     {
//         engine.Scenes().LoadSceneAsync("Loading");
//         Frames(3);
//     }
#pragma once

#include "platform/engine/headless_runner.h"
#include "platform/input/input_system.h"
#include "platform/storage/preference_store.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace shell_test
{

// The same set-up without an engine, for a test that builds engines of its
// own (one per run); it must outlive them.
class ShippedGameEnvironment
{
public:
    ShippedGameEnvironment();
    ~ShippedGameEnvironment();
    ShippedGameEnvironment(const ShippedGameEnvironment&) = delete;
    ShippedGameEnvironment& operator=(const ShippedGameEnvironment&) = delete;

    ks::PreferenceStore store;
    ks::testing::AssetFolder dataDir;
};

// Bases are built in order and torn down in reverse: the environment is set
// back before the engine goes.
class ShippedGameFixture : public ks::testing::EngineFixture, protected ShippedGameEnvironment
{
protected:
    ShippedGameFixture();
};

// A tap, press and release within one frame, on the centre of the live
// interface object of that name; the frame is run.
void TapOn(ks::InputSystem& input, ks::HeadlessRunner& runner, const char* name);

}  // namespace shell_test

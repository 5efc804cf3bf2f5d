// The actors' test ground: an engine, a settings asset with the policemen's
// record and an animation controller with the "Walk" and "Run" flags the
// actors set. Animator components are made in actor_fixture.cpp.
#pragma once

#include <string_view>

#include "platform/engine/scene_object.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
class Animator;
}

namespace actors_testing
{

// An Animator on object driven by the test controller; its clip poses a
// child "Body", so the object itself stays where the actor puts it.
ks::Animator& AddAnimator(ks::SceneObject& object);

class ActorFixture : public ks::testing::EngineFixture
{
protected:
    // FOVColor runs from green at calm to red at full anger; MinFovAngle 30;
    // turning 90 degrees per second; DeltaCurve 1 everywhere; the arrest
    // run 4 units per second.
    void SetUp() override;

    ks::testing::AssetFolder assets;
};

}  // namespace actors_testing

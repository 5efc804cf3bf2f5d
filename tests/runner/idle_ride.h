// A runner root that rides a bicycle with an idle stand-in for the ride
// state, for tests of one runner piece (the steering, the getaway, the fail
// state) that need the root to hand out the bicycle and nothing else.
//
//     auto& bicycle = ks::SceneObject::Create("Bicycle").AddComponent<Thief::Bicycle>();
//     ride_test::RideIdle(bicycle);
//     Frames(1);
#pragma once

#include <memory>

#include "hazards/police_follower.h"
#include "runner/runner_root.h"
#include "thief/bicycle.h"

namespace ride_test
{

// Makes "Runner" with the runner root (and "Ride" with a stand-in controller,
// which does nothing, as its Run state) and enters it with the bicycle, the given pack as its
// police.
Runner::RunnerRoot& RideIdle(Thief::Bicycle& bicycle, PoliceFollower* pack = nullptr);

}  // namespace ride_test

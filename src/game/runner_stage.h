// RunnerStage: what the game root and the thief stage need of the runner
// stage's root: it runs the game root's Runner state, requires an EnterData
// with the bicycle on every entry, and holds the police pack that the thief
// stage's chase run adds a policeman to. Reached as RunnerStage::Instance(),
// the first live component of the loaded scenes that implements this
// interface.
//
//     class RunnerRoot : public ks::SceneSingleton<RunnerRoot>, public RunnerStage { ... };
#pragma once

#include "game/police_chase.h"
#include "platform/engine/ref.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "thief/bicycle.h"

class RunnerStage : public Morvane::StateMachine::IStateController
{
public:
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<Thief::Bicycle> Bicycle;  // the bicycle to ride
    };

    // Fails with ks::NullReferenceError when no stage is loaded.
    static RunnerStage& Instance();

    // The police pack that chases the bicycle; null when the scene sets none.
    virtual PoliceChase* PoliceFollower() = 0;
};

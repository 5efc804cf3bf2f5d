// RunnerStage: what the game root needs of the runner stage's root: it runs
// the game root's Runner state and requires an EnterData with the bicycle on
// every entry. Reached as RunnerStage::Instance(), the first live component
// of the loaded scenes that implements this interface.
//
//     class RunnerRoot : public ks::SceneSingleton<RunnerRoot>, public RunnerStage { ... };
#pragma once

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
};

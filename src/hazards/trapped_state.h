// TrappedState: what happens when the bicycle hits a trap. It controls the
// ride's Trapped state: on entry the camera shakes and the bicycle is thrown
// forward along world +z in one jump while it spins a full turn and flashes;
// on landing it calls the ride's landing callback, then either starts the
// police pack's chase or, when the pack is already chasing, reports the
// catch to the runner root (PoliceCatchPlayer).
//
//     auto data = std::make_shared<TrappedState::EnterData>();
//     data->Trap = hitTrap;
//     data->LandCallback = [this] { machine.Fire(RunTriggers::Landed); };
//     trappedState.OnEntered(data);
//
// The values come from GameSettings' TrappedSettings, scaled by the trap's
// multipliers. Leaving the state stops nothing: the sequence runs until the
// landing (or until this component is destroyed, which skips the landing).
// Scene field: "shaker" (the runner camera's CameraShaker).
#pragma once

#include <functional>
#include <memory>

#include "hazards/blink.h"
#include "hazards/trap.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "statemachine/state_controller.h"

namespace ks
{
class CameraShaker;
}

class TrappedState : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<::Trap> Trap;                // the trap that was hit
        std::function<void()> LandCallback;  // may be empty: called on landing
    };

    // Starts the sequence and returns at once; data must be an EnterData.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // No exit data; the sequence runs on.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override { return nullptr; }

    // Starts the flashing of the bicycle; a request while one is being
    // started does nothing.
    void Blink();

    void SetShaker(ks::CameraShaker* value);

    // Makes ahead what the flash of a hit on bicycle needs (Blinker::Prepare);
    // the ride calls it as it starts.
    void Prepare(ks::SceneObject& bicycle);

private:
    friend void Describe(ks::Fields<TrappedState>& f);

    ks::Task<> Sequence(ks::Ref<::Trap> trap, std::function<void()> landCallback);

    ks::Ref<ks::CameraShaker> shaker;
    bool isActive = false;
    Blinker blinker;
};

void Describe(ks::Fields<TrappedState>& f);

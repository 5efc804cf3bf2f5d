// ThiefStage: what the game root needs of the thief stage's root. The root
// runs the game root's Thief state (the state machine's controller), answers
// an ExitData carrying the stolen bicycle when that state is left, and is
// reached as ThiefStage::Instance(): the first live component of the loaded
// scenes that implements this interface.
//
//     class ThiefStageRoot : public ks::SceneSingleton<ThiefStageRoot>, public ThiefStage { ... };
//     ThiefStage::Instance().TogglePlayerControl(false);
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "thief/bicycle.h"

class ThiefStage : public Morvane::StateMachine::IStateController
{
public:
    // What the stage answers when its state is left.
    struct ExitData : Morvane::StateMachine::ExitDataBase
    {
        ks::Ref<Thief::Bicycle> Bicycle;  // null when the stage ended without one
    };

    // Fails with ks::NullReferenceError when no stage is loaded.
    static ThiefStage& Instance();

    // The thief's scene object; his animation controller is on it or below
    // it. (The stage root's own Player() answers his ThiefPlayer component.)
    virtual ks::SceneObject& PlayerObject() = 0;
    // The stage's bicycles, in scene order.
    virtual std::vector<Thief::Bicycle*> Bicycles() = 0;
    virtual void ToggleCameraFollow(bool follow) = 0;
    virtual void TogglePlayerControl(bool control) = 0;
    virtual void PutPlayerToBicycle(Thief::Bicycle& bicycle) = 0;
};

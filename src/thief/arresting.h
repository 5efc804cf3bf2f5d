// Arresting: the arrest, the controller of the thief stage's Arresting
// state. The thief loses control, the arrest camera comes on framing the
// thief (weight 0.7) and the catching policeman (0.3), the policeman runs to
// 1.5 units short of the thief, a scuffle effect plays halfway between them
// for 1.5 s, the thief ends up facing straight away from the policeman, and
// the stage's Arrested is fired.
//
//     machine.Configure(GameStates::Arresting, arresting)
//         .OnGetStateData([this](const auto&) {
//             auto data = std::make_shared<Thief::Arresting::EnterData>();
//             data->Policeman = policemanWhoCatchPlayer;
//             return data;
//         });
//
// Nothing gives control back: OnExited changes nothing, so the fail screen
// shows over the arrest. When the stage's scene goes during the scuffle (a
// restart), the sequence ends without touching what is gone.
#pragma once

#include <memory>

#include "actors/policeman.h"
#include "platform/async/task.h"
#include "platform/cameras/camera_target_group.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/particles/particle_effect.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Thief
{

class Arresting : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    static constexpr float STOP_SHORT_DISTANCE = 1.5f;  // between policeman and thief at arrival
    static constexpr int SCUFFLE_MILLISECONDS = 1500;
    static constexpr float THIEF_WEIGHT = 0.7f;  // in the arrest camera's group
    static constexpr float POLICEMAN_WEIGHT = 0.3f;

    struct EnterData : Morvane::StateMachine::EnterDataBase
    {
        ks::Ref<::Policeman> Policeman;  // the one who caught the thief
    };

    // Takes control away, switches the arrest camera on and sends the
    // policeman running to the thief.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Changes nothing (the camera stays, control stays off). Answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // The second half, run when the policeman arrives: the scuffle, the
    // thief turned away, then Arrested.
    ks::Task<> OnPolicemanCameToPlayer();

    // Scene-set: the arrest's virtual camera (framing targetGroup), the
    // scuffle effect and the group the camera frames.
    ks::Ref<ks::SceneObject> arrestingCamera;
    ks::Ref<ks::ParticleEffect> fightingVfx;
    ks::Ref<ks::CameraTargetGroup> targetGroup;

private:
    ks::Ref<::Policeman> policeman;
};

void Describe(ks::Fields<Arresting>& f);

}  // namespace Thief

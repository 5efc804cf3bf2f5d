// FailState: the caught ending, controller of the runner stage's Fail state.
// The bicycle coasts StopDistance ahead to a stop point over StopTime, the
// police pack closes in to 2 units short of that point, the VFX plays at the
// stop point when the pack has arrived and, DelayBeforeScreen later, the game
// root's Fail trigger is fired (its state shows the fail screen):
//
//     machine.Configure(States::Fail, failState);   // no entry data
//
// The effect follows the pack's arrival, not the coast: a pack that arrives
// first plays it while the bicycle still rolls. Only the component's
// destruction stops the sequence, which then ends quietly.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/particles/particle_effect.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Runner
{

class FailState : public ks::Component, public Morvane::StateMachine::IStateController
{
public:
    // How far short of the stop point the police pack halts, world units.
    static constexpr float POLICE_STOP_SHORT = 2.0f;

    // Starts the catch sequence and returns at once; data is ignored.
    void OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data) override;
    // Cancels nothing; answers null.
    std::shared_ptr<Morvane::StateMachine::ExitDataBase> OnExited() override;

    // Scene-set: the effect played at the stop point.
    ks::Ref<ks::ParticleEffect> VFX;

private:
    ks::Task<> Catch(ks::Ref<ks::Transform> bicycle);
    ks::Task<> ShowFailScreen();
};

void Describe(ks::Fields<FailState>& f);

}  // namespace Runner

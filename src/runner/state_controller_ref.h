// StateControllerRef: a scene-set reference to the component that runs a
// state of a flow machine, whatever its type: authored as the path of an
// object, it takes the first component on that object that implements
// IStateController (an object without one is a fault of the file). Like
// every Ref it reads null once the component is gone, and inside an
// instantiated copy it names the copy's component.
//
//     Runner::StateControllerRef runState;   // "runState": "Runner/Ride"
//     machine.Configure(RunStates::FreeMove, runState.Get());
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "statemachine/state_controller.h"

namespace Runner
{

class StateControllerRef
{
public:
    StateControllerRef() = default;
    // component must implement IStateController (or be null).
    explicit StateControllerRef(ks::Component* component) : target(component) {}

    // The controller, or null when none is set or it is gone.
    Morvane::StateMachine::IStateController* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    const ks::Ref<ks::Component>& Component() const { return target; }

private:
    ks::Ref<ks::Component> target;
};

}  // namespace Runner

namespace ks
{

template <>
struct JsonTraits<Runner::StateControllerRef>
{
    static void Read(const Json& json, Runner::StateControllerRef& out, ReadScope& scope);
};

template <>
struct CopyTraits<Runner::StateControllerRef>
{
    static void Copy(const Runner::StateControllerRef& from, Runner::StateControllerRef& to,
                     const CopyScope& scope);
};

}  // namespace ks

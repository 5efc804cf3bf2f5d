/*
 * Resolves a state controller reference when it is used, when it is read from a scene file and
 * when its owner is copied. The reference stores a plain component, so each path casts between
 * that and the controller interface.
 */
#include "runner/state_controller_ref.h"

#include <string>

#include "platform/engine/scene_object.h"

namespace Runner
{

// A cast across two unrelated bases, which needs the object's run-time type; an empty target gives
// null.
Morvane::StateMachine::IStateController* StateControllerRef::Get() const
{
    return dynamic_cast<Morvane::StateMachine::IStateController*>(target.Get());
}

}  // namespace Runner

namespace ks
{

void JsonTraits<Runner::StateControllerRef>::Read(const Json& json, Runner::StateControllerRef& out,
                                                  ReadScope& scope)
{
    SceneObject* object = ReadObjectReference(json, scope);
    // No object named clears the reference, so an earlier value does not survive.
    if (object == nullptr)
    {
        out = Runner::StateControllerRef();
        return;
    }
    auto* controller = object->GetComponent<Morvane::StateMachine::IStateController>();
    if (controller == nullptr)
    {
        scope.Fail("object \"" + json.get_ref<const std::string&>() + "\" has no state controller");
    }
    out = Runner::StateControllerRef(dynamic_cast<Component*>(controller));
}

void CopyTraits<Runner::StateControllerRef>::Copy(const Runner::StateControllerRef& from,
                                                  Runner::StateControllerRef& to,
                                                  const CopyScope& scope)
{
    // Without the remap a copy would drive the original's controller.
    Component* original = from.Component().Get();
    to = Runner::StateControllerRef(
        original == nullptr ? nullptr : dynamic_cast<Component*>(scope.Remap(original)));
}

}  // namespace ks

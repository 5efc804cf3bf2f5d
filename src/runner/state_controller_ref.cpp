#include "runner/state_controller_ref.h"

#include <string>

#include "platform/engine/scene_object.h"

namespace Runner
{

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
    if (json.is_null())
    {
        out = Runner::StateControllerRef();
        return;
    }
    if (!json.is_string())
    {
        scope.Expected("the path of an object in this file", json);
    }
    if (scope.references == nullptr)
    {
        scope.Fail("refers to a scene object, which only scenes and templates can");
    }
    const auto& path = json.get_ref<const std::string&>();
    SceneObject& object = scope.references->ResolveObject(path, scope);
    auto* controller = object.GetComponent<Morvane::StateMachine::IStateController>();
    if (controller == nullptr)
    {
        scope.Fail("object \"" + path + "\" has no state controller");
    }
    out = Runner::StateControllerRef(dynamic_cast<Component*>(controller));
}

void CopyTraits<Runner::StateControllerRef>::Copy(const Runner::StateControllerRef& from,
                                                  Runner::StateControllerRef& to,
                                                  const CopyScope& scope)
{
    Component* original = from.Component().Get();
    to = Runner::StateControllerRef(
        original == nullptr ? nullptr : dynamic_cast<Component*>(scope.Remap(original)));
}

}  // namespace ks

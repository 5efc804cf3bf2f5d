// Instantiate: making objects at run time, from a template or as a copy of a
// live object. Either way the copy's references to objects and components
// inside it point at the copies; references to anything outside stay.
//
//     ks::SceneObject* coin = ks::Instantiate(coinTemplate, position, ks::FromEuler({0, 90, 0}));
//     ks::SceneObject& twin = ks::Instantiate(cop);                 // a live object
//     Policeman* second = ks::Instantiate(*cop.GetComponent<Policeman>(), &street.GetTransform());
//
// The copy is built whole first and awakened after (Awake and OnEnable in
// scene order, when it is active). Without a parent it goes to the active
// scene. With a position and rotation these are its world pose; without, a
// template's root keeps its authored local pose, and a copy of a live object
// keeps the original's world pose when it has no parent and its local pose
// under the parent given.
//
// A template that fails to build returns null, with one message in the error
// log, and leaves nothing behind. Copying a live object copies the fields of
// registered components (component_registry.h); a component whose type is
// not registered cannot be copied: it is left out, with an error line.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/template.h"

namespace ks
{

SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& source, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr);

SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr);

// Copies the component's whole object and returns the copy's counterpart of
// the component; null when its type is not registered (the rest is copied).
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr);

// The counterpart in copy of the component at the same place in original.
Component* CounterpartIn(const SceneObject& copy, const SceneObject& original,
                         const Component& component);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent)
{
    const SceneObject& object = original.GetObject();
    SceneObject& copy = Instantiate(object, parent);
    return static_cast<T*>(CounterpartIn(copy, object, original));
}

}  // namespace ks

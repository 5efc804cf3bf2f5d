// Where an object or a component was authored, as a message written while
// the game plays names it: the file (under assets/), the object's path in
// that file and the component's type, in the form the scene loader's own
// messages use, so a fault found at run time reads like one found at load:
//
//     ks::Debug::LogError(ks::ShownPlace(*this) + ": field \"clip\": ...");
//     // assets/templates/police/RunningPoliceman.template: object "Body": component Animator: field ...
//
// The file is the template of the nearest enclosing template instance, else
// the scene's file; an object of a scene made in code names no file.
#pragma once

#include <string>

namespace ks
{

class Component;
class SceneObject;

// assets/scenes/Main.scene: object "Police Follower/Policeman"
std::string ShownPlace(const SceneObject& object);
// ... : component Animator (its registered type name)
std::string ShownPlace(const Component& component);

// The same for a component of a file built on its own, as the validator
// builds each one: shownFile, then the object's path from the top of what
// was built, so that a field a scene sets inside a template instance is
// named in the scene.
//     assets/scenes/Main.scene: object "Police Follower/Policeman/Body": component Animator
std::string ShownPlaceIn(const std::string& shownFile, const Component& component);

}  // namespace ks

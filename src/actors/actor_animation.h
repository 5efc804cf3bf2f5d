// The actors' way to their Animator from files that also see collision.
// Collision's ks::Pose (a shape's placement) and the animation's ks::Pose
// (a skeleton's joints) share a name, so no file can include both kinds'
// headers; the actors that walk with collision reach their animator through
// here, and the scene-field code for an Animator reference is made once, in
// actor_animation.cpp.
//
//     ks::Ref<ks::Animator> animator;   // a field, read from scenes as usual
//     SetAnimatorBool(animator.Get(), "Run", moving);
#pragma once

#include <string_view>

#include "platform/engine/field.h"
#include "platform/engine/ref.h"

namespace ks
{
class Animator;
}

// Sets a bool parameter; a null animator is skipped.
void SetAnimatorBool(ks::Animator* animator, std::string_view parameter, bool value);
// The parameter's value; false without an animator.
bool GetAnimatorBool(ks::Animator* animator, std::string_view parameter);

// A reference to animator, made where the type is complete.
ks::Ref<ks::Animator> AnimatorRef(ks::Animator* animator);

extern template struct ks::JsonTraits<ks::Ref<ks::Animator>>;
extern template struct ks::CopyTraits<ks::Ref<ks::Animator>>;

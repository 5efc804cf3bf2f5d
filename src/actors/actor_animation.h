// The actors' way to their Animator: null-safe bool parameters (an actor
// authored without an animator simply does not animate), and the scene-field
// code for an Animator reference made once, in actor_animation.cpp, so the
// actors' headers need not pull in the whole animation kind.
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

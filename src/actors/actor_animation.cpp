/*
 * Forwards bool parameters to an Animator when there is one, and holds the one place where its
 * reference code is compiled.
 */
#include "actors/actor_animation.h"

#include "platform/animation/animator.h"

void SetAnimatorBool(ks::Animator* animator, std::string_view parameter, bool value)
{
    if (animator != nullptr)
    {
        animator->SetBool(parameter, value);
    }
}

bool GetAnimatorBool(ks::Animator* animator, std::string_view parameter)
{
    return animator != nullptr && animator->GetBool(parameter);
}

ks::Ref<ks::Animator> AnimatorRef(ks::Animator* animator)
{
    return ks::Ref<ks::Animator>(animator);
}

// These definitions match the header's extern template declarations; without them, users would
// fail to link.
template struct ks::JsonTraits<ks::Ref<ks::Animator>>;
template struct ks::CopyTraits<ks::Ref<ks::Animator>>;

/*
 * Steps a state machine over animation clips and turns the playing states into one pose. The
 * constructor fills bindings and values in the order of the controller's states and parameters, so
 * the indices in current, fading and the links address them directly. Advance moves the clocks
 * and, like Play, may call StartFade; Evaluate only reads those clocks, so it can be called any
 * number of times between steps.
 */
#include "platform/animation/animator_playback.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ks
{

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> value)
    : controller(std::move(value))
{
    assert(controller != nullptr && "a playback runs a controller");
    for (const AnimatorState& state : controller->States())
    {
        // All clips bind into one layout, so a joint that two clips share has one index and their
        // poses can be blended entry by entry.
        bindings.push_back(layout.Bind(*state.clip));
    }
    for (const AnimatorParameter& parameter : controller->Parameters())
    {
        values.push_back(parameter.defaultValue);
    }
    current.state = controller->DefaultState();
    // A cross-fade's second pose has its room before the first fade.
    scratch.reserve(layout.Size());
}

bool AnimatorPlayback::Play(std::string_view state)
{
    const auto index = controller->FindState(state);
    if (!index)
    {
        return false;
    }
    StartFade(*index, controller->PlayBlendTime());
    return true;
}

bool AnimatorPlayback::SetBool(std::string_view parameter, bool value)
{
    const auto index = controller->FindParameter(parameter);
    if (!index)
    {
        return false;
    }
    values[*index] = value;
    return true;
}

std::optional<bool> AnimatorPlayback::GetBool(std::string_view parameter) const
{
    const auto index = controller->FindParameter(parameter);
    if (!index)
    {
        return std::nullopt;
    }
    return values[*index];
}

void AnimatorPlayback::Advance(float deltaTime)
{
    // A zero step does not return early: the transitions below are still tested, so a bool set
    // since the last call can take effect.
    const float dt = deltaTime > 0.0f && std::isfinite(deltaTime) ? deltaTime : 0.0f;
    const auto& states = controller->States();
    current.time += dt * states[current.state].speed;
    if (fading)
    {
        fading->time += dt * states[fading->state].speed;
        // Counts unscaled seconds, so a state's speed does not change the length of its fade. With
        // a duration of 0.25 and steps of 0.125, the weight is 0.5 after the first step and the
        // second drops the old state.
        fadeTime += dt;
        if (fadeTime >= fadeDuration)
        {
            fading.reset();
        }
    }

    const AnimatorController::Link* taken = nullptr;
    for (const bool fromAny : {true, false})
    {
        for (const AnimatorController::Link& link : controller->Links())
        {
            // An empty from never equals an index, so the second pass cannot match the any-state
            // links again.
            const bool applies = fromAny ? !link.from.has_value() : link.from == current.state;
            // Without the test against the current state, an any-state link whose conditions stay
            // true would restart its target on every step.
            if (applies && link.to != current.state && Holds(link))
            {
                taken = &link;
                break;
            }
        }
        if (taken != nullptr)
        {
            break;
        }
    }
    if (taken != nullptr)
    {
        StartFade(taken->to, taken->blendTime);
    }
}

bool AnimatorPlayback::Holds(const AnimatorController::Link& link) const
{
    for (const auto& [parameter, value] : link.conditions)
    {
        if (values[parameter] != value)
        {
            return false;
        }
    }
    if (link.atEnd)
    {
        // The time is already scaled by speed: a clip of length 2 at speed 2 passes this after one
        // second.
        const AnimationClip& clip = *controller->States()[current.state].clip;
        return current.time >= clip.Length();
    }
    return true;
}

void AnimatorPlayback::StartFade(std::size_t state, float blendTime)
{
    if (blendTime > 0.0f)
    {
        // Must be copied before current is overwritten below. A fade is only kept with a positive
        // duration, so BlendWeight never divides by zero.
        fading = current;
        fadeTime = 0.0f;
        fadeDuration = blendTime;
    }
    else
    {
        fading.reset();
    }
    current = Playing{.state = state, .time = 0.0f};
}

std::string_view AnimatorPlayback::CurrentStateName() const
{
    return controller->States()[current.state].name;
}

float AnimatorPlayback::BlendWeight() const
{
    return fading ? std::clamp(fadeTime / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

void AnimatorPlayback::SampleState(const Playing& playing, JointPose& pose) const
{
    controller->States()[playing.state].clip->Sample(playing.time, bindings[playing.state], pose);
}

void AnimatorPlayback::Evaluate(const JointPose& rest, JointPose& out) const
{
    assert(rest.size() == layout.Size() && "the rest pose has one entry per joint");
    // rest and out must be different objects, since a fade reads rest again after out has been
    // sampled into.
    out = rest;
    SampleState(current, out);
    if (fading)
    {
        scratch = rest;
        SampleState(*fading, scratch);
        BlendPoses(scratch, out, BlendWeight(), out);
    }
}

}  // namespace ks

/*
 * Checks a controller description and resolves its names to indices once, so that transitions can
 * be followed without comparing names. The constructor takes over the description, checks states
 * and parameters first, then builds one Link per transition with FindState and FindParameter. A
 * fault found on the way throws ControllerError, so a finished controller has at least one state,
 * a clip for each state and links that point to existing entries.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

// An infinite blend could never finish, so it becomes 0, as do NaN and negative values.
float BlendTime(float value)
{
    return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}  // namespace

AnimatorController::AnimatorController(std::string controllerName, AnimatorControllerDesc value)
    : name(std::move(controllerName)), desc(std::move(value))
{
    // Throws, so the code after a failed check is not reached; the dereferences of found, to and
    // parameter below depend on that.
    auto fail = [&](const std::string& problem)
    { throw ControllerError("controller \"" + name + "\": " + problem); };

    if (desc.states.empty())
    {
        fail("has no states");
    }
    for (std::size_t i = 0; i < desc.states.size(); ++i)
    {
        // FindState returns the first match, so a repeated name gives an earlier index: with Idle,
        // Run, Idle, the lookup at index 2 returns 0 and the check fails.
        if (FindState(desc.states[i].name) != i)
        {
            fail("two states are named \"" + desc.states[i].name + "\"");
        }
        if (desc.states[i].clip == nullptr)
        {
            fail("state \"" + desc.states[i].name + "\" has no clip");
        }
    }
    for (std::size_t i = 0; i < desc.parameters.size(); ++i)
    {
        if (FindParameter(desc.parameters[i].name) != i)
        {
            fail("two parameters are named \"" + desc.parameters[i].name + "\"");
        }
    }
    // An empty default name is allowed and leaves defaultState at its initial value.
    if (!desc.defaultState.empty())
    {
        const auto found = FindState(desc.defaultState);
        if (!found)
        {
            fail("default state \"" + desc.defaultState + "\" is not one of its states");
        }
        defaultState = *found;
    }
    desc.playBlendTime = BlendTime(desc.playBlendTime);

    for (const AnimatorTransition& transition : desc.transitions)
    {
        // Its from stays empty for ANY_STATE, which tells that case apart from a real state index.
        Link link;
        if (transition.from != ANY_STATE)
        {
            link.from = FindState(transition.from);
            if (!link.from)
            {
                fail("a transition leaves \"" + transition.from +
                     "\", which is not one of its states");
            }
        }
        const auto to = FindState(transition.to);
        if (!to)
        {
            fail("a transition leads to \"" + transition.to + "\", which is not one of its states");
        }
        link.to = *to;
        for (const AnimatorCondition& condition : transition.conditions)
        {
            const auto parameter = FindParameter(condition.parameter);
            if (!parameter)
            {
                fail("a transition tests \"" + condition.parameter +
                     "\", which is not one of its parameters");
            }
            link.conditions.emplace_back(*parameter, condition.value);
        }
        if (link.conditions.empty() && !transition.atEnd)
        {
            // It would fire at once and for ever.
            fail("the transition from \"" + transition.from + "\" to \"" + transition.to +
                 "\" has neither conditions nor atEnd");
        }
        link.atEnd = transition.atEnd;
        link.blendTime = BlendTime(transition.blendTime);
        links.push_back(std::move(link));
    }
}

// Matches the exact name, including case. The index refers to desc.states, and an empty result
// means there is no such state.
std::optional<std::size_t> AnimatorController::FindState(std::string_view stateName) const
{
    for (std::size_t i = 0; i < desc.states.size(); ++i)
    {
        if (desc.states[i].name == stateName)
        {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (std::size_t i = 0; i < desc.parameters.size(); ++i)
    {
        if (desc.parameters[i].name == parameterName)
        {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace ks

/*
 * Drives a figure's joints from a controller that is loaded when first needed. The public methods
 * and the frame update get the playback through Ready, which loads the file if necessary and
 * returns null when there is nothing to play. Each LateUpdate then advances the playback,
 * evaluates a pose and applies it to the bound joints.
 */
#include "platform/animation/animator.h"

#include "platform/animation/animation_files.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/shown_place.h"

namespace ks
{

void Animator::SetController(std::shared_ptr<const AnimatorController> value)
{
    // Clearing both lets a new controller replace a failed one. After a null value, Ready loads
    // the file again if the field names one.
    playback.reset();
    loadFailed = false;
    if (value != nullptr)
    {
        playback.emplace(std::move(value));
        // Follows the emplace because the layout comes from the new playback.
        joints.Bind(GetTransform(), playback->Layout(), Owner());
        // Room for the pose now, when the figure is bound, not in its first frame.
        pose.reserve(joints.Rest().size());
    }
}

bool Animator::HasController()
{
    return Ready() != nullptr;
}

void Animator::Play(std::string_view state)
{
    AnimatorPlayback* running = Ready();
    if (running != nullptr && !running->Play(state))
    {
        Debug::LogWarning(Owner() + ": controller \"" + running->Controller().Name() +
                          "\" has no state \"" + std::string(state) + "\"");
    }
}

void Animator::SetBool(std::string_view parameter, bool value)
{
    AnimatorPlayback* running = Ready();
    if (running != nullptr && !running->SetBool(parameter, value))
    {
        Debug::LogWarning(Owner() + ": controller \"" + running->Controller().Name() +
                          "\" has no bool parameter \"" + std::string(parameter) + "\"");
    }
}

bool Animator::GetBool(std::string_view parameter)
{
    AnimatorPlayback* running = Ready();
    if (running == nullptr)
    {
        return false;
    }
    const std::optional<bool> value = running->GetBool(parameter);
    if (!value)
    {
        Debug::LogWarning(Owner() + ": controller \"" + running->Controller().Name() +
                          "\" has no bool parameter \"" + std::string(parameter) + "\"");
    }
    // An unknown parameter reads as false, after the warning.
    return value.value_or(false);
}

std::string_view Animator::CurrentState()
{
    AnimatorPlayback* running = Ready();
    return running != nullptr ? running->CurrentStateName() : std::string_view{};
}

bool Animator::IsInTransition()
{
    AnimatorPlayback* running = Ready();
    return running != nullptr && running->InTransition();
}

void Animator::Awake()
{
    Ready();
}

void Animator::LateUpdate()
{
    AnimatorPlayback* running = Ready();
    if (running == nullptr)
    {
        return;
    }
    // Advancing first makes the pose reflect this frame's time and parameters.
    running->Advance(Time::DeltaTime());
    running->Evaluate(joints.Rest(), pose);
    joints.Apply(pose);
}

AnimatorPlayback* Animator::Ready()
{
    // Loaded on first need rather than only in Awake, so game code may set
    // parameters on a figure whose object has not been activated yet.
    if (!playback && !loadFailed && !controller.empty())
    {
        std::string error;
        auto loaded = AnimationFiles::LoadController(controller, &error);
        if (loaded == nullptr)
        {
            // Failed loads are not cached, so without this flag LateUpdate would read the file and
            // log the error again every frame.
            loadFailed = true;
            Debug::LogError(Owner() + ": field \"controller\": " + error);
            return nullptr;
        }
        SetController(std::move(loaded));
    }
    return playback ? &*playback : nullptr;
}

std::string Animator::Owner() const
{
    return ShownPlace(*this);
}

void Describe(Fields<Animator>& fields)
{
    fields.Field("controller", &Animator::controller);
}

static const ComponentType<Animator> ANIMATOR_COMPONENT("Animator");

}  // namespace ks

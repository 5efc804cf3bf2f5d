/*
 * Implements the parts of Component that work through its owner, such as enabling and routines,
 * together with the destruction token. Only SetEnabled checks owner for null; the other functions
 * that use it need a component already attached to an object. The token's source is made on first
 * request, and destroyTokenCancelled remembers the cancellation for requests that come later.
 */
#include "platform/engine/component.h"

#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace ks
{

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return owner->GetTransform();
}

const std::string& Component::Name() const
{
    return owner->Name();
}

void Component::SetEnabled(bool value)
{
    if (enabled == value)
    {
        return;
    }
    enabled = value;
    // Before the component is attached, only the flag changes.
    if (owner != nullptr)
    {
        owner->RefreshComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!owner->ActiveInHierarchy() || IsBeingDestroyed())
    {
        Debug::LogError("Routine couldn't be started because the object \"" + owner->Name() +
                        (IsBeingDestroyed() ? "\" is being destroyed" : "\" is inactive"));
        return {};
    }
    return owner->GetEngine().Routines().Start(std::move(routine), this, owner->Name());
}

void Component::StopRoutine(RoutineHandle handle)
{
    owner->GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    owner->GetEngine().Routines().StopAll(this);
}

CancellationToken Component::GetDestroyCancellationToken()
{
    if (!destroySource)
    {
        destroySource = std::make_unique<CancellationSource>();
        if (destroyTokenCancelled)
        {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

void Component::CancelDestroyToken()
{
    if (destroyTokenCancelled)
    {
        return;
    }
    // Set before Cancel runs, so a re-entrant call from a callback returns above.
    destroyTokenCancelled = true;
    if (destroySource)
    {
        // Delivers synchronously: sequences bound to this component end here,
        // while it still exists.
        destroySource->Cancel();
    }
}

// An override must not call this base version, or the component is marked as having no Update of
// its own.
void Component::Update()
{
    emptyUpdate = true;
    owner->GetEngine().NoteRunChange();
}

void Component::LateUpdate()
{
    emptyLateUpdate = true;
    owner->GetEngine().NoteRunChange();
}

void Component::OnTriggerEnter(Collider&)
{
}

void Component::OnTriggerExit(Collider&)
{
}

}  // namespace ks

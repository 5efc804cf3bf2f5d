// Component: the base of every behaviour. A component lives on one scene
// object, which owns it; game code overrides the lifecycle hooks it needs and
// never deletes a component (ks::Destroy defers that to the end of the frame).
//
//     class Spinner : public ks::Component
//     {
//     public:
//         float speed = 90.0f;
//     private:
//         void Update() override
//         {
//             GetTransform().Rotate(ks::WORLD_UP, speed * ks::Time::DeltaTime());
//         }
//     };
//     object.AddComponent<Spinner>().speed = 45.0f;
//
// The hooks, in the order a component sees them (docs/engine.md has the
// full rules):
//   Awake       once, when the component first sits on an object that is
//               active in the hierarchy (at creation or first activation);
//   OnEnable    each time it becomes enabled and active in the hierarchy;
//   Start       once, in the frame's Start step before its first Update;
//   Update      every frame while enabled and active;
//   LateUpdate  every frame, after the routines and tweens of the frame;
//   OnDisable   each time it stops being enabled and active;
//   OnDestroy   once, at the end of the frame it was destroyed in (only if
//               it was awakened).
// OnTriggerEnter / OnTriggerExit are called by the collision step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/routine.h"

namespace ks
{

class Collider;
class Engine;
class SceneObject;
class Transform;

class Component : public Trackable
{
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetObject() const { return *owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // The component's own flag; it only runs while its object is also active
    // in the hierarchy.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return inEffect; }
    // True from the moment ks::Destroy asks for this component (or its
    // object) to go until it is deleted at the end of the frame.
    bool IsBeingDestroyed() const { return destroyRequested || ownerDoomed; }
    // The number of this component's concrete class, given when it is added
    // to an object (component_cast.h).
    std::uint32_t TypeNumber() const { return typeNumber; }

    // Components on the same object and its hierarchy; see SceneObject.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs routine's first step at once, then resumes it in the routine step
    // of later frames. The object must be active in the hierarchy and the
    // component not being destroyed; otherwise an error is logged and the
    // routine is dropped.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component; a finished or foreign handle is
    // ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // A token cancelled when this component is destroyed (or its object):
    // in the end-of-frame step, right after its OnDestroy. Waits given it end
    // their sequence quietly then. Asked for after that, it is cancelled
    // already.
    //
    //     ks::Task<> Flash() { co_await ks::Delay(300, GetDestroyCancellationToken()); ... }
    CancellationToken GetDestroyCancellationToken();

    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerExit(Collider& other);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling Update or LateUpdate of a component whose
    // class does not override it, once it has seen the empty one run.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;

    // Cancels the destruction token; called by the engine after OnDestroy.
    void CancelDestroyToken();

    SceneObject* owner = nullptr;
    std::unique_ptr<CancellationSource> destroySource;  // made on first request
    std::uint32_t typeNumber = 0;
    bool destroyTokenCancelled = false;
    bool enabled = true;
    bool awakened = false;
    bool inEffect = false;
    bool started = false;
    bool startQueued = false;
    bool destroyRequested = false;
    bool ownerDoomed = false;  // the object's own flag, kept here to be read inline
    bool destroyed = false;
    bool emptyUpdate = false;      // the base Update ran: the class has none
    bool emptyLateUpdate = false;  // the same for LateUpdate
};

}  // namespace ks

// SceneObject: a named thing in a scene, with a transform, components and
// children. Scenes own their root objects, objects own their children and
// components; game code creates objects and components and asks for their
// destruction, but never deletes anything itself.
//
//     ks::SceneObject& cop = ks::SceneObject::Create({.name = "Cop", .parent = &street});
//     auto& walker = cop.AddComponent<Walker>();
//     cop.SetActive(false);      // walker gets OnDisable; its routines stop
//     ks::Destroy(cop);          // gone at the end of the frame, children too
//
// An object is active in the hierarchy when it and all its ancestors are
// active and its scene is loaded. Components only run on such objects.
//
// Building a hierarchy from data: create the root with
// `deferLifecycle = true`, add children and components and set their fields,
// then call CompleteBuild() on the root; only then do the whole hierarchy's
// components see Awake and OnEnable, so no Awake finds a half-built object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_cast.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/transform.h"

namespace ks
{

class Engine;
class Scene;

inline constexpr int LAYER_COUNT = 32;

// How to make a scene object. The scene is the parent's when there is a
// parent; otherwise `scene`, or the engine's active scene when that is null.
struct ObjectDesc
{
    std::string name = "Object";
    Transform* parent = nullptr;
    Scene* scene = nullptr;
    bool active = true;
    int layer = 0;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    // Hold back Awake and OnEnable of this hierarchy until CompleteBuild().
    bool deferLifecycle = false;
};

class SceneObject : public Trackable
{
public:
    // Makes an object in the current engine (Engine::Current()).
    static SceneObject& Create(const ObjectDesc& desc);
    static SceneObject& Create(std::string_view name)
    {
        return Create(ObjectDesc{.name = std::string(name)});
    }

    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // The asset path of the template this object is the root of an
    // instance of ("templates/police/RunningPoliceman.template"), kept by copies;
    // empty for every other object. Messages name the file an object was
    // authored in by it (shown_place.h).
    const std::string& SourceFile() const { return sourceFile; }
    void SetSourceFile(std::string path) { sourceFile = std::move(path); }
    // 0..31; a value outside that range is refused with an error in the log.
    int Layer() const { return layer; }
    void SetLayer(int value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return *scene; }
    Engine& GetEngine() const { return *engine; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Changes this object's own flag; components of every object whose
    // activity in the hierarchy changes get Awake / OnEnable or OnDisable,
    // and the routines of those that stop being active are stopped.
    void SetActive(bool value);
    // True from the moment ks::Destroy asks for this object (or an ancestor)
    // to go until it is deleted at the end of the frame.
    bool IsBeingDestroyed() const { return doomed; }

    // Adds a component; it is awakened at once when this object is active
    // in the hierarchy (and its build is complete), else at first activation.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args);
    // For components whose type is chosen at run time (a registry's factory).
    Component& AddComponent(std::unique_ptr<Component> component);

    // Finding components. Components that are being destroyed are skipped.
    // On this object, in the order they were added:
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The same into a caller's list (cleared first), so a caller that keeps
    // the list allocates nothing once it has grown.
    template <class T>
    void GetComponents(std::vector<T*>& into) const;
    // Calls visit(T&) for each, in order, allocating nothing.
    template <class T, class Visit>
    void VisitComponents(Visit&& visit) const;
    // On this object and its descendants, depth first in sibling order;
    // inactive objects only when includeInactive (this object is always
    // searched):
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a caller's list (cleared first).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& into, bool includeInactive = false) const;
    // On this object, then its parent, and so on up to the root:
    template <class T>
    T* GetComponentInParent() const;
    // Every component of this object in order, including those being
    // destroyed.
    std::size_t ComponentCount() const { return components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components[index]; }

    // Releases an object made with deferLifecycle: from here on it behaves
    // like any other, and its components are awakened if it is active.
    void CompleteBuild();

private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    SceneObject(Engine& engine, Scene& scene, const ObjectDesc& desc);

    enum class Walk
    {
        Into,  // visit this object's children next
        Over,  // skip this object's children
        Stop,
    };
    // Depth first in sibling order, this object first; false when stopped.
    template <class Visit>
    bool WalkHierarchy(Visit&& visit) const;
    bool ComputeActiveInHierarchy() const;
    void RefreshHierarchy();
    void RefreshComponent(Component& component);
    void CollectHierarchy(std::vector<SceneObject*>& into);
    void SetSceneRecursive(Scene& value);
    void SetDoomedRecursive(bool parentDoomed);
    void SetDoomed(bool value);
    // Appends this object's components of type T, in order.
    template <class T>
    void AppendComponents(std::vector<T*>& into) const;
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();

    Engine* engine;
    Scene* scene;
    SceneObject* parent = nullptr;
    std::string name;
    std::string sourceFile;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool building = false;
    bool destroyRequested = false;  // ks::Destroy was called on this very object
    bool doomed = false;            // it or an ancestor is to be destroyed
    bool destroyed = false;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
};

// Asks for an object (with its children) or a single component to be
// destroyed at the end of the frame: OnDisable, then OnDestroy, then the
// refs to it read as null. Asking twice is harmless.
void Destroy(SceneObject& object);
void Destroy(Component& component);

// Keeps the hierarchy that object belongs to (its root and everything under
// it) alive across single scene loads, by moving it out of its scene.
void DontDestroyOnLoad(SceneObject& object);

template <class T, class... Args>
requires std::is_base_of_v<Component, T> T& SceneObject::AddComponent(Args&&... args)
{
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const
{
    for (const auto& component : components)
    {
        if (!component->IsBeingDestroyed())
        {
            if (T* found = ComponentCast<T>(component.get()))
            {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::AppendComponents(std::vector<T*>& into) const
{
    for (const auto& component : components)
    {
        if (!component->IsBeingDestroyed())
        {
            if (T* typed = ComponentCast<T>(component.get()))
            {
                into.push_back(typed);
            }
        }
    }
}

template <class T, class Visit>
void SceneObject::VisitComponents(Visit&& visit) const
{
    for (const auto& component : components)
    {
        if (!component->IsBeingDestroyed())
        {
            if (T* typed = ComponentCast<T>(component.get()))
            {
                visit(*typed);
            }
        }
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> found;
    AppendComponents(found);
    return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& into) const
{
    into.clear();
    AppendComponents(into);
}

template <class Visit>
bool SceneObject::WalkHierarchy(Visit&& visit) const
{
    const Walk step = visit(*this);
    if (step == Walk::Stop)
    {
        return false;
    }
    if (step == Walk::Into)
    {
        for (const auto& child : children)
        {
            if (!child->WalkHierarchy(visit))
            {
                return false;
            }
        }
    }
    return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    T* found = nullptr;
    WalkHierarchy(
        [&](const SceneObject& object)
        {
            if (&object != this && !includeInactive && !object.activeInHierarchy)
            {
                return Walk::Over;
            }
            found = object.GetComponent<T>();
            return found == nullptr ? Walk::Into : Walk::Stop;
        });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    GetComponentsInChildren(found, includeInactive);
    return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const
{
    found.clear();
    WalkHierarchy(
        [&](const SceneObject& object)
        {
            if (&object != this && !includeInactive && !object.activeInHierarchy)
            {
                return Walk::Over;
            }
            object.AppendComponents(found);
            return Walk::Into;
        });
}

template <class T>
T* SceneObject::GetComponentInParent() const
{
    for (const SceneObject* object = this; object != nullptr; object = object->parent)
    {
        if (T* found = object->GetComponent<T>())
        {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const
{
    return owner->GetComponents<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return owner->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return owner->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const
{
    return owner->GetComponentInParent<T>();
}

}  // namespace ks

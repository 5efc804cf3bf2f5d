// SceneSingleton<T>: the base of a scene component of which one instance is
// live at a time, reached from anywhere as T::Instance(). The game's roots
// derive from it:
//
//     class GameRoot : public ks::SceneSingleton<GameRoot> { ... };
//     GameRoot::Instance().Fire(Triggers::Win);
//
// The rules:
// - Awake registers the component (SetInstance(this)). A derived type that
//   overrides Awake and wants the registration calls SceneSingleton::Awake().
// - Reading Instance() when nothing live is registered (never set, cleared,
//   destroyed, or being destroyed) registers the first live T in the loaded
//   scenes; with none it fails with NullReferenceError "Can't find MONO
//   SINGLETON!" and registers nothing.
// - SetInstance(value): null clears the registration; with none registered
//   value is registered; a different component than the registered one is
//   destroyed (the component only, not its object) and the registered one
//   stays; the registered one again changes nothing.
// - A registered component whose dontDestroyOnLoad is set (in the scene) has
//   its object kept alive across scene loads.
// - OnDestroy does nothing: the registration simply goes dead with the
//   component, and the next access finds the new scene's one.
//
// The scene field is described for derived types to take over:
//
//     void Describe(ks::Fields<GameRoot>& f) { f.Inherit<ks::SceneSingleton<GameRoot>>(); ... }
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/singleton_asset.h"

namespace ks
{

inline constexpr const char* NO_SINGLETON_FAILURE = "Can't find MONO SINGLETON!";

template <class T>
class SceneSingleton : public Component
{
public:
    static T& Instance();

protected:
    static void SetInstance(T* value);

    void Awake() override { SetInstance(static_cast<T*>(this)); }
    void OnDestroy() override {}

    bool dontDestroyOnLoad = false;

private:
    template <class U>
    friend void Describe(Fields<SceneSingleton<U>>& f);

    static bool IsLive(const T* component)
    {
        return component != nullptr && !component->IsBeingDestroyed();
    }
    static T* FindInLoadedScenes();

    static inline Ref<T> instance;
};

template <class U>
void Describe(Fields<SceneSingleton<U>>& f)
{
    f.Field("dontDestroyOnLoad", &SceneSingleton<U>::dontDestroyOnLoad);
}

template <class T>
T& SceneSingleton<T>::Instance()
{
    if (!IsLive(instance.Get()))
    {
        T* found = FindInLoadedScenes();
        instance = Ref<T>(found);
        if (found == nullptr)
        {
            throw NullReferenceError(NO_SINGLETON_FAILURE);
        }
        if (found->dontDestroyOnLoad)
        {
            DontDestroyOnLoad(found->GetObject());
        }
    }
    return *instance.Get();
}

template <class T>
T* SceneSingleton<T>::FindInLoadedScenes()
{
    if (Engine::Current() == nullptr)
    {
        return nullptr;
    }
    // While a scene is being awakened, objects later in it are active but
    // not yet marked so; an Awake that reads Instance must still find the
    // singleton among them. So: the first whose object and ancestors are
    // all active, in a loaded scene.
    for (T* candidate : Engine::Current()->template FindAllOfType<T>(true))
    {
        bool active = candidate->GetObject().GetScene().IsLoaded();
        for (const Transform* at = &candidate->GetTransform(); active && at != nullptr;
             at = at->Parent())
        {
            active = at->GetObject().ActiveSelf();
        }
        if (active)
        {
            return candidate;
        }
    }
    return nullptr;
}

template <class T>
void SceneSingleton<T>::SetInstance(T* value)
{
    if (value == nullptr)
    {
        instance = Ref<T>();
        return;
    }
    if (!IsLive(instance.Get()))
    {
        instance = Ref<T>(value);
        if (value->dontDestroyOnLoad)
        {
            DontDestroyOnLoad(value->GetObject());
        }
        return;
    }
    if (instance.Get() != value)
    {
        Destroy(*static_cast<Component*>(value));
    }
}

}  // namespace ks

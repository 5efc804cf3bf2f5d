// Engine: owns the scenes, the clock, the routines, the async scheduler and
// the frame loop. One engine exists per run (tests make a fresh one per
// case); while it lives it is Engine::Current(), which the free functions of
// the engine headers (SceneObject::Create, Time, FindFirstOfType...) use.
//
//     ks::Engine engine;                                // headless, 1/60 s steps
//     ks::SceneObject& hero = ks::SceneObject::Create("Hero");
//     hero.AddComponent<Walker>();
//     engine.AddFrameHook(ks::FramePhase::Input, [&](float) { input.Sample(); });
//     for (int i = 0; i < 60; ++i) { engine.Step(); }  // one second of game time
//
// Step runs the frame in the order of frame_phase.h. Components run in scene
// order: loaded scenes in load order, then the kept-alive scene; within a
// scene, depth first in sibling order; within an object, in the order the
// components were added. The same order is used by FindFirstOfType and
// FindAllOfType.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/async/scheduler.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace ks
{

struct EngineDesc
{
    // What Step() advances by: headless runs are exactly repeatable.
    float fixedDeltaTime = 1.0f / 60.0f;
    // The longest frame Step(frameTime) will simulate; a stall on a phone
    // must not make objects jump through walls.
    float maxDeltaTime = 1.0f / 15.0f;
};

struct FrameHookId
{
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Engine
{
public:
    using FrameHook = std::function<void(float deltaTime)>;

    // Also connects the state machines' log to the debug log.
    explicit Engine(const EngineDesc& desc = {});
    // Destroys every scene as a scene unload would (OnDisable, OnDestroy),
    // then the newest engine still alive, if any, is current again.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest live engine, or null.
    static Engine* Current();

    // One frame of the fixed step (not clamped).
    void Step();
    // One frame of frameTime seconds (the real frame time in play), clamped
    // to 0..maxDeltaTime; NaN counts as 0.
    void Step(float frameTime);

    const TimeState& GetTime() const { return time; }
    void SetTimeScale(float scale);
    float FixedDeltaTime() const { return desc.fixedDeltaTime; }

    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }
    // Current while this engine is (async sequences register their waits
    // with it); resumed in the async step.
    AsyncScheduler& Async() { return asyncScheduler; }

    // Runs hook in the given step of every frame, after the engine's own work
    // of that step, hooks of one step in the order they were added. A hook
    // added while the hooks of its own step run first runs next frame.
    FrameHookId AddFrameHook(FramePhase phase, FrameHook hook);
    void RemoveFrameHook(FrameHookId id);

    // Finding in the loaded scenes (scene order, see above). Objects that are
    // inactive in the hierarchy only when includeInactive; things being
    // destroyed never.
    template <class T>
    T* FindFirstOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllOfType(bool includeInactive = false) const;
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;

    // What ks::Destroy does (scene_object.h).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // Runs the end-of-frame work now: deferred destruction and due scene
    // loads. Step does this itself; tools that build and discard objects
    // between frames (the asset validator) call it.
    void FlushDestruction();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    struct HookEntry
    {
        std::uint64_t id = 0;
        FrameHook hook;
    };

    template <class Visit>
    void WalkLoadedObjects(Visit&& visit) const;
    void RunFrame(float step);
    void RunHooks(FramePhase phase, float deltaTime);
    void RunStarts();
    void RunUpdates(bool late);
    void RunEndOfFrame();
    void QueueStart(Component& component);
    void DestroyComponentNow(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyAllIn(Scene& scene);

    EngineDesc desc;
    TimeState time;
    SceneManager scenes;
    RoutineScheduler routines;
    std::array<std::vector<HookEntry>, FRAME_PHASE_COUNT> hooks;
    std::uint64_t nextHookId = 1;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> pendingComponentDestroys;
    std::vector<Ref<SceneObject>> pendingObjectDestroys;
    std::vector<Component*> walkBuffer;
    // Last, so they go first: pending sequences are dropped while the tween
    // manager and everything else they may be waiting on still exist.
    AsyncScheduler asyncScheduler;
    AsyncScheduler::CurrentScope asyncCurrent{&asyncScheduler};
};

// The current engine's scene manager.
SceneManager& Scenes();

// Finding in the current engine; see Engine.
template <class T>
T* FindFirstOfType(bool includeInactive = false)
{
    assert(Engine::Current() != nullptr && "ks::FindFirstOfType needs a live Engine");
    return Engine::Current()->FindFirstOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindAllOfType(bool includeInactive = false)
{
    assert(Engine::Current() != nullptr && "ks::FindAllOfType needs a live Engine");
    return Engine::Current()->FindAllOfType<T>(includeInactive);
}
SceneObject* FindObject(std::string_view name, bool includeInactive = false);

template <class Visit>
void Engine::WalkLoadedObjects(Visit&& visit) const
{
    auto walkScene = [&](const Scene& scene)
    {
        for (const auto& root : scene.roots)
        {
            if (!root->WalkHierarchy(visit))
            {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
    {
        if (!walkScene(scenes.GetSceneAt(i)))
        {
            return;
        }
    }
    if (const Scene* kept = scenes.KeptAliveSceneIfAny())
    {
        walkScene(*kept);
    }
}

template <class T>
T* Engine::FindFirstOfType(bool includeInactive) const
{
    T* found = nullptr;
    WalkLoadedObjects(
        [&](const SceneObject& object)
        {
            if (object.IsBeingDestroyed() || (!includeInactive && !object.ActiveInHierarchy()))
            {
                return SceneObject::Walk::Over;
            }
            found = object.GetComponent<T>();
            return found == nullptr ? SceneObject::Walk::Into : SceneObject::Walk::Stop;
        });
    return found;
}

template <class T>
std::vector<T*> Engine::FindAllOfType(bool includeInactive) const
{
    std::vector<T*> found;
    WalkLoadedObjects(
        [&](const SceneObject& object)
        {
            if (object.IsBeingDestroyed() || (!includeInactive && !object.ActiveInHierarchy()))
            {
                return SceneObject::Walk::Over;
            }
            for (T* component : object.GetComponents<T>())
            {
                found.push_back(component);
            }
            return SceneObject::Walk::Into;
        });
    return found;
}

}  // namespace ks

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
//
// The searches cost nothing in a steady frame: the engine keeps, per type
// searched for, the list the last search found, and searches again only
// after objects or components came, went, moved or changed activity. The
// Update and LateUpdate walks keep their lists the same way.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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

    // Paused from the next frame on, Step runs only the input step, the end
    // of the frame and the render step, with their hooks: no collision,
    // async continuation, Start, Update, routine, tween or LateUpdate runs,
    // and game time stands still (DeltaTime 0), so that everything goes on
    // exactly where it stopped when play resumes. FrameCount and
    // UnscaledTime go on. ks::Application::Pause is how the game and the
    // backends ask for it.
    void SetPaused(bool pause) { paused = pause; }
    bool Paused() const { return paused; }
    float FixedDeltaTime() const { return desc.fixedDeltaTime; }

    // Whether anything draws this engine's frames: true unless a render
    // step says it declines them (a headless run's null backend). Work that
    // only prepares what is drawn, and changes nothing in play (a vision
    // cone's mesh), is skipped while nothing draws; a run without a renderer
    // (a logic test) does it.
    void SetFramesDrawn(bool drawn) { framesDrawn = drawn; }
    bool FramesDrawn() const { return framesDrawn; }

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
    // The same into a caller's list (cleared first): no allocation once the
    // list has grown.
    template <class T>
    void FindAllOfType(std::vector<T*>& into, bool includeInactive = false) const;
    // The same as the engine keeps it, for loops that only read: valid until
    // the next search for T after the scenes changed. A loop that may create,
    // destroy, move or (de)activate anything walks a copy instead.
    template <class T>
    const std::vector<T*>& AllOfType(bool includeInactive = false) const;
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
    friend class Transform;

    struct HookEntry
    {
        std::uint64_t id = 0;
        FrameHook hook;
        bool removed = false;  // removed while it ran: emptied once it returns
    };

    // A search's last result for one type, with and without inactive objects,
    // and the structure version it was made at.
    struct FoundListBase
    {
        explicit FoundListBase(bool (*test)(Component&)) : matches(test) {}
        virtual ~FoundListBase() = default;
        void Invalidate()
        {
            valid[0] = valid[1] = false;
            searchedFirstOnly[0] = searchedFirstOnly[1] = false;
        }
        bool (*matches)(Component&);  // whether a component is of the list's type
        bool valid[2] = {false, false};
        // A first-only search was made since the list went stale: asked
        // again with nothing changed, the list is made.
        bool searchedFirstOnly[2] = {false, false};
    };
    template <class T>
    struct FoundList : FoundListBase
    {
        FoundList() : FoundListBase(&component_types::IsA<std::remove_cv_t<T>>) {}
        std::vector<T*> items[2];
    };
    // The components an Update or LateUpdate walk calls, at a run version.
    struct RunList
    {
        std::uint64_t version = 0;
        std::vector<Component*> items;
    };

    // Something a search can see changed. For one component (it came, goes,
    // or was marked for destruction), only the lists of its types are made
    // again; for an object's hierarchy (it moved, changed activity or was
    // marked), those of every component in it; for the scenes (one was
    // loaded or unloaded), all. The Update walks' lists change only with the
    // scene order (orderChanged: a hierarchy moved) and with the scenes;
    // what comes and goes reaches them through NoteRunChange and
    // ForgetRunnable.
    void NoteComponentChange(Component& component);
    void NoteHierarchyChange(const SceneObject& root, bool orderChanged);
    void NoteStructureChange();
    // Something only the Update walks see changed: a started component came
    // into effect, a component started, or one showed it has no Update of
    // its own. One that goes out of effect or is marked for destruction
    // stays in the lists, skipped by the walks, until they are made again.
    void NoteRunChange() { ++runVersion; }
    // Components about to be deleted leave the Update walks' lists (those
    // made at the current version; an older list is made again before use).
    void ForgetRunnable(const Component& component);
    void ForgetDestroyedRunnables();
    static std::size_t NextFoundListIndex();
    template <class T>
    static std::size_t FoundListIndex()
    {
        static const std::size_t index = NextFoundListIndex();
        return index;
    }
    template <class T>
    FoundList<T>& FoundListOf() const;
    // Makes both lists again in one walk when either is out of date.
    void RefreshRunLists();

    template <class Visit>
    void WalkLoadedObjects(Visit&& visit) const;
    void RunFrame(float step);
    void RunPausedFrame();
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
    // A deque, so that a hook may add hooks while its step runs it without
    // moving the entry being run.
    std::array<std::deque<HookEntry>, FRAME_PHASE_COUNT> hooks;
    std::uint64_t nextHookId = 1;
    std::uint64_t runningHookId = 0;
    bool framesDrawn = true;
    bool paused = false;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> pendingComponentDestroys;
    std::vector<Ref<SceneObject>> pendingObjectDestroys;
    // Room kept for the frame's batches of the lists above and for a
    // hierarchy being destroyed: taken while in use, handed back after.
    std::vector<Ref<Component>> spareStartBatch;
    std::vector<Ref<Component>> spareComponentBatch;
    std::vector<Ref<SceneObject>> spareObjectBatch;
    std::vector<SceneObject*> spareHierarchy;
    std::uint64_t runVersion = 1;
    mutable std::vector<std::unique_ptr<FoundListBase>> foundLists;
    RunList updateList;
    RunList lateUpdateList;
    bool walkingUpdates = false;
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
template <class T>
void FindAllOfType(std::vector<T*>& into, bool includeInactive = false)
{
    assert(Engine::Current() != nullptr && "ks::FindAllOfType needs a live Engine");
    Engine::Current()->FindAllOfType<T>(into, includeInactive);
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
Engine::FoundList<T>& Engine::FoundListOf() const
{
    const std::size_t index = FoundListIndex<T>();
    if (index >= foundLists.size())
    {
        foundLists.resize(index + 1);
    }
    std::unique_ptr<FoundListBase>& list = foundLists[index];
    if (!list)
    {
        list = std::make_unique<FoundList<T>>();
    }
    return static_cast<FoundList<T>&>(*list);
}

template <class T>
const std::vector<T*>& Engine::AllOfType(bool includeInactive) const
{
    FoundList<T>& list = FoundListOf<T>();
    const std::size_t which = includeInactive ? 1 : 0;
    std::vector<T*>& found = list.items[which];
    if (list.valid[which])
    {
        return found;
    }
    found.clear();
    WalkLoadedObjects(
        [&](const SceneObject& object)
        {
            if (object.IsBeingDestroyed() || (!includeInactive && !object.ActiveInHierarchy()))
            {
                return SceneObject::Walk::Over;
            }
            object.AppendComponents(found);
            return SceneObject::Walk::Into;
        });
    list.valid[which] = true;
    return found;
}

template <class T>
T* Engine::FindFirstOfType(bool includeInactive) const
{
    FoundList<T>& list = FoundListOf<T>();
    const std::size_t which = includeInactive ? 1 : 0;
    if (!list.valid[which] && !list.searchedFirstOnly[which])
    {
        // The scenes changed since the list was made, maybe between every
        // two searches (a scene being built, each Awake searching): the walk
        // stops at the first one found, and the list waits until a second
        // search finds nothing changed.
        list.searchedFirstOnly[which] = true;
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
    const std::vector<T*>& found = AllOfType<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Engine::FindAllOfType(bool includeInactive) const
{
    return AllOfType<T>(includeInactive);
}

template <class T>
void Engine::FindAllOfType(std::vector<T*>& into, bool includeInactive) const
{
    const std::vector<T*>& found = AllOfType<T>(includeInactive);
    into.assign(found.begin(), found.end());
}

}  // namespace ks

#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/debug_log.h"
#include "statemachine/log_sink.h"

namespace ks
{
namespace
{

// Live engines, newest last. A list rather than a saved "previous" pointer,
// so engines may go in any order without leaving a dangling current one.
std::vector<Engine*>& LiveEngines()
{
    static std::vector<Engine*> engines;
    return engines;
}

// Destruction hooks may ask for more destruction, which is carried out in
// the same end-of-frame step; a hook that keeps doing so forever is a bug
// that this bound turns into an error line instead of a hang.
constexpr int MAX_DESTRUCTION_ROUNDS = 64;

}  // namespace

Engine::Engine(const EngineDesc& d) : desc(d), scenes(*this)
{
    LiveEngines().push_back(this);
    // Room for the searched types' lists, so a type first searched for in
    // play does not grow the table.
    foundLists.reserve(64);
    // The game's state machines write their transitions into the same log
    // as everything else, so tests and the console see one ordered stream.
    Morvane::StateMachine::SetLogSink([](std::string_view line) { Debug::Log(line); });
}

Engine::~Engine()
{
    // Current while the scenes go, so that OnDestroy hooks can still reach
    // the engine they belong to.
    auto& engines = LiveEngines();
    std::erase(engines, this);
    engines.push_back(this);
    while (scenes.SceneCount() > 0)
    {
        DestroyAllIn(scenes.GetSceneAt(scenes.SceneCount() - 1));
        scenes.loaded.pop_back();
        NoteStructureChange();
    }
    if (Scene* kept = scenes.KeptAliveSceneIfAny())
    {
        DestroyAllIn(*kept);
    }
    std::erase(engines, this);
}

Engine* Engine::Current()
{
    const auto& engines = LiveEngines();
    return engines.empty() ? nullptr : engines.back();
}

void Engine::Step()
{
    // The fixed step is chosen, not measured: it is not clamped.
    RunFrame(std::max(desc.fixedDeltaTime, 0.0f));
}

void Engine::Step(float frameTime)
{
    float step = frameTime;
    if (!(step > 0.0f))  // also catches NaN
    {
        step = 0.0f;
    }
    RunFrame(std::min(step, desc.maxDeltaTime));
}

void Engine::RunFrame(float step)
{
    time.frameCount += 1;
    time.unscaledDeltaTime = step;
    time.unscaledTime += static_cast<double>(step);
    if (paused)
    {
        RunPausedFrame();
        return;
    }
    time.deltaTime = step * time.timeScale;
    time.gameTime += static_cast<double>(time.deltaTime);
    routines.SetClock(time.frameCount, time.gameTime);

    const float dt = time.deltaTime;
    // The frame begins for the async waits before input and collision, so a
    // wait started by a trigger callback counts as started in this frame.
    asyncScheduler.BeginFrame(time.gameTime);
    RunHooks(FramePhase::Input, dt);
    RunHooks(FramePhase::Collision, dt);
    asyncScheduler.Resume(time.gameTime);
    RunHooks(FramePhase::Async, dt);
    RunStarts();
    RunHooks(FramePhase::Start, dt);
    RunUpdates(false);
    RunHooks(FramePhase::Update, dt);
    routines.ResumeDue(time.frameCount, time.gameTime);
    RunHooks(FramePhase::Routines, dt);
    RunHooks(FramePhase::Tweens, dt);
    RunUpdates(true);
    RunHooks(FramePhase::LateUpdate, dt);
    RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame, dt);
    RunHooks(FramePhase::Render, dt);
}

void Engine::RunPausedFrame()
{
    // The interface still takes taps (the pause screen's buttons) and the
    // frame is still drawn; nothing that counts game time is resumed, so the
    // routines' and the async waits' clocks stand where they were.
    time.deltaTime = 0.0f;
    RunHooks(FramePhase::Input, 0.0f);
    RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame, 0.0f);
    RunHooks(FramePhase::Render, 0.0f);
}

void Engine::SetTimeScale(float scale)
{
    time.timeScale = scale > 0.0f ? scale : 0.0f;
}

FrameHookId Engine::AddFrameHook(FramePhase phase, FrameHook hook)
{
    const std::uint64_t id = nextHookId++;
    hooks[static_cast<std::size_t>(phase)].push_back({id, std::move(hook)});
    return FrameHookId{id};
}

void Engine::RemoveFrameHook(FrameHookId id)
{
    for (auto& phase : hooks)
    {
        for (HookEntry& entry : phase)
        {
            if (entry.id == id.id)
            {
                // Emptied, not erased: the step running it may be walking
                // this list. RunHooks sweeps it. A hook that removes itself
                // is emptied when it returns, not while it runs.
                if (entry.id == runningHookId)
                {
                    entry.removed = true;
                }
                else
                {
                    entry.hook = nullptr;
                }
            }
        }
    }
}

SceneObject* Engine::FindObject(std::string_view name, bool includeInactive) const
{
    SceneObject* found = nullptr;
    WalkLoadedObjects(
        [&](const SceneObject& object)
        {
            if (object.IsBeingDestroyed() || (!includeInactive && !object.ActiveInHierarchy()))
            {
                return SceneObject::Walk::Over;
            }
            if (object.Name() == name)
            {
                found = const_cast<SceneObject*>(&object);
                return SceneObject::Walk::Stop;
            }
            return SceneObject::Walk::Into;
        });
    return found;
}

void Engine::FlushDestruction()
{
    RunEndOfFrame();
}

void Engine::RunHooks(FramePhase phase, float deltaTime)
{
    auto& list = hooks[static_cast<std::size_t>(phase)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        HookEntry& entry = list[i];
        if (entry.hook && !entry.removed)
        {
            // Called in place: hooks added meanwhile go to the end of the
            // deque, which leaves this entry where it is.
            const std::uint64_t outer = runningHookId;
            runningHookId = entry.id;
            entry.hook(deltaTime);
            runningHookId = outer;
            if (entry.removed)
            {
                entry.hook = nullptr;
            }
        }
    }
    std::erase_if(list, [](const HookEntry& entry) { return !entry.hook; });
}

void Engine::RunStarts()
{
    // A Start may enable further components; they start in this same step,
    // so that they still get their Update this frame.
    // The batch keeps its room from frame to frame (taken here, handed back
    // below), so starting components allocates nothing once it has grown.
    std::vector<Ref<Component>> batch = std::move(spareStartBatch);
    while (!pendingStarts.empty())
    {
        batch.clear();
        batch.swap(pendingStarts);
        for (const Ref<Component>& ref : batch)
        {
            Component* component = ref.Get();
            if (component == nullptr)
            {
                continue;
            }
            component->startQueued = false;
            if (component->started || !component->inEffect || component->IsBeingDestroyed())
            {
                continue;
            }
            component->started = true;
            NoteRunChange();
            component->Start();
        }
    }
    batch.clear();
    spareStartBatch = std::move(batch);
}

void Engine::RefreshRunLists()
{
    if (updateList.version == runVersion && lateUpdateList.version == runVersion)
    {
        return;
    }
    updateList.items.clear();
    lateUpdateList.items.clear();
    WalkLoadedObjects(
        [&](const SceneObject& object)
        {
            if (!object.ActiveInHierarchy())
            {
                return SceneObject::Walk::Over;
            }
            for (const auto& component : object.components)
            {
                if (!component->started || !component->inEffect)
                {
                    continue;
                }
                if (!component->emptyUpdate)
                {
                    updateList.items.push_back(component.get());
                }
                if (!component->emptyLateUpdate)
                {
                    lateUpdateList.items.push_back(component.get());
                }
            }
            return SceneObject::Walk::Into;
        });
    updateList.version = runVersion;
    lateUpdateList.version = runVersion;
}

void Engine::ForgetRunnable(const Component& component)
{
    if (!component.started)
    {
        return;  // never in a list
    }
    for (RunList* list : {&updateList, &lateUpdateList})
    {
        if (list->version != runVersion)
        {
            continue;  // made again before it is walked
        }
        if (walkingUpdates)
        {
            // Not shifted under a walk (tools flushing destruction from a
            // hook): made again instead.
            ++runVersion;
            return;
        }
        std::erase(list->items, &component);
    }
}

void Engine::ForgetDestroyedRunnables()
{
    for (RunList* list : {&updateList, &lateUpdateList})
    {
        if (list->version != runVersion)
        {
            continue;
        }
        if (walkingUpdates)
        {
            ++runVersion;
            return;
        }
        std::erase_if(list->items, [](const Component* component) { return component->destroyed; });
    }
}

void Engine::RunUpdates(bool late)
{
    // The list is what was there when the step began: hooks may create, move
    // or destroy objects, and those changes show from the next walk on.
    // Nothing is deleted before the end-of-frame step, so the pointers hold;
    // each component's state is read again in case an earlier hook changed it.
    RunList& list = late ? lateUpdateList : updateList;
    RefreshRunLists();
    // The list is refreshed only here, and a walk never runs inside another
    // one, so it stays as it is while it is walked.
    assert(!walkingUpdates && "Update walks never nest");
    walkingUpdates = true;
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* component = list.items[i];
        if (!component->inEffect || component->IsBeingDestroyed())
        {
            continue;
        }
        if (late)
        {
            component->LateUpdate();
        }
        else
        {
            component->Update();
        }
    }
    walkingUpdates = false;
}

void Engine::RunEndOfFrame()
{
    // The batches keep their room from frame to frame, as the start batch.
    std::vector<Ref<Component>> components = std::move(spareComponentBatch);
    std::vector<Ref<SceneObject>> objects = std::move(spareObjectBatch);
    for (int round = 0; !pendingComponentDestroys.empty() || !pendingObjectDestroys.empty();
         ++round)
    {
        if (round == MAX_DESTRUCTION_ROUNDS)
        {
            Debug::LogError(
                "Destruction keeps asking for more destruction; the rest waits a frame");
            break;
        }
        components.clear();
        components.swap(pendingComponentDestroys);
        objects.clear();
        objects.swap(pendingObjectDestroys);
        for (const Ref<Component>& ref : components)
        {
            if (Component* component = ref.Get())
            {
                DestroyComponentNow(*component);
            }
        }
        for (const Ref<SceneObject>& ref : objects)
        {
            if (SceneObject* object = ref.Get())
            {
                DestroyObjectNow(*object);
            }
        }
    }
    components.clear();
    spareComponentBatch = std::move(components);
    objects.clear();
    spareObjectBatch = std::move(objects);
    scenes.FinishPending(time.frameCount);
}

void Engine::Destroy(SceneObject& object)
{
    if (object.destroyRequested)
    {
        return;
    }
    object.destroyRequested = true;
    object.SetDoomedRecursive(true);
    pendingObjectDestroys.push_back(Ref<SceneObject>(object));
    // Routines stop at once: a routine must not act for something that is
    // on its way out.
    std::vector<SceneObject*> doomed = std::move(spareHierarchy);
    doomed.clear();
    object.CollectHierarchy(doomed);
    for (SceneObject* each : doomed)
    {
        for (std::size_t i = 0; i < each->components.size(); ++i)
        {
            each->components[i]->StopAllRoutines();
        }
    }
    doomed.clear();
    spareHierarchy = std::move(doomed);
}

void Engine::Destroy(Component& component)
{
    if (component.destroyRequested)
    {
        return;
    }
    component.destroyRequested = true;
    NoteComponentChange(component);
    pendingComponentDestroys.push_back(Ref<Component>(component));
    component.StopAllRoutines();
}

void Engine::QueueStart(Component& component)
{
    if (component.startQueued)
    {
        return;
    }
    component.startQueued = true;
    pendingStarts.push_back(Ref<Component>(component));
}

void Engine::DestroyComponentNow(Component& component)
{
    if (component.destroyed)
    {
        return;
    }
    SceneObject& object = component.GetObject();
    component.destroyed = true;
    NoteComponentChange(component);
    if (component.inEffect)
    {
        component.inEffect = false;
        component.OnDisable();
    }
    component.StopAllRoutines();
    if (component.awakened)
    {
        component.OnDestroy();
    }
    component.CancelDestroyToken();
    ForgetRunnable(component);
    auto& list = object.components;
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const auto& candidate) { return candidate.get() == &component; });
    if (at != list.end())
    {
        std::unique_ptr<Component> gone = std::move(*at);
        list.erase(at);
    }
}

void Engine::DestroyObjectNow(SceneObject& root)
{
    if (root.destroyed)
    {
        return;
    }
    // Hooks below may destroy more: the list is taken from the spare and
    // handed back at the end (a nested call makes its own).
    std::vector<SceneObject*> objects = std::move(spareHierarchy);
    objects.clear();
    root.CollectHierarchy(objects);
    // Mark the whole hierarchy first so that no hook below can wake any of it.
    for (SceneObject* object : objects)
    {
        object->destroyed = true;
        object->SetDoomed(true);
        object->activeInHierarchy = false;
    }
    NoteHierarchyChange(root, false);
    // Every OnDisable before any OnDestroy: a disable hook may still talk to
    // a sibling.
    for (SceneObject* object : objects)
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            Component& component = *object->components[i];
            if (component.inEffect)
            {
                component.inEffect = false;
                component.OnDisable();
            }
        }
    }
    for (SceneObject* object : objects)
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            Component& component = *object->components[i];
            component.StopAllRoutines();
            component.destroyed = true;
            if (component.awakened)
            {
                component.OnDestroy();
            }
            component.CancelDestroyToken();
        }
    }
    // Started ones among them leave the Update walks' lists before they go.
    bool anyStarted = false;
    for (SceneObject* object : objects)
    {
        for (const auto& component : object->components)
        {
            anyStarted = anyStarted || component->started;
        }
    }
    if (anyStarted)
    {
        ForgetDestroyedRunnables();
    }
    auto& siblings = root.SiblingList();
    auto at = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& candidate) { return candidate.get() == &root; });
    if (at != siblings.end())
    {
        std::unique_ptr<SceneObject> gone = std::move(*at);
        siblings.erase(at);
    }
    objects.clear();
    spareHierarchy = std::move(objects);
}

void Engine::DestroyAllIn(Scene& scene)
{
    // Hooks may make new objects in the scene as it goes; they go too.
    for (int round = 0; !scene.roots.empty() && round < MAX_DESTRUCTION_ROUNDS; ++round)
    {
        for (SceneObject* root : scene.GetRootObjects())
        {
            DestroyObjectNow(*root);
        }
    }
    scene.roots.clear();
    scene.loaded = false;
    NoteStructureChange();
}

void Engine::NoteComponentChange(Component& component)
{
    for (const auto& list : foundLists)
    {
        if (list && list->matches(component))
        {
            list->Invalidate();
        }
    }
}

void Engine::NoteHierarchyChange(const SceneObject& root, bool orderChanged)
{
    if (orderChanged)
    {
        ++runVersion;
    }
    if (foundLists.empty())
    {
        return;
    }
    root.WalkHierarchy(
        [&](const SceneObject& object)
        {
            for (const auto& component : object.components)
            {
                for (const auto& list : foundLists)
                {
                    if (list && list->matches(*component))
                    {
                        list->Invalidate();
                    }
                }
            }
            return SceneObject::Walk::Into;
        });
}

void Engine::NoteStructureChange()
{
    ++runVersion;
    for (const auto& list : foundLists)
    {
        if (list)
        {
            list->Invalidate();
        }
    }
}

std::size_t Engine::NextFoundListIndex()
{
    static std::size_t next = 0;
    return next++;
}

SceneManager& Scenes()
{
    assert(Engine::Current() != nullptr && "ks::Scenes() needs a live Engine");
    return Engine::Current()->Scenes();
}

SceneObject* FindObject(std::string_view name, bool includeInactive)
{
    assert(Engine::Current() != nullptr && "ks::FindObject needs a live Engine");
    return Engine::Current()->FindObject(name, includeInactive);
}

}  // namespace ks

/*
 * Owns the loaded scenes and changes them in two stages: load and unload requests are only queued
 * when made, and FinishPending works them off, unloads first. A load is built in a staging scene
 * outside the loaded list and joins the list only once its builder succeeds, so a failed load
 * destroys none of the scenes already there. The active scene is held as a Ref that empties when
 * its scene is destroyed; DestroyScene then picks another. CreateScene bypasses the queue.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/debug_log.h"
#include "platform/engine/engine.h"

namespace ks
{
namespace
{

constexpr std::string_view SCENE_EXTENSION = ".scene";
constexpr std::string_view KEPT_ALIVE_SCENE_NAME = "DontDestroyOnLoad";

bool LooksLikePath(std::string_view nameOrPath)
{
    // "Main" is a name; "Main.scene" and "scenes/Main" both count as paths, since either sign is
    // enough.
    return nameOrPath.find('/') != std::string_view::npos || nameOrPath.ends_with(SCENE_EXTENSION);
}

}  // namespace

SceneManager::SceneManager(Engine& e) : engine(e)
{
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string name)
{
    loaded.push_back(std::unique_ptr<Scene>(new Scene(engine, std::move(name))));
    Scene& scene = *loaded.back();
    scene.loaded = true;
    engine.NoteStructureChange();
    if (!active)
    {
        active = Ref<Scene>(scene);
    }
    return scene;
}

void SceneManager::RegisterScene(std::string nameOrPath, SceneBuilder builder)
{
    // Registering the same key again replaces the earlier builder.
    builders[std::move(nameOrPath)] = std::move(builder);
}

void SceneManager::SetResolver(SceneResolver value)
{
    resolver = std::move(value);
}

SceneLoad SceneManager::LoadSceneAsync(std::string nameOrPath, LoadMode mode)
{
    auto state = std::make_shared<SceneLoad::State>();
    state->request = std::move(nameOrPath);
    SceneLoad load(std::move(state));
    // Never in the frame it was asked for: a load asked for by a component's
    // Update completes after every component has had its frame.
    pendingLoads.push_back({load, mode, engine.GetTime().frameCount + 1});
    // The queued copy shares its state with this handle, so Finish() on the queued one is what the
    // caller sees.
    return load;
}

void SceneManager::UnloadScene(Scene& scene)
{
    if (&scene == keptAlive.get())
    {
        Debug::LogError("The scene of objects kept alive cannot be unloaded");
        return;
    }
    // Held as a Ref, so a scene asked for twice, or gone before the end of the frame, is skipped
    // in FinishPending.
    pendingUnloads.push_back(Ref<Scene>(scene));
}

Scene* SceneManager::GetSceneByName(std::string_view name) const
{
    for (const auto& scene : loaded)
    {
        if (scene->Name() == name)
        {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const
{
    for (const auto& scene : loaded)
    {
        // Scenes loaded by name are given no path, so an empty query must not match them.
        if (!path.empty() && scene->Path() == path)
        {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene& scene)
{
    if (!scene.IsLoaded() || &scene == keptAlive.get())
    {
        Debug::LogError("Scene \"" + scene.Name() + "\" cannot be made active: it is not loaded");
        return false;
    }
    active = Ref<Scene>(scene);
    return true;
}

Scene& SceneManager::ActiveOrNewScene()
{
    if (Scene* scene = active.Get())
    {
        return *scene;
    }
    return CreateScene("Untitled");
}

Scene& SceneManager::KeptAliveScene()
{
    // Kept outside the loaded list, so a single load does not destroy this scene and lookups by
    // name or path do not find it.
    if (!keptAlive)
    {
        keptAlive.reset(new Scene(engine, std::string(KEPT_ALIVE_SCENE_NAME)));
        keptAlive->loaded = true;
        engine.NoteStructureChange();
    }
    return *keptAlive;
}

void SceneManager::KeepAlive(SceneObject& object)
{
    // The whole tree moves, even when the call names a child deep inside it.
    SceneObject& root = object.GetTransform().Root().GetObject();
    Scene& kept = KeptAliveScene();
    if (&root.GetScene() == &kept)
    {
        return;
    }
    auto& roots = root.SiblingList();
    auto at = std::find_if(roots.begin(), roots.end(),
                           [&](const auto& candidate) { return candidate.get() == &root; });
    // The list owns its objects: take ownership out before erasing, or the erase would destroy the
    // root.
    std::unique_ptr<SceneObject> moved = std::move(*at);
    roots.erase(at);
    root.SetSceneRecursive(kept);
    kept.roots.push_back(std::move(moved));
    engine.NoteHierarchyChange(root, true);
    // The kept-alive scene is always loaded: an object of a scene still being
    // built starts to run here.
    root.RefreshHierarchy();
}

void SceneManager::FinishPending(std::uint64_t frame)
{
    // Work on a moved-out list: an unload asked for by a callback during these destructions waits
    // for the next call.
    auto unloads = std::move(pendingUnloads);
    pendingUnloads.clear();
    for (const Ref<Scene>& scene : unloads)
    {
        if (Scene* target = scene.Get())
        {
            DestroyScene(*target);
        }
    }
    // Loads finish in the order they were asked for. Completing one can ask
    // for more (an Awake that loads a scene); those are due later.
    std::vector<PendingLoad> due;
    std::erase_if(pendingLoads,
                  [&](PendingLoad& pending)
                  {
                      // A load asked for in frame 10 has dueFrame 11: the call for frame 10 keeps
                      // it and the call for frame 11 takes it.
                      if (pending.dueFrame > frame)
                      {
                          return false;
                      }
                      due.push_back(std::move(pending));
                      return true;
                  });
    for (PendingLoad& pending : due)
    {
        Complete(pending);
    }
}

std::string SceneManager::NameFromPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    // "scenes/Level_1.scene" has its slash at 6, so the file part starts at 7 and the result is
    // "Level_1". Any other extension stays in the name.
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (file.ends_with(SCENE_EXTENSION))
    {
        file.remove_suffix(SCENE_EXTENSION.size());
    }
    return std::string(file);
}

std::optional<SceneBuilder> SceneManager::FindBuilder(std::string_view nameOrPath) const
{
    if (auto found = builders.find(nameOrPath); found != builders.end())
    {
        // A registered builder wins over the resolver. It is returned as a copy, so registering
        // the same key while it runs does not replace the function being executed.
        return found->second;
    }
    if (resolver)
    {
        return resolver(nameOrPath);
    }
    return std::nullopt;
}

void SceneManager::Complete(PendingLoad& pending)
{
    const std::string& request = pending.load.Request();
    std::optional<SceneBuilder> builder = FindBuilder(request);
    if (!builder)
    {
        std::string error = "Scene \"" + request + "\" couldn't be loaded: no such scene";
        Debug::LogError(error);
        pending.load.Finish(nullptr, std::move(error));
        return;
    }

    const bool isPath = LooksLikePath(request);
    std::unique_ptr<Scene> staging(
        new Scene(engine, isPath ? NameFromPath(request) : std::string(request)));
    if (isPath)
    {
        staging->path = request;
    }
    std::string error;
    bool built = false;
    try
    {
        // An exception leaves built false, so it takes the same failure path as a builder that
        // returns false.
        built = (*builder)(*staging, error);
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    if (!built)
    {
        // Nothing in the staging scene was ever awakened, so it goes without
        // a callback.
        staging.reset();
        if (error.empty())
        {
            error = "the scene builder failed";
        }
        // The prefix also keeps the message from being empty, which matters because
        // SceneLoad::Succeeded() reads an empty error as success.
        error = "Scene \"" + request + "\" couldn't be loaded: " + error;
        Debug::LogError(error);
        pending.load.Finish(nullptr, std::move(error));
        return;
    }

    if (pending.mode == LoadMode::Single)
    {
        // Destroy from the newest down; each scene's objects get OnDisable and
        // OnDestroy as in an unload.
        while (!loaded.empty())
        {
            // DestroyScene takes the scene off the list, which is what ends this loop.
            DestroyScene(*loaded.back());
        }
    }
    Scene& scene = *staging;
    loaded.push_back(std::move(staging));
    scene.loaded = true;
    engine.NoteStructureChange();
    if (pending.mode == LoadMode::Single || !active)
    {
        active = Ref<Scene>(scene);
    }
    // Awaken on a snapshot of the roots: an Awake may add roots, which
    // awaken themselves as they are made in a loaded scene.
    for (SceneObject* root : scene.GetRootObjects())
    {
        root->RefreshHierarchy();
    }
    // Finish comes last, so callbacks and resumed coroutines find the roots already awakened.
    pending.load.Finish(&scene, {});
}

void SceneManager::DestroyScene(Scene& scene)
{
    engine.DestroyAllIn(scene);
    // Search only after the objects are destroyed: their callbacks may add scenes, which could
    // invalidate an earlier iterator.
    auto at = std::find_if(loaded.begin(), loaded.end(),
                           [&](const auto& candidate) { return candidate.get() == &scene; });
    if (at != loaded.end())
    {
        std::unique_ptr<Scene> gone = std::move(*at);
        loaded.erase(at);
        gone.reset();
        engine.NoteStructureChange();
    }
    // With A, B and C loaded and A active, unloading A makes B active, while unloading C changes
    // nothing.
    if (!active && !loaded.empty())
    {
        active = Ref<Scene>(*loaded.front());
    }
}

}  // namespace ks

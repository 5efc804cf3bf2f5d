// SceneManager: the engine's loaded scenes, in load order, and the loads in
// flight. Reach it with engine.Scenes() (or ks::Scenes() for the current
// engine).
//
//     scenes.RegisterScene("Arena", [](ks::Scene& into, std::string& error) {
//         ks::SceneObject::Create({.name = "Floor", .scene = &into});
//         return true;
//     });
//     ks::SceneLoad load = scenes.LoadSceneAsync("Arena");   // single: replaces the rest
//     ks::SceneLoad more = scenes.LoadSceneAsync("Props", ks::LoadMode::Additive);
//
// Every load goes through a SceneBuilder: one registered for the exact name
// or path, else the one the resolver returns (the scene-file reader installs
// a resolver). A builder fills a fresh, not yet loaded scene and returns
// false with a message on failure. The load is carried out in the end-of-frame
// step of the next frame: the builder runs; on failure everything it built
// is discarded without a single callback, the message goes to the error log
// and the SceneLoad reports it. On success a single load first destroys every
// loaded scene (objects kept alive by DontDestroyOnLoad survive), then the new
// scene is marked loaded and its objects are awakened and enabled, and
// waiting coroutines resume.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_load.h"

namespace ks
{

class Engine;

enum class LoadMode
{
    Single,
    Additive,
};

using SceneBuilder = std::function<bool(Scene& into, std::string& error)>;
using SceneResolver = std::function<std::optional<SceneBuilder>(std::string_view nameOrPath)>;

class SceneManager
{
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Makes an empty loaded scene at once (added after the loaded ones).
    Scene& CreateScene(std::string name);

    void RegisterScene(std::string nameOrPath, SceneBuilder builder);
    void SetResolver(SceneResolver resolver);

    // Starts a load; see above for when and how it completes. A name is the
    // scene's name ("Main"); a path contains a '/' or ends in ".scene", and
    // the scene is named after its file.
    SceneLoad LoadSceneAsync(std::string nameOrPath, LoadMode mode = LoadMode::Single);
    // Asks for a scene to be unloaded (its objects destroyed) at the end of
    // this frame. The scene of objects kept alive cannot be unloaded.
    void UnloadScene(Scene& scene);

    // Loaded scenes in load order; the kept-alive scene is not among them.
    std::size_t SceneCount() const { return loaded.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *loaded[index]; }
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByPath(std::string_view path) const;
    // The scene new objects go to; null until a scene exists. The first
    // scene made or loaded becomes active; a single load makes its scene
    // active.
    Scene* ActiveScene() const { return active.Get(); }
    bool SetActiveScene(Scene& scene);
    // The active scene, made as "Untitled" when there is none.
    Scene& ActiveOrNewScene();
    // Where DontDestroyOnLoad moves objects; made on first use.
    Scene& KeptAliveScene();
    Scene* KeptAliveSceneIfAny() const { return keptAlive.get(); }
    // What ks::DontDestroyOnLoad does (scene_object.h).
    void KeepAlive(SceneObject& object);

    // The end-of-frame work of the engine: unloads asked for, then loads
    // that are due in frame `frame`.
    void FinishPending(std::uint64_t frame);
    bool HasPendingWork() const { return !pendingLoads.empty() || !pendingUnloads.empty(); }

    // Scene name from a path: the last segment without its extension.
    static std::string NameFromPath(std::string_view path);

private:
    friend class Engine;

    struct PendingLoad
    {
        SceneLoad load;
        LoadMode mode = LoadMode::Single;
        std::uint64_t dueFrame = 0;
    };

    std::optional<SceneBuilder> FindBuilder(std::string_view nameOrPath) const;
    void Complete(PendingLoad& pending);
    void DestroyScene(Scene& scene);

    Engine& engine;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> keptAlive;
    Ref<Scene> active;
    std::map<std::string, SceneBuilder, std::less<>> builders;
    SceneResolver resolver;
    std::vector<PendingLoad> pendingLoads;
    std::vector<Ref<Scene>> pendingUnloads;
};

}  // namespace ks

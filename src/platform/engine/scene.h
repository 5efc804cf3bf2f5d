// Scene: a named set of root objects, loaded as a whole. Scenes are made and
// loaded by the SceneManager (scene_manager.h); a scene being built by a
// loader is not loaded yet, so nothing in it runs until the load completes.
//
//     ks::Scene& level = engine.Scenes().CreateScene("Level");
//     ks::SceneObject::Create({.name = "Bike", .scene = &level});
//     for (ks::SceneObject* root : level.GetRootObjects()) { ... }
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/lifetime.h"

namespace ks
{

class Engine;
class SceneObject;

class Scene : public Trackable
{
public:
    ~Scene() override;

    // The scene's name ("Main") and the asset path it was loaded from
    // ("scenes/Main.scene"); the path is empty for a scene made in code.
    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    // For loaders, which know the path a name stands for.
    void SetPath(std::string value) { path = std::move(value); }

    bool IsLoaded() const { return loaded; }

    std::size_t RootCount() const { return roots.size(); }
    std::vector<SceneObject*> GetRootObjects() const;
    // The first object of this name, depth first in sibling order,
    // inactive ones included; null when there is none.
    SceneObject* FindObject(std::string_view objectName) const;

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Engine;

    Scene(Engine& engine, std::string name);

    Engine* engine;
    std::string name;
    std::string path;
    bool loaded = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace ks

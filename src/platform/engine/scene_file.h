// Scene and template files: JSON hierarchies of objects with components,
// built into the engine's scenes. docs/scene-format.md is the format.
//
// With the loader installed, the scene manager loads files by asset path or
// by scene name (the first "NAME.scene" under the assets directory, in path
// order):
//
//     ks::SceneFiles::Install(engine.Scenes());
//     ks::SceneLoad main = engine.Scenes().LoadSceneAsync("Main", ks::LoadMode::Additive);
//     ks::SceneLoad level = engine.Scenes().LoadSceneAsync("scenes/Level_1.scene");
//
// A file is built in two passes: first every object and component (so any
// object of the file can be referred to), then every field, resolving
// references by path as they are read. Nothing runs until the whole file is
// built: a scene being loaded is not live yet, and templates and checks build
// under a root whose lifecycle is held back. A fault stops the build with
// one message naming the file, the object path, the component and the field;
// the caller discards what was built (the scene manager does so for a load),
// so nothing of a broken file is ever awakened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/template.h"

namespace ks
{

// Where the root objects of a file go.
struct BuildTarget
{
    Scene* scene = nullptr;  // when parent is null; null means the active scene
    Transform* parent = nullptr;
    bool deferLifecycle = false;  // each root waits for CompleteBuild()
};

class SceneFiles
{
public:
    static constexpr std::string_view EXTENSION = ".scene";

    // Makes scene loads that no registered builder serves read scene files.
    static void Install(SceneManager& scenes);

    // The scene file a load request stands for, relative to the assets
    // directory: a path as it is, a name through the search above; empty
    // when a name matches no file.
    static std::string Resolve(std::string_view nameOrPath);

    // Builds the scene file at path (relative to the assets directory). The
    // roots made are added to roots even on failure, for the caller to
    // discard.
    static bool BuildScene(std::string_view path, const BuildTarget& target,
                           std::vector<SceneObject*>& roots, std::string& error);

    // Builds a template's hierarchy; returns its root, or null with the
    // fault in error (what was made is already destroyed, never awakened).
    static SceneObject* BuildTemplate(const Template& source, const BuildTarget& target,
                                      std::string& error);
};

}  // namespace ks

/*
 * Lists and searches a scene's root objects, handing out plain pointers while the scene keeps
 * ownership through its unique_ptrs.
 */
#include "platform/engine/scene.h"

#include "platform/engine/scene_object.h"

namespace ks
{

Scene::Scene(Engine& e, std::string sceneName) : engine(&e), name(std::move(sceneName))
{
}

// Defined here, where SceneObject is complete, as destroying the unique_ptrs in roots requires.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const
{
    std::vector<SceneObject*> result;
    result.reserve(roots.size());
    for (const auto& root : roots)
    {
        result.push_back(root.get());
    }
    return result;
}

SceneObject* Scene::FindObject(std::string_view objectName) const
{
    SceneObject* found = nullptr;
    for (const auto& root : roots)
    {
        root->WalkHierarchy(
            [&](const SceneObject& object)
            {
                if (object.Name() == objectName)
                {
                    found = const_cast<SceneObject*>(&object);
                    return SceneObject::Walk::Stop;
                }
                return SceneObject::Walk::Into;
            });
        // Stop ends the walk of one root; this check keeps a later root from replacing the match.
        if (found != nullptr)
        {
            break;
        }
    }
    return found;
}

}  // namespace ks

#include "platform/engine/shown_place.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace ks
{

namespace
{

// The object messages count its path from: the root of the file it was
// authored in (the nearest ancestor that has a file of its own) or, for
// whole, the top of its hierarchy.
const SceneObject& PathRoot(const SceneObject& object, bool whole)
{
    const SceneObject* root = &object;
    while ((whole || root->SourceFile().empty()) && root->GetTransform().Parent() != nullptr)
    {
        root = &root->GetTransform().Parent()->GetObject();
    }
    return *root;
}

// "Policeman/Body": the names from root down to object.
std::string PathFrom(const SceneObject& root, const SceneObject& object)
{
    std::string path = object.Name();
    for (const SceneObject* at = &object; at != &root;)
    {
        at = &at->GetTransform().Parent()->GetObject();
        path = at->Name() + "/" + path;
    }
    return path;
}

std::string ShownType(const Component& component)
{
    const ComponentRegistry::Entry* entry = ComponentRegistry::FindFor(component);
    return ": component " + (entry != nullptr ? entry->name : std::string("(unregistered)"));
}

}  // namespace

std::string ShownPlace(const SceneObject& object)
{
    const SceneObject& root = PathRoot(object, false);
    const std::string& file =
        root.SourceFile().empty() ? object.GetScene().Path() : root.SourceFile();
    const std::string shownObject = "object \"" + PathFrom(root, object) + "\"";
    return file.empty() ? shownObject : Resources::ShownPath(file) + ": " + shownObject;
}

std::string ShownPlace(const Component& component)
{
    return ShownPlace(component.GetObject()) + ShownType(component);
}

std::string ShownPlaceIn(const std::string& shownFile, const Component& component)
{
    const SceneObject& object = component.GetObject();
    return shownFile + ": object \"" + PathFrom(PathRoot(object, true), object) + "\"" +
           ShownType(component);
}

}  // namespace ks

#include "platform/engine/shown_place.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace ks
{

std::string ShownPlace(const SceneObject& object)
{
    // The path climbs to the root of the file the object was authored in.
    std::string path = object.Name();
    const SceneObject* at = &object;
    while (at->SourceFile().empty() && at->GetTransform().Parent() != nullptr)
    {
        at = &at->GetTransform().Parent()->GetObject();
        path = at->Name() + "/" + path;
    }
    const std::string& file = at->SourceFile().empty() ? object.GetScene().Path() : at->SourceFile();
    const std::string shownObject = "object \"" + path + "\"";
    return file.empty() ? shownObject : Resources::ShownPath(file) + ": " + shownObject;
}

std::string ShownPlace(const Component& component)
{
    const ComponentRegistry::Entry* entry = ComponentRegistry::FindFor(component);
    return ShownPlace(component.GetObject()) + ": component " +
           (entry != nullptr ? entry->name : std::string("(unregistered)"));
}

}  // namespace ks

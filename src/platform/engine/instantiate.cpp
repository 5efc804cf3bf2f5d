/*
 * Makes new objects at run time along two routes that share their final steps. A live object is
 * cloned in two passes: CopyHierarchy creates the objects and bare components and records each
 * original beside its copy in a CopyMap, then Copy fills in the fields and uses that map to
 * redirect references. A template is built by SceneFiles instead. On both routes a given world
 * pose is applied before CompleteBuild, so that call comes last. CounterpartIn works afterwards,
 * from the two finished objects alone, and relies on the order in which components were copied.
 */
#include "platform/engine/instantiate.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/debug_log.h"
#include "platform/engine/scene_file.h"

namespace ks
{

namespace
{

// Originals to copies: objects, transforms and components.
class CopyMap final : public CopyScope
{
public:
    // A miss is normal: a reference to something outside the cloned hierarchy is not in the map
    // and comes back unchanged.
    Trackable* Remap(Trackable* original) const override
    {
        const auto found = copies.find(original);
        return found != copies.end() ? found->second : original;
    }

    // Must hold the whole hierarchy before any fields are copied, because a component may refer to
    // an object that comes later in the walk.
    std::unordered_map<const Trackable*, Trackable*> copies;
};

// Work item for the second pass. The pointers are borrowed, and the list lives no longer than one
// Copy call.
struct CopiedComponent
{
    const Component* original;
    Component* copy;
    const ComponentRegistry::Entry* entry;
};

// Clones one object, then recurses into its children, adding to the shared map and component list.
// Component fields still have the values their factory gave them when this returns; the caller
// copies them.
SceneObject& CopyHierarchy(const SceneObject& original, const ObjectDesc& desc, CopyMap& map,
                           std::vector<CopiedComponent>& components)
{
    SceneObject& copy = SceneObject::Create(desc);
    copy.SetSourceFile(original.SourceFile());
    map.copies[&original] = &copy;
    // The transform gets its own entry, since fields may refer to a Transform rather than to its
    // object.
    map.copies[&original.GetTransform()] = &copy.GetTransform();
    for (std::size_t i = 0; i < original.ComponentCount(); ++i)
    {
        const Component& component = original.GetComponentAt(i);
        // Components being destroyed are skipped, and CounterpartIn has to leave them out of its
        // count in the same way.
        if (component.IsBeingDestroyed())
        {
            continue;
        }
        const ComponentRegistry::Entry* entry = ComponentRegistry::FindFor(component);
        // Without a registry entry there is neither a factory nor a field description to copy
        // with, so this component is dropped and the rest of the object is still cloned.
        if (entry == nullptr)
        {
            Debug::LogError("Instantiate: a component of \"" + original.Name() +
                            "\" is left out of the copy: its type (" + typeid(component).name() +
                            ") is not registered");
            continue;
        }
        std::unique_ptr<Component> made = entry->make();
        // The enabled flag is carried over here, before the component joins the object, and not
        // left to the field pass.
        made->SetEnabled(component.Enabled());
        Component& added = copy.AddComponent(std::move(made));
        map.copies[&component] = &added;
        components.push_back({&component, &added, entry});
    }
    const Transform& from = original.GetTransform();
    for (std::size_t i = 0; i < from.ChildCount(); ++i)
    {
        const SceneObject& child = from.GetChild(i).GetObject();
        if (child.IsBeingDestroyed())
        {
            continue;
        }
        // The child is parented to the new transform, so its local pose and scale can be taken
        // over as they are. Unlike the root's desc, this one does not set deferLifecycle.
        CopyHierarchy(child,
                      ObjectDesc{.name = child.Name(),
                                 .parent = &copy.GetTransform(),
                                 .active = child.ActiveSelf(),
                                 .layer = child.Layer(),
                                 .localPosition = child.GetTransform().LocalPosition(),
                                 .localRotation = child.GetTransform().LocalRotation(),
                                 .localScale = child.GetTransform().LocalScale()},
                      map, components);
    }
    return copy;
}

// Position and rotation go together: both are null to keep the original's pose, or both are set,
// since rotation is dereferenced whenever position is not null.
SceneObject& Copy(const SceneObject& original, Transform* parent, const glm::vec3* position,
                  const glm::quat* rotation)
{
    const Transform& from = original.GetTransform();
    // With no parent the world pose becomes the local one. An original at local (1, 0, 0) under an
    // unrotated, unscaled parent at (5, 0, 0) yields a copy at (6, 0, 0); with a parent given, the
    // copy stays at local (1, 0, 0). The scale is the local one in both cases.
    ObjectDesc desc{.name = original.Name(),
                    .parent = parent,
                    .active = original.ActiveSelf(),
                    .layer = original.Layer(),
                    .localPosition = parent != nullptr ? from.LocalPosition() : from.Position(),
                    .localRotation = parent != nullptr ? from.LocalRotation() : from.Rotation(),
                    .localScale = from.LocalScale(),
                    .deferLifecycle = true};
    CopyMap map;
    std::vector<CopiedComponent> components;
    SceneObject& copy = CopyHierarchy(original, desc, map, components);
    // Fields after every object exists, so references inside find their copies.
    for (const CopiedComponent& item : components)
    {
        // self only adjusts the pointer; the original is read, never written.
        const void* source = item.entry->self(const_cast<Component&>(*item.original));
        // Both pointers come from the same entry, so source and target have the type the
        // description expects. The map turns references to originals into references to copies on
        // the way.
        item.entry->description()->Copy(source, item.entry->self(*item.copy), map);
    }
    // Runs after the field pass and before CompleteBuild, so components awaken with the object
    // already in its final place.
    if (position != nullptr)
    {
        copy.GetTransform().SetPositionAndRotation(*position, *rotation);
    }
    copy.CompleteBuild();
    return copy;
}

// The template counterpart of Copy, with the same rule that position and rotation are both null or
// both set.
SceneObject* Build(const Template& source, Transform* parent, const glm::vec3* position,
                   const glm::quat* rotation)
{
    std::string error;
    SceneObject* root = SceneFiles::BuildTemplate(source, BuildTarget{.parent = parent}, error);
    if (root == nullptr)
    {
        Debug::LogError("Instantiate: " + error);
        return nullptr;
    }
    if (position != nullptr)
    {
        root->GetTransform().SetPositionAndRotation(*position, *rotation);
    }
    root->CompleteBuild();
    return root;
}

}  // namespace

SceneObject* Instantiate(const Template& source, Transform* parent)
{
    return Build(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Template& source, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent)
{
    return Build(source, parent, &position, &rotation);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent)
{
    return Copy(original, parent, nullptr, nullptr);
}

SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent)
{
    return Copy(original, parent, &position, &rotation);
}

// Matches by type and rank, as copies keep no link to their originals. With components A, B, A in
// the original, the second A has one A before it, so the second A in the copy is returned.
Component* CounterpartIn(const SceneObject& copy, const SceneObject& original,
                         const Component& component)
{
    if (ComponentRegistry::FindFor(component) == nullptr)
    {
        return nullptr;
    }
    // Components are copied in order, skipping only unregistered ones and
    // those being destroyed, so the n-th copied one of a type matches.
    std::size_t sameTypeBefore = 0;
    for (std::size_t i = 0; i < original.ComponentCount(); ++i)
    {
        const Component& candidate = original.GetComponentAt(i);
        if (&candidate == &component)
        {
            break;
        }
        // Compares exact types, so a component of a derived class does not count towards its base.
        if (typeid(candidate) == typeid(component) && !candidate.IsBeingDestroyed())
        {
            ++sameTypeBefore;
        }
    }
    for (std::size_t i = 0; i < copy.ComponentCount(); ++i)
    {
        Component& candidate = copy.GetComponentAt(i);
        // The type test comes first, so the counter drops on matching components alone. Starting
        // from 1, the first match lowers it to 0 and the second is returned.
        if (typeid(candidate) == typeid(component) && sameTypeBefore-- == 0)
        {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace ks

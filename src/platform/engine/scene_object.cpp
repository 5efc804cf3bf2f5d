#include "platform/engine/scene_object.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace ks
{

namespace
{

// The snapshots of the hierarchy refreshes under way, one per nesting depth
// (a hook may refresh another hierarchy inside a refresh), kept so that a
// refresh allocates nothing once they have grown. A deque: a deeper one
// added never moves those in use.
class RefreshSnapshot
{
public:
    RefreshSnapshot()
    {
        if (lists.size() == depth)
        {
            lists.emplace_back();
        }
        objects = &lists[depth++];
        objects->clear();
    }
    ~RefreshSnapshot() { --depth; }
    RefreshSnapshot(const RefreshSnapshot&) = delete;
    RefreshSnapshot& operator=(const RefreshSnapshot&) = delete;

    std::vector<SceneObject*>& Objects() { return *objects; }

private:
    static thread_local std::deque<std::vector<SceneObject*>> lists;
    static thread_local std::size_t depth;
    std::vector<SceneObject*>* objects;
};

thread_local std::deque<std::vector<SceneObject*>> RefreshSnapshot::lists;
thread_local std::size_t RefreshSnapshot::depth = 0;

}  // namespace

SceneObject& SceneObject::Create(const ObjectDesc& desc)
{
    Engine* engine = Engine::Current();
    assert(engine != nullptr && "SceneObject::Create needs a live Engine");
    Scene* scene = desc.scene;
    if (desc.parent != nullptr)
    {
        scene = &desc.parent->GetObject().GetScene();
    }
    else if (scene == nullptr)
    {
        scene = &engine->Scenes().ActiveOrNewScene();
    }
    std::unique_ptr<SceneObject> made(new SceneObject(*engine, *scene, desc));
    SceneObject& object = *made;
    if (desc.parent != nullptr)
    {
        SceneObject& parentObject = desc.parent->GetObject();
        object.parent = &parentObject;
        object.doomed = parentObject.doomed;
        parentObject.children.push_back(std::move(made));
    }
    else
    {
        scene->roots.push_back(std::move(made));
    }
    object.activeInHierarchy = object.ComputeActiveInHierarchy();
    return object;
}

SceneObject::SceneObject(Engine& e, Scene& s, const ObjectDesc& desc)
    : engine(&e),
      scene(&s),
      name(desc.name),
      activeSelf(desc.active),
      building(desc.deferLifecycle),
      transform(*this)
{
    SetLayer(desc.layer);
    transform.localPosition = desc.localPosition;
    transform.localRotation = desc.localRotation;
    transform.localScale = desc.localScale;
}

SceneObject::~SceneObject()
{
    // Children first, then components: a component's destructor may still
    // look at its own object, never at a deleted parent.
    children.clear();
    components.clear();
}

void SceneObject::SetLayer(int value)
{
    if (value < 0 || value >= LAYER_COUNT)
    {
        Debug::LogError("Object \"" + name + "\": layer " + std::to_string(value) +
                        " is outside 0.." + std::to_string(LAYER_COUNT - 1));
        return;
    }
    layer = value;
}

void SceneObject::SetActive(bool value)
{
    if (activeSelf == value)
    {
        return;
    }
    activeSelf = value;
    RefreshHierarchy();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    assert(component != nullptr && component->owner == nullptr);
    Component& added = *component;
    added.owner = this;
    added.typeNumber = component_types::NumberOf(typeid(added));
    added.ownerDoomed = doomed;
    components.push_back(std::move(component));
    engine->NoteComponentChange(added);
    RefreshComponent(added);
    return added;
}

void SceneObject::CompleteBuild()
{
    if (!building)
    {
        return;
    }
    building = false;
    RefreshHierarchy();
}

bool SceneObject::ComputeActiveInHierarchy() const
{
    if (!activeSelf || building || destroyed)
    {
        return false;
    }
    if (parent != nullptr)
    {
        return parent->activeInHierarchy;
    }
    return scene->IsLoaded();
}

void SceneObject::CollectHierarchy(std::vector<SceneObject*>& into)
{
    into.push_back(this);
    for (const auto& child : children)
    {
        child->CollectHierarchy(into);
    }
}

void SceneObject::RefreshHierarchy()
{
    // First settle every flag, so that a hook sees the whole hierarchy in
    // its new state; then call the hooks on a snapshot of the objects, since
    // hooks may add, move or deactivate objects. Each refresh re-reads the
    // current state, so nested changes made by hooks are never undone.
    RefreshSnapshot snapshot;
    std::vector<SceneObject*>& objects = snapshot.Objects();
    CollectHierarchy(objects);
    bool changed = false;
    for (SceneObject* object : objects)
    {
        const bool active = object->ComputeActiveInHierarchy();
        changed = changed || active != object->activeInHierarchy;
        object->activeInHierarchy = active;
    }
    if (changed)
    {
        // Activity alone: the components that come into or go out of effect
        // tell the Update walks themselves (RefreshComponent).
        engine->NoteHierarchyChange(*this, false);
    }
    for (SceneObject* object : objects)
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            object->RefreshComponent(*object->components[i]);
        }
        if (!object->activeInHierarchy)
        {
            for (std::size_t i = 0; i < object->components.size(); ++i)
            {
                object->components[i]->StopAllRoutines();
            }
        }
    }
}

void SceneObject::RefreshComponent(Component& component)
{
    if (component.destroyed)
    {
        return;
    }
    if (activeInHierarchy && !component.awakened)
    {
        component.awakened = true;
        component.Awake();
    }
    // Something on its way out is never enabled again, so a component that
    // destroys itself in Awake (a duplicate singleton) gets no OnEnable.
    const bool wanted = component.awakened && component.enabled && activeInHierarchy &&
                        !component.IsBeingDestroyed();
    if (wanted && !component.inEffect)
    {
        component.inEffect = true;
        // A started one joins the Update walks now; one not started yet
        // joins when it starts.
        if (component.started)
        {
            engine->NoteRunChange();
        }
        if (!component.started)
        {
            engine->QueueStart(component);
        }
        component.OnEnable();
    }
    else if (!wanted && component.inEffect)
    {
        // Left in the Update walks' lists, which skip what is not in effect.
        component.inEffect = false;
        component.OnDisable();
    }
}

void SceneObject::SetSceneRecursive(Scene& value)
{
    scene = &value;
    for (const auto& child : children)
    {
        child->SetSceneRecursive(value);
    }
}

void SceneObject::SetDoomedRecursive(bool parentDoomed)
{
    // Kept per object so that the frame's walks test it without climbing
    // the parent chain for every component.
    SetDoomed(destroyRequested || parentDoomed);
    for (const auto& child : children)
    {
        child->SetDoomedRecursive(doomed);
    }
}

void SceneObject::SetDoomed(bool value)
{
    if (doomed == value)
    {
        return;
    }
    doomed = value;
    for (const auto& component : components)
    {
        component->ownerDoomed = value;
        engine->NoteComponentChange(*component);
    }
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList()
{
    return parent != nullptr ? parent->children : scene->roots;
}

void Destroy(SceneObject& object)
{
    object.GetEngine().Destroy(object);
}

void Destroy(Component& component)
{
    component.GetObject().GetEngine().Destroy(component);
}

void DontDestroyOnLoad(SceneObject& object)
{
    object.GetEngine().Scenes().KeepAlive(object);
}

}  // namespace ks

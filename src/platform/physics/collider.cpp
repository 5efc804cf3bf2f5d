/*
 * Keeps a collider's registration with its engine's physics scene in step with the component's
 * life. The first enable registers it, later enables and disables only switch its presence in the
 * world, and destruction unregisters it. The setters pass changes on through ShapeChanged, which
 * does nothing while the collider is unregistered or inactive.
 */
#include "platform/physics/collider.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/physics_scene.h"

namespace ks
{

Collider::~Collider()
{
    // OnDestroy has normally taken it out already; a collider deleted without
    // one (never awakened, or its engine going) must not stay behind.
    if (scene != nullptr)
    {
        scene->World().Remove(id);
        std::erase(scene->colliders, this);
    }
}

void Collider::SetTrigger(bool value)
{
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetStatic(bool value)
{
    isStatic = value;
    ShapeChanged();
}

Aabb Collider::Bounds() const
{
    // Before the first enable there is no world entry to read, so the bounds come from the
    // transform as it stands now.
    if (scene == nullptr)
    {
        return BoundsOf(WorldShape());
    }
    const ColliderDesc* desc = scene->World().Find(id);
    return desc != nullptr ? BoundsOf(desc->shape) : BoundsOf(WorldShape());
}

void Collider::ShapeChanged()
{
    if (scene != nullptr && IsActiveAndEnabled())
    {
        scene->Sync(*this);
    }
}

void Collider::OnEnable()
{
    if (scene == nullptr)
    {
        PhysicsOf(GetObject().GetEngine()).Register(*this);
        return;
    }
    scene->SetInWorld(*this, true);
}

void Collider::OnDisable()
{
    if (scene != nullptr)
    {
        scene->SetInWorld(*this, false);
    }
}

void Collider::OnDestroy()
{
    if (scene != nullptr)
    {
        scene->Unregister(*this);
    }
}

void Describe(Fields<Collider>& f)
{
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("isStatic", &Collider::isStatic);
}

}  // namespace ks

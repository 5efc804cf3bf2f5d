/*
 * Turns each collider's local fields and its object's transform into a world shape, and registers
 * the three types as components. WorldShape computes from the current pose and fields on every
 * call and keeps no copy. Setters store the value first and then call ShapeChanged, so a shape
 * taken from there on has the new size or place.
 */
#include "platform/physics/shape_colliders.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

namespace ks
{

Pose PoseOf(const Transform& transform)
{
    // Filled by position, so the order has to match Pose: position, rotation, scale.
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

void BoxCollider::SetCentre(glm::vec3 value)
{
    centre = value;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 value)
{
    size = value;
    ShapeChanged();
}

Shape BoxCollider::WorldShape() const
{
    return MakeBox(PoseOf(GetTransform()), centre, size);
}

void SphereCollider::SetCentre(glm::vec3 value)
{
    centre = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value)
{
    radius = value;
    ShapeChanged();
}

Shape SphereCollider::WorldShape() const
{
    return MakeSphere(PoseOf(GetTransform()), centre, radius);
}

void CapsuleCollider::SetCentre(glm::vec3 value)
{
    centre = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value)
{
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value)
{
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis value)
{
    direction = value;
    ShapeChanged();
}

Shape CapsuleCollider::WorldShape() const
{
    return MakeCapsule(PoseOf(GetTransform()), centre, radius, height, direction);
}

// Binds the private members themselves, not the setters, so a value written through these fields
// makes no ShapeChanged call of its own.
void Describe(Fields<BoxCollider>& f)
{
    f.Inherit<Collider>();
    f.Field("center", &BoxCollider::centre);
    f.Field("size", &BoxCollider::size);
}

void Describe(Fields<SphereCollider>& f)
{
    f.Inherit<Collider>();
    f.Field("center", &SphereCollider::centre);
    f.Field("radius", &SphereCollider::radius, {.min = 0.0});
}

void Describe(Fields<CapsuleCollider>& f)
{
    f.Inherit<Collider>();
    f.Field("center", &CapsuleCollider::centre);
    f.Field("radius", &CapsuleCollider::radius, {.min = 0.0});
    f.Field("height", &CapsuleCollider::height, {.min = 0.0});
    f.Field("direction", &CapsuleCollider::direction);
}

// Nothing here refers to these objects by name: constructing them during static initialisation is
// what ties each type to its string name.
static const ComponentType<BoxCollider> BOX_COLLIDER_COMPONENT("BoxCollider");
static const ComponentType<SphereCollider> SPHERE_COLLIDER_COMPONENT("SphereCollider");
static const ComponentType<CapsuleCollider> CAPSULE_COLLIDER_COMPONENT("CapsuleCollider");

}  // namespace ks

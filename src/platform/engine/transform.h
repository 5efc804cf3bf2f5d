// Transform: the position, rotation and scale of a scene object, relative to
// its parent, and its place in the hierarchy. Every scene object owns exactly
// one; reach it with object.GetTransform() or component.GetTransform().
//
//     Transform& t = thief.GetTransform();
//     t.SetPosition({0, 0, 5});                 // world space
//     t.SetLocalEulerAngles({0, 90, 0});         // yaw 90: faces +X
//     t.Translate({0, 0, speed * dt});           // along its own forward
//     t.SetParent(&seat, true);                  // keep where it is in the world
//
// Coordinates are left-handed, Y up, +Z forward, +X right. World values are
// derived from the parent chain and cached; setting any local value marks the
// transform and its descendants stale, so reading world values is cheap when
// nothing moved.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/engine/lifetime.h"
#include "platform/math/rotation.h"

namespace ks
{

class SceneObject;

enum class Space
{
    Self,
    World,
};

class Transform : public Trackable
{
public:
    explicit Transform(SceneObject& object) : owner(&object) {}

    SceneObject& GetObject() const { return *owner; }

    // Relative to the parent (or the world, for a root).
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value);
    // Degrees, each read back in 0..360.
    glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The world scale, ignoring any shear a rotated parent's scale makes.
    glm::vec3 LossyScale() const;

    // The world axes of this transform.
    glm::vec3 Forward() const { return Rotation() * WORLD_FORWARD; }
    glm::vec3 Right() const { return Rotation() * WORLD_RIGHT; }
    glm::vec3 Up() const { return Rotation() * WORLD_UP; }
    // Turns the transform so that its forward points along direction.
    void SetForward(const glm::vec3& direction) { SetRotation(LookRotation(direction)); }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // Points take position, rotation and scale; directions only rotation;
    // vectors rotation and scale.
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;
    glm::vec3 TransformVector(const glm::vec3& localVector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& worldVector) const;

    // Moves by offset, given along the transform's own axes (Self) or the
    // world's. Scale does not stretch the offset.
    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    // Turns by angle degrees about axis, given in the transform's own axes
    // (Self) or the world's.
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns so that forward points at the target and up is as close to
    // worldUp as possible.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = WORLD_UP);
    void LookAt(const Transform& target, const glm::vec3& worldUp = WORLD_UP);

    // The hierarchy. The parent is null for a root of its scene.
    Transform* Parent() const;
    Transform& Root();
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    // The first direct child with this name, or null.
    Transform* FindChild(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    // Moves under parent (null: a root of this object's scene). With
    // worldPositionStays the world pose is kept and the local values change;
    // without it the local values are kept. Moving under oneself or one's
    // own descendant is refused with an error in the log.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // The position among the siblings (or the scene's roots).
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class SceneObject;

    void MarkStale();
    void Refresh() const;

    SceneObject* owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 localToWorld{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool stale = true;
};

}  // namespace ks

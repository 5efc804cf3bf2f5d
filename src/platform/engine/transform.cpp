/*
 * Keeps local position, rotation and scale as the stored truth and works out world values from
 * them on demand. World-space setters convert their value through the parent and end in a local
 * setter, which flags the subtree through MarkStale; world readers go through Refresh, which
 * brings the ancestors up to date first. Hierarchy edits work on the SceneObject lists that own
 * the children, so moving an object hands over its unique_ptr and tells the engine.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace ks
{

void Transform::SetLocalPosition(const glm::vec3& value)
{
    localPosition = value;
    MarkStale();
}

void Transform::SetLocalRotation(const glm::quat& value)
{
    // Refresh and the direction methods rely on a unit quaternion; normalizing here also stops
    // rounding error building up over repeated Rotate calls.
    localRotation = glm::normalize(value);
    MarkStale();
}

void Transform::SetLocalScale(const glm::vec3& value)
{
    localScale = value;
    MarkStale();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    localPosition = position;
    localRotation = glm::normalize(rotation);
    MarkStale();
}

glm::vec3 Transform::Position() const
{
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& value)
{
    const Transform* parentTransform = Parent();
    // The parent's inverse matrix undoes its whole chain: under a parent at x = 10 with scale 2,
    // world x = 14 is stored as local x = 2.
    SetLocalPosition(parentTransform != nullptr ? parentTransform->InverseTransformPoint(value)
                                                : value);
}

glm::quat Transform::Rotation() const
{
    Refresh();
    return worldRotation;
}

void Transform::SetRotation(const glm::quat& value)
{
    const Transform* parentTransform = Parent();
    // World rotation is parent * local, so local is inverse(parent) * world: under a parent yawed
    // 90 degrees, a wanted yaw of 120 is stored as 30.
    SetLocalRotation(parentTransform != nullptr
                         ? glm::inverse(parentTransform->Rotation()) * glm::normalize(value)
                         : value);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const
{
    const Transform* parentTransform = Parent();
    // Multiplies per axis up to the root on every call, with no cache: local (3, 1, 1) under (2,
    // 1, 1) gives (6, 1, 1).
    return parentTransform != nullptr ? parentTransform->LossyScale() * localScale : localScale;
}

// The reference is to the cache, which a later Refresh overwrites; copy the matrix to keep an old
// pose.
const glm::mat4& Transform::LocalToWorldMatrix() const
{
    Refresh();
    return localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const
{
    // Inverted anew on each call, so keep the result when converting many points. An inverse
    // exists only while no scale in the chain is zero.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const
{
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const
{
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(const glm::vec3& localVector) const
{
    // A w of 0 drops the translation column, whereas the 1 in TransformPoint keeps it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localVector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& worldVector) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldVector, 0.0f));
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo)
{
    // At a world yaw of 90, a Self offset of (0, 0, 2) becomes (2, 0, 0) in the world. Going
    // through SetPosition makes that the distance moved even under a scaled parent.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo)
{
    const float length = glm::length(axis);
    if (length == 0.0f)
    {
        return;
    }
    // angleAxis needs a unit axis, hence the division, and the early return for a zero axis that
    // has no direction.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), axis / length);
    if (relativeTo == Space::Self)
    {
        // Multiplying on the right turns about the object's own axes; multiplying on the left, as
        // below, turns about the world's.
        SetLocalRotation(localRotation * turn);
    }
    else
    {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo)
{
    const glm::quat turn = FromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
    {
        SetLocalRotation(localRotation * turn);
    }
    else
    {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp)
{
    const glm::vec3 direction = worldPoint - Position();
    // A target at this very position gives no direction to face, so the rotation is left alone.
    if (glm::length(direction) > 0.0f)
    {
        SetRotation(LookRotation(direction, worldUp));
    }
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp)
{
    LookAt(target.Position(), worldUp);
}

Transform* Transform::Parent() const
{
    return owner->parent != nullptr ? &owner->parent->transform : nullptr;
}

Transform& Transform::Root()
{
    SceneObject* object = owner;
    while (object->parent != nullptr)
    {
        object = object->parent;
    }
    return object->transform;
}

std::size_t Transform::ChildCount() const
{
    return owner->children.size();
}

Transform& Transform::GetChild(std::size_t index) const
{
    // at() checks the bounds, so an index past the last child throws.
    return owner->children.at(index)->transform;
}

Transform* Transform::FindChild(std::string_view name) const
{
    for (const auto& child : owner->children)
    {
        if (child->Name() == name)
        {
            return &child->transform;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // The walk starts at the owner itself, so a transform counts as its own child; SetParent
    // relies on this to refuse a move under itself.
    for (const SceneObject* object = owner; object != nullptr; object = object->parent)
    {
        if (object == ancestor.owner)
        {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    SceneObject* target = newParent != nullptr ? newParent->owner : nullptr;
    if (target == owner->parent)
    {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this))
    {
        Debug::LogError("Object \"" + owner->Name() + "\" cannot be moved under \"" +
                        target->Name() + "\", which is itself or one of its children");
        return;
    }
    // The world pose must be read before the parent changes, since afterwards it would be derived
    // from the new chain.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    auto& from = owner->SiblingList();
    auto at = std::find_if(from.begin(), from.end(),
                           [&](const auto& candidate) { return candidate.get() == owner; });
    // Takes ownership out of the old list before the erase, which would otherwise destroy the
    // object being moved.
    std::unique_ptr<SceneObject> moving = std::move(*at);
    from.erase(at);
    owner->parent = target;
    if (target != nullptr)
    {
        if (&target->GetScene() != &owner->GetScene())
        {
            owner->SetSceneRecursive(target->GetScene());
        }
        target->children.push_back(std::move(moving));
    }
    else
    {
        owner->scene->roots.push_back(std::move(moving));
    }
    // The whole subtree takes on the new parent's doomed state, or false when it becomes a root.
    owner->SetDoomedRecursive(target != nullptr && target->doomed);
    owner->engine->NoteHierarchyChange(*owner, true);
    // Needed even when the local values stay as they are, because the cached world values came
    // from the old parent.
    MarkStale();
    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent != nullptr ? newParent->LossyScale() : glm::vec3(1);
        // A zero parent scale is replaced by 1 to avoid dividing by zero. Otherwise a world scale
        // of 2 under a parent scale of 4 gives a local 0.5.
        const glm::vec3 safe = glm::vec3(parentScale.x != 0.0f ? parentScale.x : 1.0f,
                                         parentScale.y != 0.0f ? parentScale.y : 1.0f,
                                         parentScale.z != 0.0f ? parentScale.z : 1.0f);
        SetLocalScale(worldScale / safe);
    }
    owner->RefreshHierarchy();
}

std::size_t Transform::GetSiblingIndex() const
{
    const auto& siblings = owner->SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == owner)
        {
            return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index)
{
    auto& siblings = owner->SiblingList();
    const std::size_t from = GetSiblingIndex();
    // An index past the end means last place. The list holds at least the owner, so size() - 1
    // cannot wrap.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from != to)
    {
        owner->engine->NoteHierarchyChange(*owner, true);
    }
    if (from < to)
    {
        // Shifts the siblings between down by one and keeps their order: in A B C D, moving 0 to 2
        // gives B C A D.
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    else if (to < from)
    {
        // The mirror case: in A B C D, moving 3 to 1 gives A D B C.
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(owner->SiblingList().size() - 1);
}

void Transform::MarkStale()
{
    // A stale transform's descendants are stale already: Refresh cleans the
    // parent chain before a child, never a child alone.
    if (stale)
    {
        return;
    }
    // Set before visiting the children, and cleared only by Refresh, so repeated setter calls
    // between reads stop at the check above.
    stale = true;
    for (const auto& child : owner->children)
    {
        child->transform.MarkStale();
    }
}

void Transform::Refresh() const
{
    if (!stale)
    {
        return;
    }
    // Scale applies first, then rotation, then translation: with position x = 1 and scale 2, local
    // x = 1 lands at 3.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    const Transform* parentTransform = Parent();
    if (parentTransform != nullptr)
    {
        localToWorld = parentTransform->LocalToWorldMatrix() * local;
        // Combined from quaternions instead of being extracted from the matrix, whose axes may
        // carry scale and shear.
        worldRotation = glm::normalize(parentTransform->Rotation() * localRotation);
    }
    else
    {
        localToWorld = local;
        worldRotation = localRotation;
    }
    stale = false;
}

}  // namespace ks

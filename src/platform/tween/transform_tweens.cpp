/*
 * Builds tweens from three parts: a getter and setter pair over one property, a driver that owns
 * the pair, and the current engine's tween manager, which runs the driver. The transform factories
 * pick the pair for the space they work in, move it into a driver and pass that to Make, which
 * binds the tween to the transform's object. The value factories at the end skip this and hand the
 * caller's own accessors and target straight to the manager.
 */
#include "platform/tween/transform_tweens.h"

#include <memory>
#include <utility>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/math/rotation.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/jump_driver.h"
#include "platform/tween/value_driver.h"

namespace ks
{
namespace
{

// Getters and setters hold the transform weakly: even a write that slipped
// past the liveness test could not reach a deleted transform. Both are held
// in place (a handle and the accessor), so starting a tween allocates no
// closure.
template <class T>
struct Accessors
{
    // Yields a value-initialised T once the transform is gone.
    Getter<T> get;
    // Does nothing once the transform is gone.
    Setter<T> set;
};

// T can't be deduced from the arguments, so callers name it; Read and Write are copied into the
// closures and must therefore own whatever they capture.
template <class T, class Read, class Write>
Accessors<T> Access(Transform& transform, Read read, Write write)
{
    // Each closure captures its own copy of this reference, so the getter and the setter can be
    // moved into a driver independently.
    Ref<Transform> ref(transform);
    return {[ref, read]() -> T { return ref ? read(*ref) : T{}; },
            [ref, write](const T& value)
            {
                // Looked up again on every write, since the transform may be destroyed between two
                // frames of the same tween.
                if (Transform* t = ref.Get())
                {
                    write(*t, value);
                }
            }};
}

auto WorldPosition(Transform& t)
{
    return Access<glm::vec3>(
        t, [](Transform& x) { return x.Position(); },
        [](Transform& x, const glm::vec3& v) { x.SetPosition(v); });
}

auto LocalPosition(Transform& t)
{
    return Access<glm::vec3>(
        t, [](Transform& x) { return x.LocalPosition(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); });
}

auto WorldRotation(Transform& t)
{
    return Access<glm::quat>(
        t, [](Transform& x) { return x.Rotation(); },
        [](Transform& x, const glm::quat& q) { x.SetRotation(q); });
}

auto LocalRotation(Transform& t)
{
    return Access<glm::quat>(
        t, [](Transform& x) { return x.LocalRotation(); },
        [](Transform& x, const glm::quat& q) { x.SetLocalRotation(q); });
}

// The one place where transform tweens get their target. A factory that went round it would make a
// tween that outlives the object and that KillTweensOf can't find.
Tween Make(Transform& transform, std::unique_ptr<TweenDriver> driver, float duration)
{
    return Tweens().Create(std::move(driver), duration, TargetOf(transform.GetObject()));
}

}  // namespace

Tween MoveTo(Transform& transform, const glm::vec3& end, float duration)
{
    auto [get, set] = WorldPosition(transform);
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(std::move(get), std::move(set), end), duration);
}

Tween MoveLocalTo(Transform& transform, const glm::vec3& end, float duration)
{
    auto [get, set] = LocalPosition(transform);
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(std::move(get), std::move(set), end), duration);
}

Tween MoveLocalAxisTo(Transform& transform, Axis axis, float end, float duration)
{
    // Axis counts X, Y, Z from 0, which matches the subscripts of a glm vector, so Axis::Z reads
    // and writes component 2. Reordering the enumerators would move the wrong axis.
    const auto i = static_cast<glm::length_t>(axis);
    auto [get, set] = Access<float>(
        transform, [i](Transform& x) { return x.LocalPosition()[i]; },
        [i](Transform& x, const float& v)
        {
            // The whole position is read afresh on each write and only one component replaced.
            // Keeping a copy from the start of the tween would undo what others write to the other
            // two axes.
            glm::vec3 p = x.LocalPosition();
            p[i] = v;
            x.SetLocalPosition(p);
        });
    return Make(transform, std::make_unique<ValueDriver<float>>(std::move(get), std::move(set), end), duration);
}

Tween RotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration)
{
    auto [get, set] = WorldRotation(transform);
    // The end becomes a quaternion here, so whole turns are lost: 360 degrees about Y is the same
    // end as 0. Use RotateBy to spin.
    return Make(transform, std::make_unique<RotateToDriver>(std::move(get), std::move(set), FromEuler(eulerDegrees)),
                duration);
}

Tween RotateBy(Transform& transform, const glm::vec3& eulerDegrees, float duration,
               RotateSpace space)
{
    auto [get, set] = WorldRotation(transform);
    // The angles go in unconverted, because a quaternion can't hold more than a full turn. World
    // rotation is read and written for both spaces; the space only decides on which side the
    // driver multiplies its step.
    return Make(transform, std::make_unique<RotateByDriver>(std::move(get), std::move(set), eulerDegrees, space),
                duration);
}

Tween ScaleTo(Transform& transform, float uniform, float duration)
{
    return ScaleTo(transform, glm::vec3(uniform), duration);
}

Tween ScaleTo(Transform& transform, const glm::vec3& end, float duration)
{
    auto [get, set] = Access<glm::vec3>(
        transform, [](Transform& x) { return x.LocalScale(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); });
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(std::move(get), std::move(set), end), duration);
}

Tween JumpTo(Transform& transform, const glm::vec3& end, float height, int jumps, float duration)
{
    auto [get, set] = WorldPosition(transform);
    return Make(transform, std::make_unique<JumpDriver>(std::move(get), std::move(set), end, height, jumps), duration);
}

Tween FollowPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                 const PathOptions& options, PathSpace space)
{
    const bool local = space == PathSpace::Local;
    auto [get, set] = local ? LocalPosition(transform) : WorldPosition(transform);
    // Stays empty without a look-ahead, so the path then leaves the rotation alone.
    Setter<glm::quat> orient;
    if (options.lookAhead > 0.0f)
    {
        // Only the setter is taken from the pair. Its space follows that of the points, so that
        // position and facing are written in the same frame of reference.
        orient = std::move((local ? LocalRotation(transform) : WorldRotation(transform)).set);
    }
    return Make(transform,
                std::make_unique<PathDriver>(std::move(get), std::move(set), std::move(points),
                                             options, std::move(orient)),
                duration);
}

Tween FloatTo(Getter<float> get, Setter<float> set, float end, float duration,
              TweenTarget target)
{
    // No transform is involved, so nothing here guards what the accessors capture; the caller's
    // target is what ties the tween to their lifetime.
    return Tweens().To<float>(std::move(get), std::move(set), end, duration, std::move(target));
}

Tween ColorTo(Getter<Color> get, Setter<Color> set, const Color& end, float duration,
              TweenTarget target)
{
    return Tweens().To<Color>(std::move(get), std::move(set), end, duration, std::move(target));
}

}  // namespace ks

#include "platform/tween/transform_tweens.h"

#include <memory>
#include <type_traits>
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
// past the liveness test could not reach a deleted transform.
template <class T, class Read, class Write>
std::pair<std::function<T()>, std::function<void(const T&)>> Access(Transform& transform, Read read,
                                                                    Write write)
{
    Ref<Transform> ref(transform);
    if constexpr (std::is_empty_v<Read> && std::is_default_constructible_v<Read> &&
                  std::is_empty_v<Write> && std::is_default_constructible_v<Write>)
    {
        // Stateless accessors are made where they are called, so the
        // functions hold the 16-byte handle alone, which a std::function
        // keeps in place: starting such a tween allocates no closure.
        return {[ref]() -> T { return ref ? Read{}(*ref) : T{}; },
                [ref](const T& value)
                {
                    if (Transform* t = ref.Get())
                    {
                        Write{}(*t, value);
                    }
                }};
    }
    else
    {
        return {[ref, read]() -> T { return ref ? read(*ref) : T{}; },
                [ref, write](const T& value)
                {
                    if (Transform* t = ref.Get())
                    {
                        write(*t, value);
                    }
                }};
    }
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

Tween Make(Transform& transform, std::unique_ptr<TweenDriver> driver, float duration)
{
    return Tweens().Create(std::move(driver), duration, TargetOf(transform.GetObject()));
}

}  // namespace

Tween MoveTo(Transform& transform, const glm::vec3& end, float duration)
{
    auto [get, set] = WorldPosition(transform);
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(get, set, end), duration);
}

Tween MoveLocalTo(Transform& transform, const glm::vec3& end, float duration)
{
    auto [get, set] = LocalPosition(transform);
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(get, set, end), duration);
}

Tween MoveLocalAxisTo(Transform& transform, Axis axis, float end, float duration)
{
    const auto i = static_cast<glm::length_t>(axis);
    auto [get, set] = Access<float>(
        transform, [i](Transform& x) { return x.LocalPosition()[i]; },
        [i](Transform& x, const float& v)
        {
            glm::vec3 p = x.LocalPosition();
            p[i] = v;
            x.SetLocalPosition(p);
        });
    return Make(transform, std::make_unique<ValueDriver<float>>(get, set, end), duration);
}

Tween RotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration)
{
    auto [get, set] = WorldRotation(transform);
    return Make(transform, std::make_unique<RotateToDriver>(get, set, FromEuler(eulerDegrees)),
                duration);
}

Tween RotateBy(Transform& transform, const glm::vec3& eulerDegrees, float duration,
               RotateSpace space)
{
    auto [get, set] = WorldRotation(transform);
    return Make(transform, std::make_unique<RotateByDriver>(get, set, eulerDegrees, space),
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
    return Make(transform, std::make_unique<ValueDriver<glm::vec3>>(get, set, end), duration);
}

Tween JumpTo(Transform& transform, const glm::vec3& end, float height, int jumps, float duration)
{
    auto [get, set] = WorldPosition(transform);
    return Make(transform, std::make_unique<JumpDriver>(get, set, end, height, jumps), duration);
}

Tween FollowPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                 const PathOptions& options, PathSpace space)
{
    const bool local = space == PathSpace::Local;
    auto [get, set] = local ? LocalPosition(transform) : WorldPosition(transform);
    std::function<void(const glm::quat&)> orient;
    if (options.lookAhead > 0.0f)
    {
        orient = (local ? LocalRotation(transform) : WorldRotation(transform)).second;
    }
    return Make(
        transform,
        std::make_unique<PathDriver>(get, set, std::move(points), options, std::move(orient)),
        duration);
}

Tween FloatTo(std::function<float()> get, std::function<void(const float&)> set, float end,
              float duration, TweenTarget target)
{
    return Tweens().To<float>(std::move(get), std::move(set), end, duration, std::move(target));
}

Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
              float duration, TweenTarget target)
{
    return Tweens().To<Color>(std::move(get), std::move(set), end, duration, std::move(target));
}

}  // namespace ks

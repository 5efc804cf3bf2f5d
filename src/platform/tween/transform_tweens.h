// Tweens of transforms and of values, made on the current engine's tween
// manager (engine_tweens.h). Transform tweens are bound to the transform's
// object: destroying it kills them without another write, and
// Tweens().KillTweensOf(&object) / RestartTweensOf(&object) reach them.
//
//     ks::MoveTo(bicycle, target, 0.3f).SetDelay(0.4f);
//     ks::MoveLocalAxisTo(rotator, ks::Axis::Z, top, 0.5f).SetLoops(-1, ks::LoopType::Yoyo);
//     ks::RotateBy(bicycle, {0, 360, 0}, 0.6f);
//     ks::JumpTo(bicycle, landing, 2.0f, 1, 0.8f);
//     ks::FollowPath(runner, points, 10.0f).SetSpeedBased().SetEase(ks::Ease::Linear);
//     ks::FloatTo([&] { return speed; }, [&](const float& v) { speed = v; }, 12.0f, 1.5f,
//                 ks::TargetOf(*this));
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/color.h"
#include "platform/tween/path_driver.h"
#include "platform/tween/rotation_driver.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace ks
{

class Transform;

enum class Axis
{
    X,
    Y,
    Z,
};

enum class PathSpace
{
    World,  // the points are world positions
    Local,  // the points are local positions, in the parent's space
};

// Positions.
Tween MoveTo(Transform& transform, const glm::vec3& end, float duration);
Tween MoveLocalTo(Transform& transform, const glm::vec3& end, float duration);
// One axis of the local position; the other two stay free for others.
Tween MoveLocalAxisTo(Transform& transform, Axis axis, float end, float duration);

// Rotations: to world Euler angles the shortest way, or by Euler angles that
// may exceed 360 degrees and sum with other rotate-bys (rotation_driver.h).
Tween RotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween RotateBy(Transform& transform, const glm::vec3& eulerDegrees, float duration,
               RotateSpace space = RotateSpace::World);

// The local scale.
Tween ScaleTo(Transform& transform, float uniform, float duration);
Tween ScaleTo(Transform& transform, const glm::vec3& end, float duration);

// From the world position to `end` in `jumps` arcs of `height` (jump_driver.h).
Tween JumpTo(Transform& transform, const glm::vec3& end, float height, int jumps, float duration);

// Through the points (path_driver.h for the waypoint numbering). With a
// look-ahead the transform's rotation (world or local, as the space) turns
// along the path too.
Tween FollowPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                 const PathOptions& options = {}, PathSpace space = PathSpace::World);

// Values through a getter and a setter, bound to `target` when given.
Tween FloatTo(Getter<float> get, Setter<float> set, float end, float duration,
              TweenTarget target = {});
Tween ColorTo(Getter<Color> get, Setter<Color> set, const Color& end, float duration,
              TweenTarget target = {});

}  // namespace ks

// Rotation tweens over a quaternion reached through a getter and a setter.
//
// RotateToDriver turns to an end rotation the shortest way (spherical
// interpolation between the start read when the delay ends and the end).
//
// RotateByDriver adds a rotation, given as Euler angles in degrees (applied Z,
// then X, then Y, as everywhere), that may exceed 360 degrees. It writes only what
// it adds since its last write, on top of whatever the rotation is then, so
// several rotate-bys on one transform sum, and they add to what other
// rotation tweens write.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/tween_driver.h"

namespace ks
{

enum class RotateSpace
{
    World,  // about the world's axes
    Local,  // about the target's own axes
};

class RotateToDriver final : public TweenDriver
{
public:
    RotateToDriver(Getter<glm::quat> getter, Setter<glm::quat> setter,
                   const glm::quat& to);

    void Begin() override;
    float Length() const override;  // degrees
    void Apply(float eased, float linear) override;

private:
    Getter<glm::quat> get;
    Setter<glm::quat> set;
    glm::quat start;
    glm::quat end;
};

class RotateByDriver final : public TweenDriver
{
public:
    RotateByDriver(Getter<glm::quat> getter, Setter<glm::quat> setter,
                   const glm::vec3& eulerDegrees, RotateSpace about);

    void Begin() override {}
    float Length() const override;  // degrees
    void Apply(float eased, float linear) override;

private:
    Getter<glm::quat> get;
    Setter<glm::quat> set;
    glm::vec3 euler;
    RotateSpace space;
    float applied = 0.0f;  // the eased progress written so far
};

}  // namespace ks

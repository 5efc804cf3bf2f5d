// JumpDriver: a position that hops from where it is to an end point in a
// number of jumps, each an arc of the given height above the straight line
// between the two.
//
// The way along the line follows the tween's ease (out-quad by default); the
// arcs run on linear time, each jump a parabola over an equal share of the
// duration, so the apex of every jump comes at the middle of its share.
#pragma once

#include <glm/vec3.hpp>

#include "platform/tween/tween_driver.h"

namespace ks
{

class JumpDriver final : public TweenDriver
{
public:
    JumpDriver(Getter<glm::vec3> getter, Setter<glm::vec3> setter,
               const glm::vec3& to, float arcHeight, int jumpCount);

    void Begin() override { start = get(); }
    float Length() const override;
    void Apply(float eased, float linear) override;

private:
    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    glm::vec3 start;
    glm::vec3 end;
    float height;
    int jumps;
};

}  // namespace ks

// Billboards: particles are drawn as square quads that always face the
// camera. BillboardMatrix turns a quad of one unit across in the XY plane
// (facing -Z, as the renderer's unit quad does) so that it faces a camera of
// the given rotation, sized and centred on a particle.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace ks
{

glm::mat4 BillboardMatrix(const glm::vec3& centre, float size, const glm::quat& cameraRotation);

}  // namespace ks

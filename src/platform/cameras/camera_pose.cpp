#include "platform/cameras/camera_pose.h"

#include <algorithm>
#include <glm/common.hpp>

namespace ks
{

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight)
{
    const float w = std::clamp(weight, 0.0f, 1.0f);
    // The ends are returned as they are, so a finished blend leaves the
    // camera exactly on its target rather than a rounding error away.
    if (w <= 0.0f)
    {
        return from;
    }
    if (w >= 1.0f)
    {
        return to;
    }
    CameraPose blended;
    blended.position = glm::mix(from.position, to.position, w);
    blended.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
    blended.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, w);
    return blended;
}

}  // namespace ks

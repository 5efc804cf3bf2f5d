// CameraPose: where a camera is, where it looks and how wide it sees. Virtual
// cameras compute one each frame; the camera brain blends two of them while
// the live camera changes and hands the result to the main camera.
//
//     ks::CameraPose halfway = ks::BlendPoses(from, to, 0.5f);
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ks
{

inline constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;

struct CameraPose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Vertical, in degrees.
    float fieldOfView = DEFAULT_FIELD_OF_VIEW;
};

// Position and field of view are interpolated linearly, rotation along the
// shorter arc; weight 0 gives from, 1 gives to, and values outside are clamped.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight);

}  // namespace ks

// Framing a group of targets: the weighted centre of the members and the
// distance at which a camera sees all of them. A camera target group feeds
// its members' world positions here every frame; a virtual camera that
// frames the group looks at the centre from that distance.
//
//     std::vector<ks::GroupMember> members{{.position = thief, .weight = 0.7f},
//                                          {.position = cop, .weight = 0.3f}};
//     ks::GroupBounds bounds = ks::MeasureGroup(members);
//     float distance = ks::FramingDistance(bounds.radius, 60.0f, 9.0f / 16.0f);
#pragma once

#include <glm/vec3.hpp>
#include <span>

namespace ks
{

struct GroupMember
{
    glm::vec3 position{0.0f};
    // Pull on the centre; 0 (or less) leaves a member out of the group.
    float weight = 1.0f;
    // How much room the member needs around its position.
    float radius = 0.0f;
};

struct GroupBounds
{
    // False when no member has a positive weight: there is nothing to frame.
    bool valid = false;
    // The members' positions averaged by weight.
    glm::vec3 centre{0.0f};
    // The smallest sphere about the centre holding every weighted member's
    // own sphere.
    float radius = 0.0f;
};

GroupBounds MeasureGroup(std::span<const GroupMember> members);

// How far from a sphere's centre a camera with this vertical field of view
// (degrees) and aspect (width / height) stands so that the sphere just fits
// the narrower of its two view angles. A radius of 0 gives 0.
float FramingDistance(float radius, float verticalFieldOfView, float aspect);

}  // namespace ks

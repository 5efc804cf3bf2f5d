// CharacterController: an upright capsule collider that moves its object by
// a displacement, stopping at every enabled solid collider but its own and
// sliding along what it touches.
//
//     auto& body = thief.AddComponent<ks::CharacterController>();
//     body.SetCentre({0, 0.9f, 0});
//     body.SetHeight(1.8f);
//     body.Move(thief.GetTransform().Forward() * speed * ks::Time::DeltaTime());
//     if (body.IsGrounded()) { ... }
//
// The capsule stands along world y whatever the object's rotation; its
// centre is offset in the object's frame. A move advances in steps of at most
// half the radius, so it never passes through a box or any other shape for a
// displacement up to 32 radii in one call (far beyond a frame's walk), and it
// keeps the part of a move that runs along a wall, so it never sticks on an
// edge or a seam it slides along. Triggers it passes through see it as any
// moving collider, in the next collision step.
//
// Scene fields: "isTrigger", "isStatic" (both best left off), "center",
// "radius", "height".
#pragma once

#include "platform/physics/collider.h"

namespace ks
{

class CharacterController : public Collider
{
public:
    // Moves the object (in world space) and returns which sides touched
    // something (CollisionFlags bits). A move that is not finite does
    // nothing; an inactive or disabled controller moves without collision.
    std::uint8_t Move(glm::vec3 displacement);
    // The last Move touched something below.
    bool IsGrounded() const { return (lastFlags & COLLIDED_BELOW) != 0; }
    std::uint8_t LastFlags() const { return lastFlags; }

    glm::vec3 Centre() const { return centre; }
    void SetCentre(glm::vec3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);

    Shape WorldShape() const override;

private:
    friend void Describe(Fields<CharacterController>& f);

    glm::vec3 centre{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    std::uint8_t lastFlags = COLLIDED_NONE;
};

void Describe(Fields<CharacterController>& f);

}  // namespace ks

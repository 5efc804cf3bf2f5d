// The three shape colliders: a box, a sphere and a capsule, each sized in its
// object's own frame and carried by its transform (see collider.h).
//
//     auto& wall = house.AddComponent<ks::BoxCollider>();
//     wall.SetCentre({0, 2, 0});
//     wall.SetSize({8, 4, 0.3f});
//     auto& body = cop.AddComponent<ks::CapsuleCollider>();
//     body.SetHeight(1.8f);        // end caps included; along the object's y
//
// Scene fields: every collider has "isTrigger" and "isStatic"; a box
// "center" and "size", a sphere "center" and "radius", a capsule "center",
// "radius", "height" and "direction" ("X", "Y" or "Z").
#pragma once

#include <array>

#include "platform/physics/collider.h"

namespace ks
{

class BoxCollider : public Collider
{
public:
    glm::vec3 Centre() const { return centre; }
    void SetCentre(glm::vec3 value);
    glm::vec3 Size() const { return size; }
    void SetSize(glm::vec3 value);

    Shape WorldShape() const override;

private:
    friend void Describe(Fields<BoxCollider>& f);

    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
};

class SphereCollider : public Collider
{
public:
    glm::vec3 Centre() const { return centre; }
    void SetCentre(glm::vec3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);

    Shape WorldShape() const override;

private:
    friend void Describe(Fields<SphereCollider>& f);

    glm::vec3 centre{0.0f};
    float radius = 0.5f;
};

class CapsuleCollider : public Collider
{
public:
    glm::vec3 Centre() const { return centre; }
    void SetCentre(glm::vec3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    CapsuleAxis Direction() const { return direction; }
    void SetDirection(CapsuleAxis value);

    Shape WorldShape() const override;

private:
    friend void Describe(Fields<CapsuleCollider>& f);

    glm::vec3 centre{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis direction = CapsuleAxis::Y;
};

void Describe(Fields<BoxCollider>& f);
void Describe(Fields<SphereCollider>& f);
void Describe(Fields<CapsuleCollider>& f);

constexpr auto EnumNames(CapsuleAxis)
{
    return std::array{EnumName<CapsuleAxis>{"X", CapsuleAxis::X},
                      EnumName<CapsuleAxis>{"Y", CapsuleAxis::Y},
                      EnumName<CapsuleAxis>{"Z", CapsuleAxis::Z}};
}

// The object's world pose as the colliders read it.
Pose PoseOf(const Transform& transform);

}  // namespace ks

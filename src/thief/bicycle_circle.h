// BicycleCircle: the circle on the ground that marks a stealable bicycle.
// Its rotator spins about its own local z and bobs up and down along it until
// the bicycle is stolen; then the whole circle shrinks away for good.
//
//     circle.StartRotating(90.0f);   // also done before the first frame
//     circle.Hide(false);            // shrinks to nothing over 0.4 s
//     circle.Hide(true);             // gone in this frame
//
// Hiding stops the spin but leaves the bob running on the (now invisible)
// rotator; StopRotating settles the rotator back to its rest height.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace Thief
{

class BicycleCircle : public ks::Component
{
public:
    static constexpr float HIDE_SECONDS = 0.4f;

    // Spin at speed degrees per second and start the endless bob.
    void StartRotating(float speed);
    // No spin; the bob ends and the rotator goes back to its rest height.
    void StopRotating();
    // No spin; the circle's own scale goes to zero, at once or over 0.4 s.
    void Hide(bool immediately);

    // Scene-set: the spin started before the first frame (degrees per
    // second), the bob's height along the rotator's local z, the seconds of
    // one leg of the bob, and the part that spins and bobs.
    float _rotationSpeed = 0.0f;
    float moveDistance = 0.0f;
    float time = 1.0f;
    ks::Ref<ks::Transform> rotator;

protected:
    void Start() override;
    void Update() override;

private:
    float rotatingSpeed = 0.0f;
    ks::Tween bounceTween;
    // The rotator's local position before any bob, kept from the first start.
    std::optional<glm::vec3> defaultLocalPos;
};

void Describe(ks::Fields<BicycleCircle>& f);

}  // namespace Thief

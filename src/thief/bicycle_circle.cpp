/*
 * Spins and bobs a circle's rotator and shrinks the circle on request. Update applies the spin
 * each frame from rotatingSpeed, where zero means none, while the bob is an endless tween held in
 * bounceTween. Hide zeroes only the speed; StopRotating ends both.
 */
#include "thief/bicycle_circle.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/tween/transform_tweens.h"

namespace Thief
{

void BicycleCircle::Start()
{
    StartRotating(_rotationSpeed);
}

void BicycleCircle::StartRotating(float speed)
{
    rotatingSpeed = speed;
    if (!rotator)
    {
        return;
    }
    // Captured once, so that a restart in mid-bob still aims at the same height: rest 0.5 with
    // moveDistance 0.2 gives 0.7 each time instead of climbing.
    if (!defaultLocalPos)
    {
        defaultLocalPos = rotator->LocalPosition();
    }
    // A second start must not leave the first bob fighting the new one.
    bounceTween.Kill();
    bounceTween =
        ks::MoveLocalAxisTo(*rotator, ks::Axis::Z, defaultLocalPos->z + moveDistance, time)
            .SetLoops(-1, ks::LoopType::Yoyo);
}

void BicycleCircle::StopRotating()
{
    rotatingSpeed = 0.0f;
    bounceTween.Kill();
    // Without an earlier start there is no stored rest height, and nothing to settle.
    if (rotator && defaultLocalPos)
    {
        ks::MoveLocalAxisTo(*rotator, ks::Axis::Z, defaultLocalPos->z, time * 0.5f);
    }
}

void BicycleCircle::Hide(bool immediately)
{
    rotatingSpeed = 0.0f;
    if (immediately)
    {
        GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    else
    {
        ks::ScaleTo(GetTransform(), 0.0f, HIDE_SECONDS);
    }
}

void BicycleCircle::Update()
{
    if (rotatingSpeed != 0.0f && rotator)
    {
        // Scaling by the frame time keeps the pace independent of frame rate: 90 degrees per
        // second over 0.02 s turns 1.8 degrees.
        rotator->Rotate(glm::vec3(0.0f, 0.0f, 1.0f), rotatingSpeed * ks::Time::DeltaTime());
    }
}

void Describe(ks::Fields<BicycleCircle>& f)
{
    f.Field("_rotationSpeed", &BicycleCircle::_rotationSpeed);
    f.Field("moveDistance", &BicycleCircle::moveDistance);
    f.Field("time", &BicycleCircle::time, {.min = 0.0});
    f.Field("rotator", &BicycleCircle::rotator);
    f.Operation("StartRotating", &BicycleCircle::StartRotating);
    f.Operation("StopRotating", &BicycleCircle::StopRotating);
    f.Operation("Hide", &BicycleCircle::Hide);
}

namespace
{
const ks::ComponentType<BicycleCircle> BICYCLE_CIRCLE_COMPONENT("BicycleCircle");
}

}  // namespace Thief

// EndGameCar: the getaway car at the end of the track. It stands still until
// the ride starts it as the bicycle approaches; the getaway ending then puts
// the bicycle on StartAnimationPosition, plays the car's pick-up clip and
// sends it off at speed.
//
//     car.StartMoving(GameSettings::Instance().MoveInCarSettings.CarMovingSpeed);
//     ...
//     car.StartMoving(EndGameCar::DRIVE_OFF_SPEED);   // replaces the first drive
//
// Driving moves the car along its own forward axis by speed * dt every frame,
// the first step at once inside StartMoving, until StartMoving replaces the
// drive or the car goes.
#pragma once

#include "platform/animation/clip_player.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace Runner
{

class EndGameCar : public ks::Component
{
public:
    // World units per second of the drive off after the pick-up.
    static constexpr float DRIVE_OFF_SPEED = 30.0f;

    // Stops the current drive, if any, and drives on at speed.
    void StartMoving(float speed);

    // Scene-set: plays the pick-up clip (its default clip).
    ks::Ref<ks::ClipPlayer> AnimationPlayer;
    // Scene-set: the point on the car where the bicycle is put for the clip.
    ks::Ref<ks::Transform> StartAnimationPosition;

private:
    ks::Routine Drive(float speed);

    ks::RoutineHandle movingRoutine;
};

void Describe(ks::Fields<EndGameCar>& f);

}  // namespace Runner

/*
 * Drives the car from a single coroutine that takes one step per frame and carries the engine
 * sound along. The one stored handle lets a new StartMoving call replace the running drive.
 */
#include "runner/end_game_car.h"

#include "game/game_sounds.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"

namespace Runner
{

void EndGameCar::StartMoving(float speed)
{
    // Two live drives would each add their own step: speeds of 10 and 30 would move the car at 40.
    if (movingRoutine)
    {
        StopRoutine(movingRoutine);
    }
    movingRoutine = StartRoutine(Drive(speed));
}

ks::Routine EndGameCar::Drive(float speed)
{
    // The engine runs from the truck for as long as it drives.
    HeldVoice engine(PlayGameSound(&GameSounds::TruckEngine, {.position = GetTransform().Position()}));
    while (true)
    {
        ks::Transform& car = GetTransform();
        car.SetPosition(car.Position() + car.Forward() * speed * ks::Time::DeltaTime());
        engine->SetPosition(car.Position());
        co_await ks::NextFrame();
    }
}

void Describe(ks::Fields<EndGameCar>& f)
{
    f.Field("AnimationPlayer", &EndGameCar::AnimationPlayer);
    f.Field("StartAnimationPosition", &EndGameCar::StartAnimationPosition);
}

namespace
{
const ks::ComponentType<EndGameCar> END_GAME_CAR_COMPONENT("EndGameCar");
}

}  // namespace Runner

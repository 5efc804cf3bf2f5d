/*
 * Runs the getaway as one coroutine. OnEntered gathers the entry data, the car and the bicycle,
 * and any failed check returns before Getaway starts, so Completed is then not called. Getaway
 * waits twice, for the ride up and for the clip, and tests its references again after each wait
 * because scene objects can go in the meantime.
 */
#include "runner/move_in_car.h"

#include <glm/geometric.hpp>

#include "game/game_settings.h"
#include "game/stage_finder.h"
#include "game/thief_stage.h"
#include "platform/async/waits.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "runner/end_game_car.h"
#include "runner/runner_root.h"
#include "platform/engine/shown_place.h"

namespace Runner
{

void MoveInCar::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (enter == nullptr)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) + ": entered without its entry data");
        return;
    }
    EndGameCar* car = ks::FindFirstOfType<EndGameCar>();
    if (car == nullptr || !car->StartAnimationPosition || !car->AnimationPlayer)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) +
                            ": the loaded scenes have no EndGameCar with an AnimationPlayer and "
                            "a StartAnimationPosition");
        return;
    }
    Thief::Bicycle* bicycle = RunnerRoot::Instance().Bicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError(ks::ShownPlace(*this) + ": the runner stage has no bicycle");
        return;
    }
    // Completed is copied into the coroutine's own parameter, so the sequence does not need the
    // entry data to outlive this call.
    Getaway(&bicycle->GetTransform(), car, enter->Completed).Forget();
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> MoveInCar::OnExited()
{
    return nullptr;
}

float MoveInCar::MeetTime(float distance, float rideSpeed, float carSpeed)
{
    // Written as a negation so that NaN is caught along with zero and negative speeds.
    if (!(rideSpeed > 0.0f))
    {
        return 0.0f;
    }
    const float travel = distance / rideSpeed;
    // With distance 20, rideSpeed 10 and carSpeed 5, travel is 2 and the result 2 + 2 * 5 / 10 = 3
    // seconds.
    return travel + travel * carSpeed / rideSpeed;
}

ks::Task<> MoveInCar::Getaway(ks::Ref<ks::Transform> bicycle, ks::Ref<EndGameCar> car,
                              std::function<void()> completed)
{
    const ks::CancellationToken destroyToken = GetDestroyCancellationToken();
    ks::Transform& pickUp = *car->StartAnimationPosition;
    bicycle->LookAt(pickUp.Position(), ks::WORLD_UP);

    const float rideSpeed = GameSettings::Instance().RunnerSettings.MoveSpeed;
    const float carSpeed = GameSettings::Instance().MoveInCarSettings.CarMovingSpeed;
    const float distance = glm::distance(pickUp.Position(), bicycle->Position());
    const float duration = MeetTime(distance, rideSpeed, carSpeed);
    // Holds only if the car is already driving along world forward at carSpeed. In 3 seconds at 5
    // the aim lies 15 units beyond the present pick-up point.
    const glm::vec3 target = pickUp.Position() + ks::WORLD_FORWARD * duration * carSpeed;
    co_await ks::MoveTo(*bicycle, target, duration).Completion(destroyToken);

    // The bicycle or the car went with its scene while riding up.
    if (!bicycle || !car || !car->StartAnimationPosition)
    {
        co_return;
    }
    bicycle->SetParent(car->StartAnimationPosition.Get(), true);
    // Needs the parent set first: zero is then the pick-up point itself, which closes any gap the
    // ride up left.
    bicycle->SetLocalPosition(glm::vec3(0.0f));
    bicycle->SetEulerAngles(glm::vec3(0.0f));

    ks::ClipPlayer* player = car->AnimationPlayer.Get();
    // Stays 0 without a player, so the drive off follows without a clip's wait.
    int clipMilliseconds = 0;
    if (player != nullptr)
    {
        player->Play();
        clipMilliseconds = static_cast<int>(player->AverageDuration() * 1000.0f);
    }
    co_await ks::Delay(clipMilliseconds, destroyToken);

    if (car)
    {
        car->StartMoving(EndGameCar::DRIVE_OFF_SPEED);
    }
    if (ThiefStage* stage = FindFirstImplementing<ThiefStage>())
    {
        stage->ToggleCameraFollow(false);
    }
    // Called last, so the handler finds the drive off and the camera change already made. It runs
    // even if the car has gone.
    if (completed)
    {
        completed();
    }
}

namespace
{
const ks::ComponentType<MoveInCar> MOVE_IN_CAR_COMPONENT("MoveInCar");
}

}  // namespace Runner

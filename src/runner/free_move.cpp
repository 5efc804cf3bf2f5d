#include "runner/free_move.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "actors/player_follower.h"
#include "game/game_settings.h"
#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/input/input_system.h"
#include "platform/interface/interface_system.h"
#include "platform/physics/physics_queries.h"
#include "platform/rendering/camera.h"
#include "platform/tween/engine_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "runner/runner_root.h"
#include "runner/steering.h"

namespace Runner
{
namespace
{

// Below this length a step's displacement has no direction to lean along.
constexpr float MIN_DISPLACEMENT = 0.00001f;

}  // namespace

void FreeMove::OnEntered(std::shared_ptr<Morvane::StateMachine::EnterDataBase> data)
{
    SetEnabled(true);
    if (auto* follower = ks::FindFirstOfType<PlayerFollower>())
    {
        follower->SetSyncPositionX(0.0f);
    }
    // Entered again without an exit: one pair of routines only.
    StopRoutines();
    // Without a bicycle no routine starts, yet the speed is still set and a climb still runs and
    // reports Accelerated.
    if (ks::Transform* bicycle = BicycleTransform())
    {
        controlRoutine = StartRoutine(DoControl(bicycle));
        moveRoutine = StartRoutine(DoMove(bicycle));
    }
    const float moveSpeed = GameSettings::Instance().RunnerSettings.MoveSpeed;
    if (data == nullptr)
    {
        speed = moveSpeed;
        return;
    }
    const auto enter = std::dynamic_pointer_cast<EnterData>(data);
    if (enter == nullptr)
    {
        // The ride state hands only FreeMove::EnterData; another record is a
        // wiring fault, and riding on at full speed loses nothing.
        ks::Debug::LogError("FreeMove entered with entry data of another kind");
        speed = moveSpeed;
        return;
    }
    // A climb still running from an earlier landing (a trap hit during the
    // re-acceleration, the jump shorter than the climb) would go on writing
    // the speed beside the new one and end the new Accelerate early with its
    // Accelerated; the new climb replaces it instead.
    const int climbNumber = ++climbCount;
    // The count goes up before the kill, so an Accelerate woken by the kill would already find its
    // number outdated.
    climbTween.Kill();
    speed = 0.0f;
    ks::Tween climb = ks::FloatTo([this] { return speed; }, [this](const float& v) { speed = v; },
                                  moveSpeed, enter->AccelerationTime, ks::TargetOf(*this));
    // An authored curve without keys would hold the speed at 0 for good;
    // the tweens' default easing climbs instead.
    if (!enter->AccelerationCurve.Empty())
    {
        climb.SetEase(enter->AccelerationCurve);
    }
    climbTween = climb;
    Accelerate(climb, enter->Accelerated, climbNumber).Forget();
}

std::shared_ptr<Morvane::StateMachine::ExitDataBase> FreeMove::OnExited()
{
    SetEnabled(false);
    StopRoutines();
    return nullptr;
}

float FreeMove::InputToBicyclePositionX(glm::vec2 pointer, const ks::Transform& bicycle)
{
    const glm::vec3 position = bicycle.Position();
    const ks::Camera* camera = ks::Camera::Main();
    if (camera == nullptr)
    {
        return position.x;
    }
    // Only the pointer's x steers. Casting at the bicycle's own screen height looks up the ground
    // near the bicycle, so moving the finger up or down does not change the result.
    const float screenY = camera->WorldToScreenPoint(position).y;
    const ks::ScreenRay ray = camera->ScreenPointToRay(glm::vec3(pointer.x, screenY, 0.0f));
    ks::RaycastHit hit;
    if (ks::Physics::Raycast(ray.origin, ray.direction, hit, ks::Physics::UNLIMITED,
                             {.mask = ks::Physics::GetMask({"Ground"})}))
    {
        return std::clamp(hit.point.x, MIN_POSITION_X, MAX_POSITION_X);
    }
    return position.x;
}

void FreeMove::Awake()
{
    SetEnabled(false);
}

void FreeMove::Update()
{
    // A press on an interface button (the pause button, the restart) is the
    // button's: taken for steering too, it would leave the bicycle chasing
    // wherever the finger next taps once play goes on.
    if (ks::Pointer::PressedThisFrame() && !ks::InterfaceSystem::PressTakenByButton())
    {
        if (const ks::Transform* bicycle = BicycleTransform())
        {
            inputOffsetX =
                bicycle->Position().x - InputToBicyclePositionX(ks::Pointer::Position(), *bicycle);
        }
        isInput = true;
    }
    else if (ks::Pointer::ReleasedThisFrame())
    {
        isInput = false;
    }
}

ks::Routine FreeMove::DoControl(ks::Ref<ks::Transform> bicycle)
{
    glm::vec3 prevPosition = bicycle->Position();
    while (bicycle)
    {
        // Zero on the first step. Later steps compare with the position stored before the last
        // yield, so the movement made by DoMove in between is what gets measured.
        const glm::vec3 displacement = bicycle->Position() - prevPosition;
        const glm::vec3 direction = glm::length(displacement) < MIN_DISPLACEMENT
                                        ? glm::vec3(0.0f)
                                        : glm::normalize(displacement);
        const glm::vec3 angles = bicycle->EulerAngles();
        float z = angles.z;
        if (BicycleLeans())
        {
            z = RotateZ(direction, angles, GameSettings::Instance().RunnerSettings.AngularSpeed,
                        ks::Time::DeltaTime());
        }
        // Yaw is forced to 0, so a sideways slide shows in the roll and not in the heading; pitch
        // is kept.
        bicycle->SetEulerAngles({angles.x, 0.0f, z});
        prevPosition = bicycle->Position();
        co_await ks::NextFrame();
    }
}

ks::Routine FreeMove::DoMove(ks::Ref<ks::Transform> bicycle)
{
    // Starting from the bicycle's own x means a fresh run holds its line until a pointer is held.
    // After a release the last target stays, so a slide under way is still finished.
    float targetPosX = bicycle->Position().x;
    float pastTargetPos = targetPosX;
    while (bicycle)
    {
        const RunnerSettings& settings = GameSettings::Instance().RunnerSettings;
        const float dt = ks::Time::DeltaTime();
        if (isInput)
        {
            const float a = InputToBicyclePositionX(ks::Pointer::Position(), *bicycle);
            targetPosX = std::clamp(a + inputOffsetX, MIN_POSITION_X, MAX_POSITION_X);
            // Trims the offset to what the clamp let through. With bounds of -3 and 3, an offset
            // of 1 and a ground point of 2.5, the target is 3 and the offset drops to 0.5;
            // dragging back to 2 then gives 2.5 at once, where the old offset would still give 3.
            inputOffsetX = targetPosX - a;
        }
        const glm::vec3 p = bicycle->Position() + ks::WORLD_FORWARD * speed * dt;
        const float x = SmoothApproach(p.x, pastTargetPos, targetPosX, settings.SlideSpeed, dt);
        // Height is written back as read, so a change of y made elsewhere survives this step.
        bicycle->SetPosition({x, p.y, p.z});
        pastTargetPos = x;
        glm::vec3 angles = bicycle->EulerAngles();
        // Applied whatever BicycleLeans answers, so the roll is worked on here even when DoControl
        // leaves it alone.
        angles.z = ReverseZ(angles, settings.ReverseAngularSpeed, dt);
        bicycle->SetEulerAngles(angles);
        co_await ks::NextFrame();
    }
}

ks::Task<> FreeMove::Accelerate(ks::Tween climb, std::function<void()> accelerated, int climbNumber)
{
    co_await climb.Completion(GetDestroyCancellationToken());
    // The numbers differ when a later entry with data began its own climb during the wait: climb 1
    // waking while climbCount is 2 stays silent.
    if (accelerated && climbNumber == climbCount)
    {
        accelerated();
    }
}

void FreeMove::StopRoutines()
{
    if (controlRoutine)
    {
        StopRoutine(controlRoutine);
        // Clearing the handle makes a second call harmless, which matters because both entry and
        // exit come through here.
        controlRoutine = {};
    }
    if (moveRoutine)
    {
        StopRoutine(moveRoutine);
        moveRoutine = {};
    }
}

ks::Transform* FreeMove::BicycleTransform()
{
    Thief::Bicycle* bicycle = RunnerRoot::Instance().Bicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError("FreeMove: the runner stage has no bicycle to ride");
        return nullptr;
    }
    return &bicycle->GetTransform();
}

bool FreeMove::BicycleLeans()
{
    const Thief::Bicycle* bicycle = RunnerRoot::Instance().Bicycle();
    return bicycle != nullptr && bicycle->UseZRotation;
}

namespace
{
const ks::ComponentType<FreeMove> FREE_MOVE_COMPONENT("FreeMove");
}

}  // namespace Runner

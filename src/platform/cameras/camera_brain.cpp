#include "platform/cameras/camera_brain.h"

#include <vector>

#include "platform/cameras/camera_shaker.h"
#include "platform/cameras/live_camera_rule.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/rendering/camera.h"

namespace ks
{

namespace
{

void AddShake(const SceneObject& object, CameraPose& pose)
{
    object.VisitComponents<CameraShaker>(
        [&](const CameraShaker& shaker)
        {
            if (!shaker.IsActiveAndEnabled())
            {
                return;
            }
            const ShakeOffset offset = shaker.Offset();
            pose.position += pose.rotation * offset.localPosition;
            pose.rotation = pose.rotation * offset.localRotation;
        });
}

}  // namespace

void CameraBrain::Awake()
{
    // Room for a game's virtual cameras, made at load rather than when the
    // first of them comes into effect.
    cameras.reserve(16);
    candidates.reserve(16);
    Ref<CameraBrain> self(this);
    hook = GetObject().GetEngine().AddFrameHook(FramePhase::LateUpdate,
                                                [self](float)
                                                {
                                                    if (CameraBrain* brain = self.Get())
                                                    {
                                                        brain->Refresh(Time::DeltaTime());
                                                    }
                                                });
}

void CameraBrain::OnDestroy()
{
    GetObject().GetEngine().RemoveFrameHook(hook);
}

void CameraBrain::Refresh(float deltaTime)
{
    if (!IsActiveAndEnabled())
    {
        return;
    }
    cameras.clear();
    candidates.clear();
    for (VirtualCamera* camera : GetObject().GetEngine().AllOfType<VirtualCamera>())
    {
        if (camera->IsActiveAndEnabled())
        {
            cameras.push_back(camera);
            candidates.push_back({camera->priority, camera->ActivationOrder()});
        }
    }
    const auto pick = PickLiveCamera(candidates);
    if (!pick)
    {
        live = nullptr;
        return;
    }
    VirtualCamera& next = *cameras[*pick];
    if (live.Get() != &next)
    {
        // Blending starts from what was on screen, so a change in the middle
        // of a blend carries on from there without a jump.
        if (hadLive)
        {
            blend.Start(unshaken, next.blendTime);
        }
        else
        {
            blend.Cancel();
        }
        live = next;
        hadLive = true;
    }
    else
    {
        blend.Advance(deltaTime);
    }

    Camera* camera = GetComponent<Camera>();
    CameraPose pose = blend.Apply(next.ComputePose(camera != nullptr ? camera->Aspect() : aspect));
    // The unshaken pose is what a later blend starts from; the shake is
    // only ever added on top.
    unshaken = pose;
    AddShake(next.GetObject(), pose);
    if (&next.GetObject() != &GetObject())
    {
        AddShake(GetObject(), pose);
    }
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (camera != nullptr)
    {
        camera->fieldOfView = pose.fieldOfView;
    }
    shown = pose;
}

void Describe(Fields<CameraBrain>& fields)
{
    fields.Field("aspect", &CameraBrain::aspect, {.min = 0.01, .max = 100});
}

static const ComponentType<CameraBrain> CAMERA_BRAIN_COMPONENT("CameraBrain");

}  // namespace ks

#include "hazards/puddle.h"

#include "platform/debug_log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/transform.h"

void Puddle::PlayerTrapped()
{
    DisableTriggers();
    if (!vfxTemplate)
    {
        return;
    }
    const ks::Transform* bicycle = RiddenBicycle();
    if (bicycle == nullptr)
    {
        ks::Debug::LogError("Puddle \"" + GetObject().Name() +
                            "\": no bicycle is being ridden; no splash");
        return;
    }
    // Built held back so that the splash is in place before any of it wakes:
    // an effect that plays on awake starts where the rider is.
    std::string error;
    ks::SceneObject* splash =
        ks::SceneFiles::BuildTemplate(vfxTemplate, ks::BuildTarget{.deferLifecycle = true}, error);
    if (splash == nullptr)
    {
        ks::Debug::LogError("Instantiate: " + error);
        return;
    }
    ks::Transform& pose = splash->GetTransform();
    pose.SetPosition(bicycle->Position() + pose.LocalPosition());
    splash->CompleteBuild();
}

void Describe(ks::Fields<Puddle>& f)
{
    f.Inherit<Trap>();
    f.Field("vfxTemplate", &Puddle::vfxTemplate);
}

namespace
{
const ks::ComponentType<Puddle> PUDDLE_COMPONENT("Puddle");
}

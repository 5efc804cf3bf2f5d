// Light: the scene's one directional light. It shines along its transform's
// forward; the first enabled Light in scene order is the one used, and a
// scene without one gets the RenderFrame's default sun.
//
//     auto& sun = ks::SceneObject::Create("Sun").AddComponent<ks::Light>();
//     sun.GetTransform().SetEulerAngles({50, -30, 0});
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace ks
{

class Light : public Component
{
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.38f, 0.40f, 0.45f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.8f;
    float shadowDistance = 40.0f;
};

}  // namespace ks

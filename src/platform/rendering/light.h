// Light: the scene's one directional light, with the sky and the fog of the
// place it lights. It shines along its transform's forward; the first
// enabled Light in scene order is the one used, and a scene without one gets
// the RenderFrame's default sun, no sky and no fog. Each location brings its
// own (assets/templates/locations/).
//
//     auto& sun = ks::SceneObject::Create("Sun").AddComponent<ks::Light>();
//     sun.GetTransform().SetEulerAngles({50, -30, 0});
//     sun.sky = true;                       // the gradient instead of the clear colour
//     sun.fogStart = 60; sun.fogEnd = 200;  // the far street fades into the haze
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

    bool sky = false;
    Color skyColor{0.33f, 0.55f, 0.86f, 1.0f};
    Color horizonColor{0.78f, 0.87f, 0.95f, 1.0f};
    float sunGlow = 0.35f;
    Color fogColor{0.78f, 0.87f, 0.95f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

}  // namespace ks
